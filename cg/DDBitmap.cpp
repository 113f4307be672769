#include "cg/DDBitmap.h"

#include <cstdint>
#include <memory>

namespace CG {

namespace {

struct GlobalDeleter {
    void operator()(void* memory) const { GlobalFree(memory); }
};
using GlobalMemory = std::unique_ptr<void, GlobalDeleter>;

struct FileCloser {
    void operator()(void* file) const { CloseHandle(file); }
};
using FileHandle = std::unique_ptr<void, FileCloser>;

bool WriteAll(HANDLE file, const void* data, DWORD size) {
    DWORD written = 0;
    return WriteFile(file, data, size, &written, nullptr) && written == size;
}

} // namespace

DDBitmap::~DDBitmap() {
    Destroy();
}

void DDBitmap::Destroy() {
    if (memoryDc) {
        if (replaced)
            SelectObject(memoryDc, replaced);
        DeleteDC(memoryDc);
    }
    memoryDc = nullptr;
    replaced = nullptr;
    if (bitmap)
        DeleteObject(bitmap);
    bitmap = nullptr;
    info = BITMAP{};
}

HDC DDBitmap::Create(HWND window, int cx, int cy) {
    HDC windowDc = ::GetDC(window);
    Destroy();
    bitmap = CreateCompatibleBitmap(windowDc, cx, cy);
    memoryDc = CreateCompatibleDC(windowDc);
    ::ReleaseDC(window, windowDc);
    if (!bitmap || !memoryDc) {
        Destroy();
        return nullptr;
    }
    replaced = SelectObject(memoryDc, bitmap);
    GetObjectW(bitmap, sizeof(info), &info);
    info.bmWidth = cx;
    info.bmHeight = cy;
    return memoryDc;
}

bool DDBitmap::LoadFromResource(int id, HINSTANCE module) {
    Destroy();
    bitmap = LoadBitmapW(module ? module : GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id));
    if (!bitmap)
        return false;
    GetObjectW(bitmap, sizeof(info), &info);
    return true;
}

bool DDBitmap::SaveBmp(const wchar_t* path) const {
    const int width = info.bmWidth;
    const int height = info.bmHeight;
    if (!bitmap || width <= 0 || height <= 0)
        return false;
    const DWORD rowSize = ((width * 32 + 31) / 32) * 4;
    const DWORD dataSize = height * rowSize;
    GlobalMemory memory(GlobalAlloc(GHND, dataSize));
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
    HDC screen = ::GetDC(nullptr);
    // The bits of a bitmap are read while it is in no device context.
    if (memoryDc)
        SelectObject(memoryDc, replaced);
    int lines = GetDIBits(screen, bitmap, 0, height, pixels, &request, DIB_RGB_COLORS);
    if (memoryDc)
        SelectObject(memoryDc, bitmap);
    ::ReleaseDC(nullptr, screen);
    if (lines != height) {
        GlobalUnlock(memory.get());
        return false;
    }
    // GDI leaves the fourth byte as drawing happened to leave it (0 under text); viewers that read
    // it as alpha would show holes, so the picture is written fully opaque.
    uint8_t* bytes = static_cast<uint8_t*>(pixels);
    for (DWORD at = 3; at < dataSize; at += 4)
        bytes[at] = 0xFF;

    FileHandle file(
        CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        file.release();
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
