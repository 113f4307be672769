// Every icon the program loads is in the executable, with a picture of its own at every standard
// size, and the grey and greyed forms really are grey.
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "resources/ResourceIds.h"
#include "tests/resources/BitmapPixels.h"

namespace {

// These are heights; WidthFor gives the width that belongs to them.
const int kSizes[] = {16, 20, 24, 32, 40, 48, 64, 96, 128, 256};

// Shape decides the width that goes with a height. Disabled marks the icons whose normal picture
// has the id just before theirs, which is how the grey test pairs them.
enum class Shape { Square, Half };
enum class Form { Colour, Grey, Disabled };

// Both ends are included. A Disabled range must hold a single id, because the grey test looks at
// first alone and takes first - 1 as the normal picture.
struct IconRange {
    int first;
    int last;
    Shape shape;
    Form form;
    const char* what;
};

// Toolbar pictures come in pairs (normal, greyed); the ranges list the pairs' members apart.
std::vector<IconRange> AllIcons() {
    std::vector<IconRange> icons;
    // Steps over pairs: id is the normal picture and id + 1 the greyed one. The last pass starts
    // at the normal member of the last pair, so the loop does not run past the greyed id that
    // bounds it.
    for (int id = IDI_NEW; id <= IDI_HELP_DISABLED; id += 2) {
        icons.push_back({id, id, Shape::Square, Form::Colour, "toolbar"});
        icons.push_back({id + 1, id + 1, Shape::Square, Form::Disabled, "toolbar, greyed"});
    }
    for (int id = IDI_SHOW_ALL; id <= IDI_USE_HISTORY_DISABLED; id += 2) {
        icons.push_back({id, id, Shape::Square, Form::Colour, "toolbar"});
        icons.push_back({id + 1, id + 1, Shape::Square, Form::Disabled, "toolbar, greyed"});
    }
    icons.push_back({IDI_KEPT_VERSIONS, IDI_KEPT_VERSIONS, Shape::Square, Form::Colour, "toolbar"});
    icons.push_back({IDI_KEPT_VERSIONS_DISABLED, IDI_KEPT_VERSIONS_DISABLED, Shape::Square, Form::Disabled,
                     "toolbar, greyed"});
    icons.push_back({IDI_IGNORE_HOUR, IDI_IGNORE_HOUR, Shape::Square, Form::Colour, "toolbar"});
    icons.push_back({IDI_IGNORE_HOUR_DISABLED, IDI_IGNORE_HOUR_DISABLED, Shape::Square, Form::Disabled,
                     "toolbar, greyed"});
    icons.push_back({IDI_FILE, IDI_FOLDER_EMPTY_OPEN, Shape::Square, Form::Colour, "view"});
    icons.push_back({IDI_STATUS_FIRST, IDI_STATUS_LAST, Shape::Half, Form::Colour, "status half"});
    icons.push_back({IDI_GRAY_FIRST, IDI_GRAY_LAST, Shape::Square, Form::Grey, "view, grey"});
    icons.push_back({IDI_SUMMARY_COPY_TO_LEFT, IDI_SUMMARY_EQUAL, Shape::Square, Form::Colour, "summary"});
    return icons;
}

// A status half is drawn in half a square: 8 wide at 16 high, 128 at 256.
int WidthFor(Shape shape, int size) {
    return shape == Shape::Half ? size / 2 : size;
}

struct IconDeleter {
    void operator()(HICON icon) const { DestroyIcon(icon); }
};
using IconHandle = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;

struct BitmapDeleter {
    void operator()(HBITMAP bitmap) const { DeleteObject(bitmap); }
};
using BitmapHandle = std::unique_ptr<std::remove_pointer_t<HBITMAP>, BitmapDeleter>;

// Without LR_SHARED the icon belongs to the caller, so IconHandle may destroy it. LoadImageW
// scales another picture when the size asked for is absent, so a successful load does not prove
// that the size is stored; Directory checks that.
IconHandle Load(int id, int width, int height) {
    return IconHandle(static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, width, height, 0)));
}

