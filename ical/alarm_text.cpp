#include "ical/alarm_text.h"

#include "ical/ics_text.h"
#include "platform/ansi_text.h"

namespace ics {

std::string ExportText(const char* ansi) {
    std::string utf8, escaped;
    platform::AnsiToUtf8(ansi, utf8);
    EscapeText(utf8, escaped);
    return escaped;
}

std::string ImportText(const std::string& value, size_t maxBytes) {
    std::string text, ansi;
    UnescapeText(value, text);
    if (IsValidUtf8(text.data(), text.size())) {
        platform::Utf8ToAnsi(text.data(), text.size(), maxBytes, ansi);
        return ansi;
    }
    for (char c : text) {
        if (ansi.size() >= maxBytes) break;
        if (c != 0) ansi += c;
    }
    return ansi;
}

}  // namespace ics
