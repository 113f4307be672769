/*
 * Checks how a file name leads to an icon number and to a yes or no for text. The icon map is
 * filled afresh in the tests that use the whole table, then looked up through the name's last
 * extension, lower-cased and cut to length. Names without a known extension give 0, which the
 * table itself never uses.
 */
#include "app/FileTypes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(ExtensionIcons, TheTableHoldsEveryTypeOnce) {
    ExtensionIconMap icons;
    FillExtensionIcons(icons);
    EXPECT_EQ(icons.size(), 88u);
    std::set<int> indices;
    for (const auto& entry : icons) {
        indices.insert(entry.second);
        // A key that extraction would change, by case or length, could never be found by a lookup.
        EXPECT_EQ(entry.first, ExtensionOf((L"x." + entry.first).c_str())) << "not lower case";
    }
    // With lowest 1 and highest 44, 44 different numbers leave no gap.
    EXPECT_EQ(indices.size(), 44u);
    EXPECT_EQ(*indices.begin(), 1);
    EXPECT_EQ(*indices.rbegin(), 44);
}

TEST(ExtensionIcons, IconOfAFile) {
    ExtensionIconMap icons;
    FillExtensionIcons(icons);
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
    // Forty capital Q must become 31 small ones to hit this key.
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
    // Matching is exact, so "TXT" fails until ExtensionOf has lower-cased it.
    for (const wchar_t* other : {L"rtf", L"TXT", L"", L"pvn", L"doc", L"tx", L"txtx"})
        EXPECT_FALSE(IsTextType(other)) << other;
    EXPECT_TRUE(IsTextType(ExtensionOf(L"notes.Txt")));
}
