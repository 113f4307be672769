/*
 * Checks how a file name leads to an icon number and to the choice of a text view. The icon tests
 * fill a fresh map with FillExtensionIcons, or build one by hand, and look names up through
 * IconOfFile; ExtensionOf supplies the lower-case extension that both the map keys and IsTextType
 * expect. The last test walks the whole table group by group and compares both answers for each
 * extension, so a change to the table has to be repeated here.
 */
#include "app/FileTypes.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>
#include <string>

TEST(ExtensionIcons, TheTableHoldsEveryTypeOnce) {
    ExtensionIconMap icons;
    FillExtensionIcons(icons);
    EXPECT_EQ(icons.size(), 88u);
    std::set<int> indices;
    for (const auto& entry : icons) {
        indices.insert(entry.second);
        // Putting the key behind "x." and extracting it again must give the same key. One with a
        // capital letter would come back changed, and no file name could ever reach it.
        EXPECT_EQ(entry.first, ExtensionOf((L"x." + entry.first).c_str())) << "not lower case";
    }
    // 44 different integers with 1 as the lowest and 44 as the highest leave no gap in the
    // numbering. Zero stays free to mean that no entry was found.
    EXPECT_EQ(indices.size(), 44u);
    EXPECT_EQ(*indices.begin(), 1);
    EXPECT_EQ(*indices.rbegin(), 44);
}

TEST(ExtensionIcons, IconOfAFile) {
    ExtensionIconMap icons;
    FillExtensionIcons(icons);
    // Only the part after the last dot counts: "app.vcxproj.users" gives 0, although "vcxproj"
    // alone has icon 25. A missing, empty or unlisted extension also gives 0, while a name that is
    // nothing but ".pvn" still has one.
    const struct {
        const wchar_t* name;
        int icon;
    } cases[] = {
        {L"Report.TXT", 28},
        {L"archive.tar.gz", 31},
        {L"Makefile", 0},
        {L"photo.JPG", 21},
        {L"photo.jpeg", 0},
        {L"setup.pvn", 36},
        {L"app.vcxproj.users", 0},
        {L"style.css", 1},
        {L"Program.cs", 2},
        {L"data.db", 3},
        {L"main.c", 9},
        {L"main.cpp", 8},
        {L"lib.dll", 15},
        {L"a.H", 19},
        {L"page.mht", 20},
        {L"sheet.xlsx", 22},
        {L"clip.mp4", 38},
        {L"icon.ico", 44},
        {L"trailing.", 0},
        {L".pvn", 36},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IconOfFile(icons, c.name), c.icon);
    }
}

TEST(ExtensionIcons, ALongExtensionIsCutBeforeTheLookup) {
    // The 40 capitals in the name must be lowered and cut to 31 characters to match this key;
    // without the cut the lookup would give 0.
    const std::wstring extension31(31, L'q');
    ExtensionIconMap icons = {{extension31, 7}};
    const std::wstring name = L"file." + std::wstring(40, L'Q');
    EXPECT_EQ(IconOfFile(icons, name.c_str()), 7);
}

TEST(IsTextType, TheTextExtensions) {
    for (const wchar_t* text :
         {L"txt",   L"html", L"htm", L"css",      L"js",      L"c",       L"h",     L"cpp", L"rc",  L"cs",
          L"java",  L"xml",  L"sln", L"manifest", L"vcxproj", L"filters", L"users", L"dtd", L"xsl", L"vsz",
          L"vsdir", L"sql",  L"bat", L"json",     L"tex",     L"log",     L"ini",   L"wxs"})
        EXPECT_TRUE(IsTextType(text)) << text;
    // The match is exact and case-sensitive, so "TXT" fails here and a caller has to pass the name
    // through ExtensionOf first. "tx" and "txtx" catch a comparison by prefix.
    for (const wchar_t* other : {L"rtf", L"TXT", L"", L"pvn", L"doc", L"tx", L"txtx"})
        EXPECT_FALSE(IsTextType(other)) << other;
    EXPECT_TRUE(IsTextType(ExtensionOf(L"notes.Txt")));
}