Pixels Read(HICON icon) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info))
        return Pixels();
    // GetIconInfo hands out new bitmaps that the caller must delete. The mask is not read, but it
    // needs an owner as well.
    BitmapHandle colour(info.hbmColor), mask(info.hbmMask);
    return ReadPixels(colour.get());
}

int VisiblePixels(const Pixels& p) {
    int n = 0;
    for (const RGBQUAD& q : p.data)
        n += q.rgbReserved > 0;
    return n;
}

// Largest difference between the colour channels of any visible pixel: 0 for pure greys.
int MaxSaturation(const Pixels& p) {
    int most = 0;
    for (const RGBQUAD& q : p.data) {
        // Nearly transparent pixels are left out, since their colour hardly shows. A visible pixel
        // of 100, 104, 110 would give 10.
        if (q.rgbReserved < 64)
            continue;
        int hi = std::max({q.rgbRed, q.rgbGreen, q.rgbBlue});
        int lo = std::min({q.rgbRed, q.rgbGreen, q.rgbBlue});
        most = std::max(most, hi - lo);
    }
    return most;
}

#pragma pack(push, 2)
// An entry is 14 bytes in the resource. With default packing the DWORD would round the struct up
// to 16, and entry[1] would be read 2 bytes too late.
struct GroupEntry {
    BYTE width;
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    WORD id;
};
struct GroupHeader {
    WORD reserved;
    WORD type;
    WORD count;
};
#pragma pack(pop)

// The (width, height, bits) of every picture that the icon's directory lists.
std::vector<std::pair<std::pair<int, int>, int>> Directory(int id) {
    std::vector<std::pair<std::pair<int, int>, int>> entries;
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC res = FindResourceW(module, MAKEINTRESOURCEW(id), RT_GROUP_ICON);
    if (!res)
        return entries;
    auto* header = static_cast<const GroupHeader*>(LockResource(LoadResource(module, res)));
    if (!header || SizeofResource(module, res) < sizeof(GroupHeader))
        return entries;
    // The entries follow the 6-byte header directly.
    auto* entry = reinterpret_cast<const GroupEntry*>(header + 1);
    for (int i = 0; i < header->count; ++i) {
        // A byte cannot hold 256, so the format writes that size as 0.
        int w = entry[i].width ? entry[i].width : 256;
        int h = entry[i].height ? entry[i].height : 256;
        entries.push_back({{w, h}, entry[i].bitCount});
    }
    return entries;
}

std::string Name(int id, const IconRange& r) {
    return "icon " + std::to_string(id) + " (" + r.what + ")";
}

} // namespace

TEST(Icons, EveryIconHoldsItsOwnPictureAtEveryStandardSize) {
    for (const IconRange& r : AllIcons()) {
        for (int id = r.first; id <= r.last; ++id) {
            // Comparing whole sets catches a missing size as well as an extra one. For a status
            // half, expected runs from 8 by 16 to 128 by 256.
            std::set<std::pair<int, int>> expected, found;
            for (int size : kSizes)
                expected.insert({WidthFor(r.shape, size), size});
            for (const auto& e : Directory(id)) {
                found.insert(e.first);
                EXPECT_EQ(e.second, 32) << Name(id, r) << " has a picture without alpha";
            }
            EXPECT_EQ(found, expected) << Name(id, r);
        }
    }
}

TEST(Icons, EachLoadsAtEverySizeWithAPictureInIt) {
    for (const IconRange& r : AllIcons()) {
        for (int id = r.first; id <= r.last; ++id) {
            for (int size : kSizes) {
                int width = WidthFor(r.shape, size);
                IconHandle icon = Load(id, width, size);
                // Stops the test at the first icon that does not load, as there would be no pixels
                // to measure.
                ASSERT_TRUE(icon) << Name(id, r) << " at " << size;
                Pixels p = Read(icon.get());
                EXPECT_EQ(p.width, width) << Name(id, r) << " at " << size;
                EXPECT_EQ(p.height, size) << Name(id, r) << " at " << size;
                // At least about a twelfth must be visible: more than 21 of the 256 pixels at 16
                // by 16, more than 10 of the 128 in a half.
                EXPECT_GT(VisiblePixels(p), width * size / 12)
                    << Name(id, r) << " is nearly empty at " << size;
            }
        }
    }
}

