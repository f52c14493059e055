// ANSI <-> UTF-8 on Win32, through UTF-16 with the system's ANSI code page.
#include "platform/ansi_text.h"

#include <windows.h>

#include <vector>

namespace platform {

namespace {

// UTF-16 of `length` bytes in code page `page`; empty when it has none.
std::vector<wchar_t> Wide(UINT page, const char* text, int length) {
    const int count = length > 0 ? MultiByteToWideChar(page, 0, text, length, nullptr, 0) : 0;
    std::vector<wchar_t> wide(static_cast<size_t>(count > 0 ? count : 0));
    if (count > 0) MultiByteToWideChar(page, 0, text, length, wide.data(), count);
    return wide;
}

// The bytes of one UTF-16 character (a pair for a surrogate) in the ANSI code
// page; "?" when the code page has none for it.
void AppendAnsi(const wchar_t* wide, int count, std::string& out) {
    char bytes[8];
    BOOL lost = FALSE;
    // A system whose ANSI code page is UTF-8 takes neither the flag nor the
    // question of a lost character.
    const bool utf8Page = GetACP() == CP_UTF8;
    const int n = WideCharToMultiByte(CP_ACP, utf8Page ? 0 : WC_NO_BEST_FIT_CHARS, wide, count, bytes,
                                      sizeof bytes, nullptr, utf8Page ? nullptr : &lost);
    if (n <= 0 || lost) {
        out += '?';
        return;
    }
    out.append(bytes, static_cast<size_t>(n));
}

}  // namespace

void AnsiToUtf8(const char* ansi, std::string& utf8) {
    utf8.clear();
    const std::vector<wchar_t> wide = Wide(CP_ACP, ansi, lstrlenA(ansi));
    if (wide.empty()) return;
    const int count = static_cast<int>(wide.size());
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), count, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return;
    utf8.resize(static_cast<size_t>(bytes));
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), count, &utf8[0], bytes, nullptr, nullptr);
}

void Utf8ToAnsi(const char* utf8, size_t length, size_t maxBytes, std::string& ansi) {
    ansi.clear();
    const std::vector<wchar_t> wide = Wide(CP_UTF8, utf8, static_cast<int>(length));
    // One character at a time, so that a cut never splits a double-byte one.
    std::string one;
    for (size_t i = 0; i < wide.size();) {
        const int count = (IS_HIGH_SURROGATE(wide[i]) && i + 1 < wide.size()) ? 2 : 1;
        if (wide[i] != 0) {
            one.clear();
            AppendAnsi(&wide[i], count, one);
            if (ansi.size() + one.size() > maxBytes) break;
            ansi += one;
        }
        i += static_cast<size_t>(count);
    }
}

}  // namespace platform