// The extension table as the documentation groups it, by icon: every extension gets its icon,
// and among them only the text types open in the text viewer.
TEST(ExtensionIcons, EveryExtensionOfTheTableByIconAndWhichAreText) {
    const struct {
        int icon;
        std::vector<const wchar_t*> extensions;
    } groups[] = {
        {1, {L"css"}},
        {2, {L"cs"}},
        {3, {L"sql", L"dat", L"pdb", L"sdf", L"opensdf", L"suo", L"bin", L"mdf", L"vsix", L"db"}},
        {4, {L"xml", L"wxs"}},
        {5, {L"cdr"}},
        {6, {L"cpt"}},
        {7, {L"clk"}},
        {8, {L"cpp"}},
        {9, {L"c"}},
        {10, {L"m"}},
        {11, {L"qev"}},
        {12, {L"zaw"}},
        {13, {L"zom"}},
        {14, {L"jep"}},
        {15, {L"dll", L"js", L"obj"}},
        {16, {L"wuk"}},
        {17, {L"csv"}},
        {18, {L"exe", L"lib"}},
        {19, {L"h"}},
        {20, {L"htm", L"html", L"mht"}},
        {21, {L"bmp", L"png", L"jpg", L"gif", L"emf", L"tif", L"svg", L"pcx", L"tga"}},
        {22, {L"xls", L"xlsx"}},
        {23, {L"ppt", L"pptx"}},
        {24, {L"doc", L"docx"}},
        {25, {L"sln", L"vcproj", L"vcxproj", L"dsw", L"manifest", L"filters"}},
        {26, {L"pdf"}},
        {27, {L"rc"}},
        {28, {L"bat", L"txt", L"tex", L"log", L"ini"}},
        {29, {L"gwu"}},
        {30, {L"chm"}},
        {31, {L"zip", L"gzip", L"gz", L"tar", L"rar"}},
        {32, {L"java", L"class"}},
        {33, {L"vi"}},
        {34, {L"ai"}},
        {35, {L"psd"}},
        {36, {L"pvn"}},
        {37, {L"wav", L"mp3"}},
        {38, {L"flv", L"avi", L"mp4"}},
        {39, {L"json"}},
        {40, {L"mij"}},
        {41, {L"eps", L"ps"}},
        {42, {L"bex"}},
        {43, {L"nuq"}},
        {44, {L"ico"}},
    };
    // Five of these, "users", "dtd", "xsl", "vsz" and "vsdir", have no icon, so the loop below
    // never reaches them; the IsTextType test covers them.
    const std::set<std::wstring> text = {
        L"txt",   L"html", L"htm", L"css",      L"js",      L"c",       L"h",     L"cpp", L"rc",  L"cs",
        L"java",  L"xml",  L"sln", L"manifest", L"vcxproj", L"filters", L"users", L"dtd", L"xsl", L"vsz",
        L"vsdir", L"sql",  L"bat", L"json",     L"tex",     L"log",     L"ini",   L"wxs"};
    ExtensionIconMap icons;
    FillExtensionIcons(icons);
    size_t listed = 0;
    for (const auto& group : groups) {
        for (const wchar_t* extension : group.extensions) {
            ++listed;
            const auto found = icons.find(extension);
            // Stops the test here, because the next line dereferences the iterator.
            ASSERT_NE(found, icons.end()) << "no entry for " << extension;
            EXPECT_EQ(found->second, group.icon) << extension;
            EXPECT_EQ(IsTextType(extension), text.count(extension) == 1) << extension;
        }
    }
    // Every listed extension was found and none is listed twice, so equal counts mean that the map
    // has no further keys.
    EXPECT_EQ(listed, icons.size()) << "the table holds extensions the documentation does not list";
}
