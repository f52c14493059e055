// The alarm's texts between the program's ANSI fields and iCalendar's
// escaped UTF-8 values.
#pragma once
#include <cstddef>
#include <string>

namespace ics {

// ANSI field text -> escaped UTF-8 TEXT value.
std::string ExportText(const char* ansi);

// Escaped TEXT value -> ANSI text of at most maxBytes bytes, its line breaks
// CR LF as the program's texts have them. A value that is not UTF-8 was
// written by a program that used its own 8-bit code page (old exporters
// did): its bytes are taken as they are, zero bytes dropped.
std::string ImportText(const std::string& value, size_t maxBytes);

}  // namespace ics