TEST(Icons, StatusHalvesAreHalfAsWideAsHighAtTheViewSize) {
    HMODULE module = GetModuleHandleW(nullptr);
    for (int id = IDI_STATUS_FIRST; id <= IDI_STATUS_LAST; ++id) {
        HRSRC group = FindResourceW(module, MAKEINTRESOURCEW(id), RT_GROUP_ICON);
        ASSERT_NE(group, nullptr) << id;
        auto* dir = static_cast<PBYTE>(LockResource(LoadResource(module, group)));
        // Picks the directory entry that fits 8 by 16 best and returns the id of its RT_ICON
        // resource, so the next lines see the stored picture itself, without LoadImageW's scaling.
        int picture = LookupIconIdFromDirectoryEx(dir, TRUE, 8, 16, 0);
        HRSRC res = FindResourceW(module, MAKEINTRESOURCEW(picture), RT_ICON);
        ASSERT_NE(res, nullptr) << id;
        auto* bih = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(module, res)));
        // A picture stored as PNG starts with that format's signature, not with a header size, so
        // this must hold before the fields below mean anything.
        ASSERT_EQ(bih->biSize, sizeof(BITMAPINFOHEADER)) << "the 16 px half is stored as a DIB";
        EXPECT_EQ(bih->biWidth, 8) << id;
        EXPECT_EQ(bih->biHeight, 32) << id << " (a DIB icon counts its mask rows too)";
    }
}

// The two halves of a status picture meet at the divider: each is drawn up to its inner edge.
TEST(Icons, StatusHalvesTouchTheDivider) {
    // Left and right halves alternate, starting with a left one at IDI_STATUS_FIRST.
    for (int id = IDI_STATUS_FIRST; id <= IDI_STATUS_LAST; id += 2) {
        Pixels left = Read(Load(id, 8, 16).get());
        Pixels right = Read(Load(id + 1, 8, 16).get());
        // The indexing below takes rows of 8 pixels for granted; an icon that failed to load has
        // width 0 and must stop the test here.
        ASSERT_EQ(left.width, 8);
        ASSERT_EQ(right.width, 8);
        int leftEdge = 0, rightEdge = 0;
        for (int y = 0; y < 16; ++y) {
            // Column 7 is the left half's inner edge and column 0 the right half's. The loop
            // counts the rows in which each edge is visible.
            leftEdge += left.data[y * 8 + 7].rgbReserved > 0;
            rightEdge += right.data[y * 8].rgbReserved > 0;
        }
        EXPECT_GT(leftEdge, 0) << "icon " << id << " leaves a gap at the divider";
        EXPECT_EQ(leftEdge, rightEdge) << "icons " << id << " and " << id + 1 << " do not line up";
    }
}

