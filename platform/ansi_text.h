// The seam between the program's 8-bit texts, which are in the system's ANSI
// code page, and UTF-8, which is what files meant for other programs carry.
// Win32: MultiByteToWideChar / WideCharToMultiByte through UTF-16 with the
// ANSI code page (CP_ACP); posix: the ANSI code page is taken as Windows-1252
// (Latin-1 with the 0x80..0x9F block of Windows), so that the native tests
// see the same texts as a Western Windows.
#pragma once
#include <cstddef>
#include <string>

namespace platform {

// The ANSI text as UTF-8. Every byte of a single-byte code page has a
// character; a byte that names none (a broken double-byte sequence) becomes
// U+FFFD.
void AnsiToUtf8(const char* ansi, std::string& utf8);

// Valid UTF-8 as ANSI text of at most maxBytes bytes, cut before a
// character that would not fit whole. A character the code page lacks
// becomes '?'. The caller has checked the UTF-8 (ical/utf8.h); zero bytes
// are dropped.
void Utf8ToAnsi(const char* utf8, size_t length, size_t maxBytes, std::string& ansi);

}  // namespace platform
