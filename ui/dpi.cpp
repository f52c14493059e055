// Per-window DPI where the system has it, the system's DPI where it has not:
// the newer calls are looked up at run time, so the program still starts on
// Windows Vista to 8.1.
#include "ui/dpi.h"

namespace {

using GetDpiForWindowCall = UINT(WINAPI*)(HWND);
using GetSystemMetricsForDpiCall = int(WINAPI*)(int, UINT);

FARPROC User32Call(const char* name) {
    HMODULE user32 = GetModuleHandleA("user32.dll");
    return user32 ? GetProcAddress(user32, name) : nullptr;
}

template <class Call>
Call Lookup(const char* name) {
    return reinterpret_cast<Call>(reinterpret_cast<void*>(User32Call(name)));
}

}  // namespace

UINT SystemDpi() {
    HDC screen = GetDC(nullptr);
    int found = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return found > 0 ? UINT(found) : kBaseDpi;
}

UINT DpiOf(HWND window) {
    const auto forWindow = Lookup<GetDpiForWindowCall>("GetDpiForWindow");
    if (window && forWindow) {
        UINT dpi = forWindow(window);
        if (dpi != 0) return dpi;
    }
    return SystemDpi();
}

int ScaleToDpi(int pixels, UINT dpi) { return MulDiv(pixels, int(dpi), int(kBaseDpi)); }

int MetricAtDpi(int index, UINT dpi) {
    const auto forDpi = Lookup<GetSystemMetricsForDpiCall>("GetSystemMetricsForDpi");
    if (forDpi) return forDpi(index, dpi);
    return MulDiv(GetSystemMetrics(index), int(dpi), int(SystemDpi()));
}

HFONT FontForDpi(HFONT font, UINT from, UINT to) {
    LOGFONTA face = {};
    if (!font) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    if (!GetObjectA(font, sizeof face, &face)) return nullptr;
    face.lfHeight = MulDiv(face.lfHeight, int(to), int(from ? from : kBaseDpi));
    face.lfWidth = MulDiv(face.lfWidth, int(to), int(from ? from : kBaseDpi));
    return CreateFontIndirectA(&face);
}
