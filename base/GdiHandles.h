#pragma once
// Owners of the drawing system's objects: GDI objects, icons, cursors, device contexts and
// metafiles (see base/UniqueHandle.h for the owner itself).
#include "base/UniqueHandle.h"

#include <windows.h>

namespace Sys {

// A GDI object: pen, brush, font, bitmap, region.
template <typename T> struct GdiObjectTraits : NullHandleTraits<T> {
    static void Close(T handle) noexcept { DeleteObject(handle); }
};

struct IconTraits : NullHandleTraits<HICON> {
    static void Close(Type handle) noexcept { DestroyIcon(handle); }
};

struct CursorTraits : NullHandleTraits<HCURSOR> {
    static void Close(Type handle) noexcept { DestroyCursor(handle); }
};

// A device context that was created (CreateCompatibleDC, CreateDCW, CreateICW), not borrowed.
struct DcTraits : NullHandleTraits<HDC> {
    static void Close(Type handle) noexcept { DeleteDC(handle); }
};

// A device context of the whole screen that GetDC(null) lent.
struct ScreenDcTraits : NullHandleTraits<HDC> {
    static void Close(Type handle) noexcept { ReleaseDC(nullptr, handle); }
};

struct EnhMetafileTraits : NullHandleTraits<HENHMETAFILE> {
    static void Close(Type handle) noexcept { DeleteEnhMetaFile(handle); }
};

struct MetafileTraits : NullHandleTraits<HMETAFILE> {
    static void Close(Type handle) noexcept { DeleteMetaFile(handle); }
};

template <typename T> using UniqueGdiObject = UniqueHandle<GdiObjectTraits<T>>;
using UniquePen = UniqueGdiObject<HPEN>;
using UniqueBrush = UniqueGdiObject<HBRUSH>;
using UniqueFont = UniqueGdiObject<HFONT>;
using UniqueBitmap = UniqueGdiObject<HBITMAP>;
using UniqueRegion = UniqueGdiObject<HRGN>;
using UniqueIcon = UniqueHandle<IconTraits>;
using UniqueCursor = UniqueHandle<CursorTraits>;
using UniqueDc = UniqueHandle<DcTraits>;
using UniqueScreenDc = UniqueHandle<ScreenDcTraits>;
using UniqueEnhMetafile = UniqueHandle<EnhMetafileTraits>;
using UniqueMetafile = UniqueHandle<MetafileTraits>;

} // namespace Sys
