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

namespace {

// iCalendar has one line break, "\n"; the program's texts are Windows
// texts, whose line break is CR LF. A cut never leaves half of one.
void WindowsLineBreaks(std::string& text, size_t maxBytes) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    if (out.size() > maxBytes) {
        out.resize(maxBytes);
        if (!out.empty() && out.back() == '\r') out.pop_back();
    }
    text.swap(out);
}

}  // namespace

std::string ImportText(const std::string& value, size_t maxBytes) {
    std::string text, ansi;
    UnescapeText(value, text);
    if (IsValidUtf8(text.data(), text.size())) {
        platform::Utf8ToAnsi(text.data(), text.size(), maxBytes, ansi);
    } else {
        for (char c : text) {
            if (ansi.size() >= maxBytes) break;
            if (c != 0) ansi += c;
        }
    }
    WindowsLineBreaks(ansi, maxBytes);
    return ansi;
}

}  // namespace ics
