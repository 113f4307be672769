// A set-up that users meet every day, done through the main window as they do it: a backup folder
// inside its own source, typed with "/" and other capitals, holding a name that differs only in
// the case of "Ä" and what an interrupted copy left behind. Two syncs must leave one true copy.
#include "tests/app/DialogAnswerer.h"
#include "tests/app/MainWindowFixture.h"

#include "fs/FilePrimitives.h"
#include "tests/support/CopyJournalFile.h"

#include <algorithm>
#include <string>
#include <vector>

using DataSafetyWindowTest = MainWindowFixture;

namespace {

// Entries below a folder as relative paths in lower case, folders ending in "\", sorted; the
// folder of kept versions at the top is left out.
std::wstring Listing(const std::wstring& folder, const std::wstring& prefix = L"") {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return L"";
    do {
        std::wstring name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        CharLowerBuffW(&name[0], DWORD(name.size()));
        if (prefix.empty() && name == L"pairvane versions")
            continue;
        names.push_back(name + ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? L"\\" : L""));
    } while (FindNextFileW(find, &found));
    FindClose(find);
    std::sort(names.begin(), names.end());
    std::wstring listing;
    for (const std::wstring& name : names) {
        listing += prefix + name + L" ";
        if (name.back() == L'\\')
            listing += Listing(folder + L"\\" + name.substr(0, name.size() - 1), prefix + name);
    }
    return listing;
}

std::wstring WithSlashes(std::wstring path) {
    std::replace(path.begin(), path.end(), L'\\', L'/');
    return path;
}

} // namespace

TEST_F(DataSafetyWindowTest, ABackupInsideItsSourceStaysOneTrueCopyOverTwoSyncs) {
    TempDir dir;
    ASSERT_TRUE(dir.WriteFile(L"Data\\a.txt", "a"));
    ASSERT_TRUE(dir.WriteFile(L"Data\\Sub\\b.txt", "b"));
    ASSERT_TRUE(dir.WriteFile(L"Data\\Mirror\\\u00e4rger.txt", "older"));
    ASSERT_TRUE(dir.SetWriteTime(L"Data\\Mirror\\\u00e4rger.txt", 1500000000));
    ASSERT_TRUE(dir.WriteFile(L"Data\\\u00c4rger.txt", "newer"));
    ASSERT_TRUE(dir.SetWriteTime(L"Data\\\u00c4rger.txt", 1500000600));
    // Left by a copy of b.txt that was cut short, as the journal shows.
    ASSERT_TRUE(WriteCopyJournal(EndedCopyLine(0x00c0ffee00c0ffee)));
    ASSERT_TRUE(dir.WriteFile(L"Data\\Mirror\\Sub\\b.txt.~pv00c0ffee00c0ffee", "half"));
    UseFolders(WithSlashes(dir / L"Data") + L"/", dir / L"data\\\\MIRROR");

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("sync " + std::to_string(round + 1));
        ASSERT_TRUE(Compare(ID_RIGHT_LIKE_LEFT));
        Command(ID_SHOW_ALL);
        Command(ID_OPEN_ALL_FOLDERS);
        for (const std::wstring& name : RowNames()) {
            EXPECT_NE(name, L"Mirror");
            EXPECT_FALSE(IsCopyTemporaryName(name.c_str())) << name;
        }
        DialogAnswerer answerer(L"Sync Summary", L"Continue");
        answerer.Arm();
        Command(ID_SYNCHRONIZE);
        ASSERT_TRUE(WaitForJobEnd());
        EXPECT_EQ(answerer.shown, 0) << "only copies, no question";
        EXPECT_EQ(Listing(dir / L"Data\\Mirror"), L"a.txt sub\\ sub\\b.txt \u00e4rger.txt ");
        // The older copy that gave way is kept in the mirror's versions folder, which is never
        // compared: the second round copies nothing into it.
        const std::wstring versions = dir / L"Data\\Mirror\\PairVane Versions";
        const std::vector<std::wstring> dated = EntryNames(versions);
        ASSERT_EQ(dated.size(), 1u);
        EXPECT_EQ(Listing(versions + L"\\" + dated[0]), L"\u00e4rger.txt ");
        EXPECT_EQ(ReadBytes(versions + L"\\" + dated[0] + L"\\\u00e4rger.txt"), "older");
        EXPECT_EQ(dir.ReadFile(L"Data\\Mirror\\\u00e4rger.txt"), "newer");
        EXPECT_EQ(dir.ReadFile(L"Data\\Mirror\\Sub\\b.txt"), "b");
    }
    ASSERT_TRUE(Compare(ID_RIGHT_LIKE_LEFT));
    EXPECT_EQ(CountSyncItems(window.difference.engine.root), 0);
}
