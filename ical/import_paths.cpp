#include "ical/import_paths.h"

namespace ics {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool InScheme(char c) { return IsLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'; }

}  // namespace

bool NamesAnotherMachine(const std::string& text) {
    // Leading blanks are passed over by the calls that open paths.
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t') ++p;
    // "scheme:" of two or more characters (a drive letter is one).
    size_t scheme = 0;
    if (IsLetter(p[0]))
        while (InScheme(p[scheme])) ++scheme;
    if (scheme >= 2 && p[scheme] == ':') return true;
    if (p[0] == '\\' && p[1] == '?' && p[2] == '?' && p[3] == '\\') return true;
    if (!IsSeparator(p[0]) || !IsSeparator(p[1])) return false;
    // \\?\C:\... is a local path in its long form; every other \\ or //
    // start names a server, a device or a namespace of the system's.
    return !(p[2] == '?' && IsSeparator(p[3]) && IsLetter(p[4]) && p[5] == ':' && IsSeparator(p[6]));
}

}  // namespace ics
