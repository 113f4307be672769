/*
 * Gives a test two drawing targets it can inspect afterwards. Canvas draws into memory the process
 * can read, so a colour is checked by its position. EmfRecording keeps the calls instead: draw
 * through Dc() first, then ask for records or texts, because the first such request ends the
 * recording. Both own their GDI handles and cannot be copied, as two owners would delete the same
 * handle twice.
 */
#pragma once
// Real device contexts for drawing tests: a memory device context over a 32-bit bitmap whose pixels
// can be read back, and an enhanced metafile whose records tell exactly what was drawn.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class Canvas {
public:
    Canvas(int width, int height, COLORREF fill = RGB(255, 255, 255)) : width(width), height(height) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height; // top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* memory = nullptr;
        bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
        bits = (uint32_t*)memory;
        dc = CreateCompatibleDC(nullptr);
        // The bitmap the context came with is kept so that the destructor can select it back; a
        // bitmap still selected into a context cannot be deleted.
        replaced = SelectObject(dc, bitmap);
        Fill(fill);
    }
    ~Canvas() {
        SelectObject(dc, replaced);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC Dc() const { return dc; }
    RECT Rect() const { return {0, 0, width, height}; }
    void Fill(COLORREF color) {
        RECT all = Rect();
        HBRUSH brush = CreateSolidBrush(color);
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }
    COLORREF Pixel(int x, int y) const {
        // GDI may batch drawing calls, so they are flushed before the memory is read directly.
        GdiFlush();
        // Rows of 32-bit pixels need no padding, so the row step is exactly width. A pixel holds
        // 0x00RRGGBB while COLORREF has red lowest: 0x00010203 becomes RGB(1, 2, 3). Coordinates
        // are not checked.
        uint32_t p = bits[y * width + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }

private:
    int width;
    int height;
    HBITMAP bitmap = nullptr;
    uint32_t* bits = nullptr;
    HDC dc = nullptr;
    HGDIOBJ replaced = nullptr;
};

struct DrawnText {
    std::wstring text;
    int x;
    int y;
};

class EmfRecording {
public:
    EmfRecording() : dc(CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr)) {}
    ~EmfRecording() {
        // A recording that was never read is still open and must be closed to get a handle to
        // delete.
        if (dc)
            DeleteEnhMetaFile(CloseEnhMetaFile(dc));
        if (emf)
            DeleteEnhMetaFile(emf);
    }
    EmfRecording(const EmfRecording&) = delete;
    EmfRecording& operator=(const EmfRecording&) = delete;

    HDC Dc() const { return dc; }

    // Closes the recording (once) and gives back its records, header and end left out.
    const std::vector<std::vector<BYTE>>& Records() {
        // From here on Dc() gives null; later calls return the same stored records.
        if (dc) {
            emf = CloseEnhMetaFile(dc);
            dc = nullptr;
            EnumEnhMetaFile(nullptr, emf, &Collect, &records, nullptr);
        }
        return records;
    }

    std::vector<std::vector<BYTE>> RecordsOfType(DWORD type) {
        std::vector<std::vector<BYTE>> found;
        for (auto& record : Records())
            if (((const ENHMETARECORD*)record.data())->iType == type)
                found.push_back(record);
        return found;
    }

    std::vector<DrawnText> Texts() {
        std::vector<DrawnText> texts;
        for (auto& record : RecordsOfType(EMR_EXTTEXTOUTW)) {
            auto* text = (const EMREXTTEXTOUTW*)record.data();
            // offString counts bytes from the start of the record, and the length comes from
            // nChars, not from a terminating null.
            const wchar_t* chars = (const wchar_t*)(record.data() + text->emrtext.offString);
            texts.push_back({std::wstring(chars, text->emrtext.nChars), (int)text->emrtext.ptlReference.x,
                             (int)text->emrtext.ptlReference.y});
        }
        return texts;
    }

private:
    static int CALLBACK Collect(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
        if (record->iType != EMR_HEADER && record->iType != EMR_EOF) {
            auto* bytes = (const BYTE*)record;
            ((std::vector<std::vector<BYTE>>*)data)->emplace_back(bytes, bytes + record->nSize);
        }
        return 1;
    }

    HDC dc = nullptr;
    HENHMETAFILE emf = nullptr;
    std::vector<std::vector<BYTE>> records;
};
