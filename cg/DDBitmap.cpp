#include "cg/DDBitmap.h"

#include <cstdint>

namespace CG {

namespace {

bool WriteAll(HANDLE file, const void* data, DWORD size) {
    DWORD written = 0;
    return WriteFile(file, data, size, &written, nullptr) && written == size;
}

} // namespace

DDBitmap::~DDBitmap() {
    Destroy();
}

void DDBitmap::Destroy() {
    // The bitmap leaves the memory device context before either is deleted.
    if (memoryDc && replaced)
        SelectObject(memoryDc.get(), replaced);
    memoryDc.reset();
    replaced = nullptr;
    bitmap.reset();
    info = BITMAP{};
}

HDC DDBitmap::Create(HWND window, int cx, int cy) {
    HDC windowDc = ::GetDC(window);
    Destroy();
    bitmap.reset(CreateCompatibleBitmap(windowDc, cx, cy));
    memoryDc.reset(CreateCompatibleDC(windowDc));
    ::ReleaseDC(window, windowDc);
    if (!bitmap || !memoryDc) {
        Destroy();
        return nullptr;
    }
    replaced = SelectObject(memoryDc.get(), bitmap.get());
    GetObjectW(bitmap.get(), sizeof(info), &info);
    info.bmWidth = cx;
    info.bmHeight = cy;
    return memoryDc.get();
}

bool DDBitmap::LoadFromResource(int id, HINSTANCE module) {
    Destroy();
    bitmap.reset(LoadBitmapW(module ? module : GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id)));
    if (!bitmap)
        return false;
    GetObjectW(bitmap.get(), sizeof(info), &info);
    return true;
}

bool DDBitmap::SaveBmp(const wchar_t* path) const {
    const int width = info.bmWidth;
    const int height = info.bmHeight;
    if (!bitmap || width <= 0 || height <= 0)
        return false;
    const DWORD rowSize = ((width * 32 + 31) / 32) * 4;
    const DWORD dataSize = height * rowSize;
    Sys::UniqueGlobal memory(GlobalAlloc(GHND, dataSize));
    if (!memory)
        return false;
    void* pixels = GlobalLock(memory.get());
    if (!pixels)
        return false;

    // The same header asks GDI for the bits and describes them in the file.
    BITMAPINFOHEADER infoHeader = {};
    infoHeader.biSize = sizeof(infoHeader);
    infoHeader.biWidth = width;
    infoHeader.biHeight = height;
    infoHeader.biPlanes = 1;
    infoHeader.biBitCount = 32;
    infoHeader.biCompression = BI_RGB;
    BITMAPINFO request = {};
    request.bmiHeader = infoHeader;
    int lines = 0;
    {
        Sys::UniqueScreenDc screen(::GetDC(nullptr));
        // The bits of a bitmap are read while it is in no device context.
        if (memoryDc)
            SelectObject(memoryDc.get(), replaced);
        lines = GetDIBits(screen.get(), bitmap.get(), 0, height, pixels, &request, DIB_RGB_COLORS);
        if (memoryDc)
            SelectObject(memoryDc.get(), bitmap.get());
    }
    if (lines != height) {
        GlobalUnlock(memory.get());
        return false;
    }
    // GDI leaves the fourth byte as drawing happened to leave it (0 under text); viewers that read
    // it as alpha would show holes, so the picture is written fully opaque.
    uint8_t* bytes = static_cast<uint8_t*>(pixels);
    for (DWORD at = 3; at < dataSize; at += 4)
        bytes[at] = 0xFF;

    Sys::UniqueFile file(
        CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        GlobalUnlock(memory.get());
        return false;
    }
    BITMAPFILEHEADER fileHeader = {};
    fileHeader.bfType = 0x4D42; // "BM"
    fileHeader.bfSize = dataSize + 54;
    fileHeader.bfOffBits = 54;
    static_assert(sizeof(fileHeader) == 14 && sizeof(infoHeader) == 40, "BMP headers are 14 and 40 bytes");
    bool written = WriteAll(file.get(), &fileHeader, sizeof(fileHeader)) &&
                   WriteAll(file.get(), &infoHeader, sizeof(infoHeader)) &&
                   WriteAll(file.get(), pixels, dataSize);
    GlobalUnlock(memory.get());
    return written;
}

} // namespace CG
