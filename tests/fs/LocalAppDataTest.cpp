// The program's folder among the user's local application data, created on demand.
#include "fs/LocalAppData.h"

#include "tests/support/LocalAppDataScope.h"
#include "tests/support/TempDir.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {
bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}
} // namespace

TEST(LocalAppData, TheFolderAndNestedSubFoldersAreMadeOnceAndFoundAgain) {
    TempDir dir;
    LocalAppDataScope scope(dir.Path() + L"\\"); // a trailing separator as some systems give it
    const std::wstring base = LocalAppDataFolder();
    EXPECT_EQ(dir / L"PairVane", base);
    EXPECT_TRUE(IsFolder(base));

    const std::wstring nested = LocalAppDataFolder(L"history\\pairs");
    EXPECT_EQ(dir / L"PairVane\\history\\pairs", nested);
    EXPECT_TRUE(IsFolder(nested));
    // A file already inside stays: the folder is found, not made anew.
    ASSERT_TRUE(dir.WriteFile(L"PairVane\\history\\pairs\\kept", "x"));
    EXPECT_EQ(nested, LocalAppDataFolder(L"history\\pairs\\"));
    EXPECT_EQ("x", dir.ReadFile(L"PairVane\\history\\pairs\\kept"));
}

TEST(LocalAppData, NoFolderWhenItCannotBeHad) {
    TempDir dir;
    ASSERT_TRUE(dir.WriteFile(L"file", "x"));
    ASSERT_TRUE(dir.WriteFile(L"taken\\PairVane", "a file where the folder would go"));
    ASSERT_TRUE(dir.MakeFolder(L"ok"));
    struct Case {
        std::wstring variable;
        const wchar_t* sub;
    } cases[] = {
        {dir / L"missing", L""},     // the variable names no folder
        {dir / L"file", L""},        // ... or a file
        {L"relative\\folder", L""},  // ... or a path relative to wherever the program runs
        {dir / L"taken", L""},       // a file in the way of the program's folder
        {dir / L"ok", L"..\\ok"},    // a sub-folder that climbs out
        {dir / L"ok", L"a\\\\b"},    // an empty piece
        {dir / L"ok", L"C:\\other"}, // a drive inside
    };
    for (const Case& c : cases) {
        LocalAppDataScope scope(c.variable);
        EXPECT_EQ(L"", LocalAppDataFolder(c.sub)) << c.variable << L" " << c.sub;
    }
    EXPECT_FALSE(dir.Exists(L"missing"));
    {
        LocalAppDataScope scope(L"");
        SetEnvironmentVariableW(L"LOCALAPPDATA", nullptr);
        EXPECT_EQ(L"", LocalAppDataFolder());
    }
}
