// The text rules of iCalendar content lines: TEXT escaping, folding at 75
// octets with CRLF line ends, and the check of UTF-8 that a value must pass
// before it is turned into the program's ANSI text.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace ics {

// Backslash, semicolon and comma escaped; a line break (CR LF, LF or a lone
// CR) as "\n". Other control characters but the tab have no place in a TEXT
// value and become spaces.
void EscapeText(const std::string& text, std::string& out);
// The reverse: "\\", "\;", "\,", "\n" and "\N"; any other escaped character
// stands for itself, and a lone backslash at the end is kept.
void UnescapeText(const std::string& value, std::string& out);

// Appends one content line, folded so that no line exceeds 75 octets before
// its CRLF; a fold never splits a UTF-8 character.
void AppendContentLine(const std::string& line, std::string& out);

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no
// surrogates, nothing beyond U+10FFFF, no zero bytes.
bool IsValidUtf8(const char* text, size_t length);

// The items of a comma-separated value, at most maxItems of them (a longer
// list gives maxItems + 1, so that the caller sees it was longer).
std::vector<std::string> SplitCommas(const std::string& value, size_t maxItems);

// ASCII upper case in place (names and parameter values are case-blind).
void UpperAscii(std::string& text);

}  // namespace ics