TEST(Icons, GreyAndGreyedFormsAreGreyVersionsOfTheirPictures) {
    struct Pair {
        int normal;
        int grey;
        int tolerance; // the grey forms of the view keep a faint blue tint
    };
    std::vector<Pair> pairs;
    // The grey form of a view icon lies at a fixed distance from its normal one, so adding an icon
    // to the range means adding its grey form at the same offset.
    for (int i = 0; i <= IDI_FOLDER_EMPTY_OPEN - IDI_VIEW_FIRST; ++i)
        pairs.push_back({IDI_VIEW_FIRST + i, IDI_VIEW_FIRST + i + VIEW_ICON_GRAY_OFFSET, 12});
    for (const IconRange& r : AllIcons())
        if (r.form == Form::Disabled)
            pairs.push_back({r.first - 1, r.first, 2});
    for (const Pair& p : pairs) {
        for (int size : {16, 32}) {
            Pixels normal = Read(Load(p.normal, size, size).get());
            Pixels grey = Read(Load(p.grey, size, size).get());
            // Equal sizes allow the pixel loop below to use one index for both pictures.
            ASSERT_EQ(normal.data.size(), grey.data.size()) << p.grey;
            EXPECT_LE(MaxSaturation(grey), p.tolerance) << "icon " << p.grey << " is not grey at " << size;
            // Greying may change colours but not the outline, so the number of visible pixels must
            // stay the same.
            EXPECT_EQ(VisiblePixels(normal), VisiblePixels(grey))
                << "icon " << p.grey << " is not the same picture as " << p.normal;
            // A picture that is already nearly grey would pass the checks above as its own grey
            // form. One pixel with another red or blue value is enough to rule that out.
            bool differs = false;
            for (size_t i = 0; i < normal.data.size() && !differs; ++i)
                differs = normal.data[i].rgbRed != grey.data[i].rgbRed ||
                          normal.data[i].rgbBlue != grey.data[i].rgbBlue;
            EXPECT_TRUE(differs) << "icon " << p.grey << " is a copy of " << p.normal;
        }
    }
}

TEST(Icons, PicturesOfDifferentThingsDiffer) {
    // Two commands or two file types that look alike at 16 px cannot be told apart.
    std::vector<int> ids;
    // The step of 2 takes the normal pictures and skips their greyed partners, which are meant to
    // resemble them.
    for (int id = IDI_NEW; id <= IDI_HELP; id += 2)
        ids.push_back(id);
    for (int id = IDI_SHOW_ALL; id <= IDI_EXCLUDE_TEMPORARILY; id += 2)
        ids.push_back(id);
    ids.push_back(IDI_KEPT_VERSIONS);
    for (int id = IDI_FILE; id <= IDI_FOLDER_EMPTY_OPEN; ++id)
        ids.push_back(id);
    for (int id = IDI_SUMMARY_COPY_TO_LEFT; id <= IDI_SUMMARY_EQUAL; ++id)
        ids.push_back(id);
    std::vector<std::pair<int, Pixels>> seen;
    for (int id : ids) {
        Pixels p = Read(Load(id, 16, 16).get());
        // Compares the new picture with those gathered so far, so a pair is examined once.
        for (const auto& other : seen) {
            int different = 0;
            for (size_t i = 0; i < p.data.size(); ++i) {
                const RGBQUAD &a = p.data[i], &b = other.second.data[i];
                different += a.rgbRed != b.rgbRed || a.rgbGreen != b.rgbGreen || a.rgbBlue != b.rgbBlue ||
                             a.rgbReserved != b.rgbReserved;
            }
            // Of the 256 pixels at least 6 must differ in a colour channel or in alpha.
            EXPECT_GE(different, 6) << "icons " << other.first << " and " << id << " look the same at 16 px";
        }
        // The picture is moved, not copied; p is not used after this.
        seen.push_back({id, std::move(p)});
    }
}

TEST(Icons, TheWindowIconIsTheSettingsFilePictureAndTheProgramFileShowsIt) {
    EXPECT_EQ(IDI_WINDOW, 236);
    IconHandle big = Load(IDI_WINDOW, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
    EXPECT_TRUE(big);
    // The shell shows a program file's first icon: it must be the same picture.
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    HICON shellIcon = nullptr;
    // Index 0 is the file's first icon. The large form is declined with a null pointer, and the
    // small one belongs to the caller, so it goes into a handle at once.
    ASSERT_EQ(ExtractIconExW(self, 0, nullptr, &shellIcon, 1), 1u);
    IconHandle shown(shellIcon);
    Pixels fromShell = Read(shown.get());
    // Loads at the size the shell returned, so that the two can be compared byte for byte, alpha
    // included.
    Pixels window = Read(Load(IDI_WINDOW, fromShell.width, fromShell.height).get());
    ASSERT_EQ(fromShell.data.size(), window.data.size());
    EXPECT_EQ(0,
              std::memcmp(fromShell.data.data(), window.data.data(), window.data.size() * sizeof(RGBQUAD)));
}
