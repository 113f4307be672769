// The animation clips open and play in the system animation control, silent, with frames that move.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "resources/ResourceIds.h"

namespace {

const int kClips[] = {IDA_LEFT_LIKE_RIGHT, IDA_BOTH_EQUAL, IDA_RIGHT_LIKE_LEFT, IDA_COMPARE};

struct WindowDeleter {
    void operator()(HWND hwnd) const { DestroyWindow(hwnd); }
};
using WindowHandle = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDeleter>;

// A memory picture that a control paints into.
class Picture {
public:
    // The negative height puts the top row first. Rows of 32-bit pixels need no padding, so bits
    // can be treated as one flat array of width * height values.
    Picture(int width, int height) : width(width), height(height) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = width;
        bi.bmiHeader.biHeight = -height;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
        old = SelectObject(dc, bitmap);
    }
    // A bitmap cannot be deleted while a DC has it selected, so the old one goes back first.
    // Deleting the bitmap also frees the memory behind bits.
    ~Picture() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // A copy would delete the same DC and bitmap a second time.
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    HDC Dc() const { return dc; }
    // COLORREF keeps red in the low byte, a 32-bit DIB keeps blue there, so the channels are
    // swapped: RGB(255, 128, 0) is stored as 0x00FF8000. GDI batches its drawing, and the flush
    // completes it before the memory is touched directly.
    void Fill(COLORREF colour) {
        GdiFlush();
        for (int i = 0; i < width * height; ++i)
            bits[i] = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    }
    std::vector<DWORD> Pixels() const {
        GdiFlush();
        return std::vector<DWORD>(bits, bits + width * height);
    }

private:
    int width, height;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    DWORD* bits = nullptr;
};

class Clips : public ::testing::Test {
protected:
    void SetUp() override {
        // Registers the animation class; without it the control's window could not be created.
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_ANIMATE_CLASS};
        InitCommonControlsEx(&icc);
        parent.reset(CreateWindowExW(0, L"STATIC", L"clips", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 200,
                                     nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
        ASSERT_TRUE(parent);
        animation.reset(CreateWindowExW(0, ANIMATE_CLASSW, L"",
                                        WS_CHILD | WS_VISIBLE | ACS_CENTER | ACS_TRANSPARENT, 0, 0, kWidth,
                                        kHeight, parent.get(), nullptr, GetModuleHandleW(nullptr), nullptr));
        ASSERT_TRUE(animation);
    }

    BOOL Open(int id) {
        return static_cast<BOOL>(SendMessageW(animation.get(), ACM_OPENW,
                                              reinterpret_cast<WPARAM>(GetModuleHandleW(nullptr)),
                                              reinterpret_cast<LPARAM>(MAKEINTRESOURCEW(id))));
    }

    // Shows one frame and returns what the control paints.
    std::vector<DWORD> Frame(int frame) {
        // Plays once from the frame to that same frame, which leaves the control showing just this
        // one.
        SendMessageW(animation.get(), ACM_PLAY, 1, MAKELONG(frame, frame));
        Picture picture(kWidth, kHeight);
        // A known ground makes frames comparable: where the control paints nothing, two pictures
        // hold the same magenta.
        picture.Fill(RGB(255, 0, 255));
        // The control paints into the DC passed in wParam, so the result does not depend on what
        // is visible on the screen.
        SendMessageW(animation.get(), WM_PAINT, reinterpret_cast<WPARAM>(picture.Dc()), 0);
        return picture.Pixels();
    }

    static constexpr int kWidth = 320;
    static constexpr int kHeight = 120;
    // Members are destroyed in reverse order, so the child goes before its parent. The other way
    // round, the parent would take the child with it and the child's deleter would get a dead
    // handle.
    WindowHandle parent, animation;
};

// Header of the clip as stored in the program: the main header and the video format.
struct ClipInfo {
    DWORD frames = 0, streams = 0, width = 0, height = 0;
    // BI_RGB is 0, so a zero default would make a clip without a format look uncompressed.
    DWORD compression = ~0u, bits = 0;
    bool hasAudio = false;
};

// Searches for tags instead of walking the chunk tree. What is not found keeps its default, so a
// missing or foreign resource comes back with 0 streams and fails the format test.
ClipInfo ReadClip(int id) {
    ClipInfo info;
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC res = FindResourceW(module, MAKEINTRESOURCEW(id), L"AVI");
    if (!res)
        return info;
    auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module, res)));
    DWORD size = SizeofResource(module, res);
    // Returns the first match plus 8 bytes, past the tag and the chunk's length, where its data
    // begins. The bound i + 8 <= size keeps the comparison inside the resource.
    auto find = [&](const char* tag) -> const BYTE* {
        for (DWORD i = 0; i + 8 <= size; ++i)
            if (std::memcmp(data + i, tag, 4) == 0)
                return data + i + 8;
        return nullptr;
    };
    if (size < 12 || std::memcmp(data, "RIFF", 4) || std::memcmp(data + 8, "AVI ", 4))
        return info;
    if (const BYTE* avih = find("avih")) {
        // The main header is a row of DWORDs: index 4 (byte 16) is the frame count, 6 the streams,
        // 8 and 9 the width and height.
        const DWORD* h = reinterpret_cast<const DWORD*>(avih);
        info.frames = h[4];
        info.streams = h[6];
        info.width = h[8];
        info.height = h[9];
    }
    if (const BYTE* strf = find("strf")) {
        auto* bih = reinterpret_cast<const BITMAPINFOHEADER*>(strf);
        info.compression = bih->biCompression;
        info.bits = bih->biBitCount;
    }
    // "auds" is a stream type inside a stream header and not a chunk tag, so just its presence
    // counts.
    info.hasAudio = find("auds") != nullptr;
    return info;
}

} // namespace

