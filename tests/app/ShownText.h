#pragma once
// Whether a control on the screen shows a text whole: the text is drawn apart in the control's
// own font and looked for, pixel by pixel, in what the screen shows of the control. A text cut
// with "..." or wrapped onto a hidden second line is not found.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace ShownTextDetail {

// Top-down 32-bit pixels of a memory bitmap.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<DWORD> data;
    DWORD At(int x, int y) const { return data[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFF; }
};

class MemoryPicture {
public:
    MemoryPicture(int width, int height) : width(width), height(height) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        old = SelectObject(dc, bitmap);
    }
    ~MemoryPicture() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    MemoryPicture(const MemoryPicture&) = delete;
    MemoryPicture& operator=(const MemoryPicture&) = delete;

    Pixels Read() const {
        GdiFlush();
        Pixels pixels;
        pixels.width = width;
        pixels.height = height;
        const DWORD* first = static_cast<const DWORD*>(bits);
        pixels.data.assign(first, first + size_t(width) * size_t(height));
        return pixels;
    }

    HDC dc = nullptr;

private:
    int width, height;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    void* bits = nullptr;
};

inline int ChannelDifference(DWORD a, DWORD b) {
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        int d = std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
        most = d > most ? d : most;
    }
    return most;
}

// The program's messages handled for a while: the display server draws after the program.
inline void HandleMessagesFor(DWORD milliseconds) {
    for (DWORD start = GetTickCount(); GetTickCount() - start < milliseconds;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(20);
    }
}

// One look at what the screen shows of the control now.
inline ::testing::AssertionResult LookForText(HWND control, const std::wstring& text, COLORREF textColor,
                                              HFONT font) {
    RECT place = {0, 0, 0, 0};
    GetWindowRect(control, &place);
    const int cx = place.right - place.left, cy = place.bottom - place.top;
    if (cx <= 0 || cy <= 0)
        return ::testing::AssertionFailure() << "the control has no size";
    MemoryPicture screen(cx, cy);
    HDC desktop = GetDC(nullptr);
    BitBlt(screen.dc, 0, 0, cx, cy, desktop, place.left, place.top, SRCCOPY);
    ReleaseDC(nullptr, desktop);
    const Pixels shown = screen.Read();

    std::map<DWORD, int> frequency;
    for (DWORD pixel : shown.data)
        ++frequency[pixel & 0xFFFFFF];
    DWORD background = 0;
    int most = 0;
    for (const auto& entry : frequency)
        if (entry.second > most) {
            most = entry.second;
            background = entry.first;
        }

    if (!font)
        font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    HDC measure = GetDC(control);
    HGDIOBJ oldFont = SelectObject(measure, font);
    SIZE extent = {0, 0};
    GetTextExtentPoint32W(measure, text.c_str(), int(text.size()), &extent);
    SelectObject(measure, oldFont);
    ReleaseDC(control, measure);
    MemoryPicture sample(extent.cx + 8, extent.cy + 8);
    const COLORREF backColor = RGB((background >> 16) & 0xFF, (background >> 8) & 0xFF, background & 0xFF);
    HBRUSH brush = CreateSolidBrush(backColor);
    RECT all = {0, 0, extent.cx + 8, extent.cy + 8};
    FillRect(sample.dc, &all, brush);
    DeleteObject(brush);
    SelectObject(sample.dc, font);
    SetBkMode(sample.dc, TRANSPARENT);
    SetTextColor(sample.dc, textColor);
    TextOutW(sample.dc, 4, 4, text.c_str(), int(text.size()));
    const Pixels drawn = sample.Read();

    // The ink of the sample: the box of the pixels that are not background.
    int left = drawn.width, top = drawn.height, right = -1, bottom = -1;
    for (int y = 0; y < drawn.height; ++y)
        for (int x = 0; x < drawn.width; ++x)
            if (ChannelDifference(drawn.At(x, y), background) > 0) {
                left = x < left ? x : left;
                right = x > right ? x : right;
                top = y < top ? y : top;
                bottom = y > bottom ? y : bottom;
            }
    if (right < 0)
        return ::testing::AssertionFailure() << "the text draws nothing";
    const int inkWidth = right - left + 1, inkHeight = bottom - top + 1;
    // A few pixels may differ where another drawing (a focus frame, a grid line) crosses the text.
    const int allowed = inkWidth * inkHeight / 100;
    int best = inkWidth * inkHeight;
    for (int oy = 0; oy + inkHeight <= shown.height; ++oy)
        for (int ox = 0; ox + inkWidth <= shown.width; ++ox) {
            int wrong = 0;
            for (int y = 0; y < inkHeight && wrong <= allowed; ++y)
                for (int x = 0; x < inkWidth && wrong <= allowed; ++x)
                    if (ChannelDifference(drawn.At(left + x, top + y), shown.At(ox + x, oy + y)) > 48)
                        ++wrong;
            if (wrong <= allowed)
                return ::testing::AssertionSuccess();
            best = wrong < best ? wrong : best;
        }
    return ::testing::AssertionFailure()
           << "\"" << std::string(text.begin(), text.end()) << "\" is not shown whole (best place: " << best
           << " of " << inkWidth * inkHeight << " pixels differ)";
}

} // namespace ShownTextDetail

// The control, once painted, shows text whole somewhere in its window, drawn in its font (or
// in font, for a drawn control that keeps its own) in textColor on the colour that most of the
// control shows. On a busy machine the display server may show the window some seconds late,
// so the screen is looked at again for a while before the text counts as not shown.
inline ::testing::AssertionResult ShowsWholeText(HWND control, const std::wstring& text,
                                                 COLORREF textColor = RGB(0, 0, 0), HFONT font = nullptr) {
    using namespace ShownTextDetail;
    RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const DWORD start = GetTickCount();
    for (;;) {
        HandleMessagesFor(300);
        ::testing::AssertionResult result = LookForText(control, text, textColor, font);
        if (result || GetTickCount() - start > 5000)
            return result;
    }
}
