// Small non-copyable owners for Win32 handles (Win32 code only).
#pragma once
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <shtypes.h>
#include <utility>

// Closes a Win32 handle when its owner goes out of scope, whatever kind of handle it is. The
// Traits argument gives the handle type, the value that means empty and the call that closes it,
// so one class serves kernel objects, registry keys, menus, windows and the rest. Ownership is
// single: copying is deleted, and a move empties its source through Release. Reset is the one
// place that closes; the destructor and move assignment go through it, and it skips the close when
// the owner is empty.
template <typename Traits>
class UniqueHandle {
public:
    using Type = typename Traits::Type;
    UniqueHandle() = default;
    explicit UniqueHandle(Type value) : value_(value) {}
    ~UniqueHandle() { Reset(); }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : value_(other.Release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    Type Get() const { return value_; }
    explicit operator bool() const { return value_ != Traits::Invalid(); }
    Type Release() { return std::exchange(value_, Traits::Invalid()); }
    // The old handle is closed before the new one is stored, so value must not be the handle
    // already held.
    void Reset(Type value = Traits::Invalid()) {
        if (value_ != Traits::Invalid()) Traits::Close(value_);
        value_ = value;
    }

private:
    Type value_ = Traits::Invalid();
};

struct KernelHandleTraits {  // empty on null
    using Type = HANDLE;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { CloseHandle(h); }
};
struct FileHandleTraits {  // empty on INVALID_HANDLE_VALUE
    using Type = HANDLE;
    // CreateFile reports failure with this value, not with null; under the null-based traits a
    // failed open would count as a handle held.
    static Type Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(Type h) { CloseHandle(h); }
};
struct FindHandleTraits {
    using Type = HANDLE;
    static Type Invalid() { return INVALID_HANDLE_VALUE; }
    // A search handle from FindFirstFile is ended by FindClose; CloseHandle does not take it.
    static void Close(Type h) { FindClose(h); }
};
struct RegKeyTraits {
    using Type = HKEY;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { RegCloseKey(h); }
};
struct MenuTraits {
    using Type = HMENU;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { DestroyMenu(h); }
};
struct GdiObjectTraits {
    using Type = HGDIOBJ;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { DeleteObject(h); }
};

struct IconTraits {
    using Type = HICON;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { DestroyIcon(h); }
};

struct DropTraits {  // the files of one WM_DROPFILES
    using Type = HDROP;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { DragFinish(h); }
};
struct ItemListTraits {  // an item list the shell hands back, freed by its allocator
    using Type = LPITEMIDLIST;
    static Type Invalid() { return nullptr; }
    static void Close(Type list) { CoTaskMemFree(list); }
};
struct WindowTraits {
    using Type = HWND;
    static Type Invalid() { return nullptr; }
    // DestroyWindow works only on the thread that created the window, so the owner must be reset
    // or destroyed there.
    static void Close(Type h) { DestroyWindow(h); }
};
struct HookTraits {
    using Type = HHOOK;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { UnhookWindowsHookEx(h); }
};

using UniqueKernelHandle = UniqueHandle<KernelHandleTraits>;
using UniqueFile = UniqueHandle<FileHandleTraits>;
using UniqueFind = UniqueHandle<FindHandleTraits>;
using UniqueKey = UniqueHandle<RegKeyTraits>;
using UniqueMenu = UniqueHandle<MenuTraits>;
using UniqueGdiObject = UniqueHandle<GdiObjectTraits>;
using UniqueIcon = UniqueHandle<IconTraits>;
using UniqueDrop = UniqueHandle<DropTraits>;
using UniqueItemList = UniqueHandle<ItemListTraits>;
using UniqueHook = UniqueHandle<HookTraits>;
using UniqueWindow = UniqueHandle<WindowTraits>;