TEST(ClipFormat, EachIsOneSilentStreamOfPaletteFrames) {
    for (int id : kClips) {
        ClipInfo info = ReadClip(id);
        EXPECT_EQ(info.streams, 1u) << id;
        EXPECT_FALSE(info.hasAudio) << id;
        EXPECT_GE(info.frames, 8u) << id;
        // The animation control plays silent clips that are uncompressed or RLE8, nothing else.
        EXPECT_TRUE(info.compression == BI_RLE8 || info.compression == BI_RGB) << id;
        EXPECT_EQ(info.bits, 8u) << id;
        EXPECT_GT(info.width, 0u) << id;
        EXPECT_GT(info.height, 0u) << id;
    }
}

TEST_F(Clips, EachOpensPlaysAndStops) {
    for (int id : kClips) {
        EXPECT_TRUE(Open(id)) << id;
        // A count of -1 repeats until stopped, and 0xFFFF as the last frame means the end of the
        // clip.
        EXPECT_TRUE(SendMessageW(animation.get(), ACM_PLAY, static_cast<WPARAM>(-1), MAKELONG(0, 0xFFFF)))
            << id;
        EXPECT_TRUE(SendMessageW(animation.get(), ACM_STOP, 0, 0)) << id;
    }
}

TEST_F(Clips, AMissingClipDoesNotOpen) {
    // The offset must lead to an id that no clip uses; a clip added there would break this test.
    EXPECT_FALSE(Open(IDA_COMPARE + 50));
}

TEST_F(Clips, FramesShowAPictureThatMoves) {
    for (int id : kClips) {
        ASSERT_TRUE(Open(id)) << id;
        ClipInfo info = ReadClip(id);
        std::vector<DWORD> first = Frame(0);
        // A third of the way: files that leave at even intervals look alike every half period.
        std::vector<DWORD> later = Frame(static_cast<int>(info.frames / 3));
        std::set<DWORD> colours(first.begin(), first.end());
        // At most one of the colours is the magenta ground, so the control must paint three or
        // more itself.
        EXPECT_GE(colours.size(), 4u) << "clip " << id << " paints no picture";
        EXPECT_TRUE(first != later) << "clip " << id << " stands still";
    }
}
