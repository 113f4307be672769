// Every refused file operation hands back the system's code of the call that refused, whatever
// the clean-up after it did: that code is what the user is told.
#include "fs/FilePrimitives.h"
#include "fs/FileStamp.h"
#include "fs/KeptVersions.h"
#include "tests/support/HeldFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// The nine cases share one folder and run in table order, so each must leave it fit for the next;
// the listing after the loop then speaks for all of them.
TEST(FailureCodes, EachRefusalCarriesTheCodeOfTheCallThatRefused) {
    TempDir dir;
    ASSERT_TRUE(dir.WriteFile(L"source.txt", "new"));
    ASSERT_TRUE(dir.WriteFile(L"held.txt", "in use"));
    ASSERT_TRUE(dir.WriteFile(L"tree\\held.txt", "in use"));
    ASSERT_TRUE(dir.MakeFolder(L"folder"));
    // Both holds last until the end of the test. Let go before the loop, the held files could be
    // deleted, copied over or kept, and those cases would meet no refusal.
    const HeldFile held(dir / L"held.txt");
    const HeldFile heldInTree(dir / L"tree\\held.txt");
    ASSERT_TRUE(held.IsHeld() && heldInTree.IsHeld());
    const std::wstring source = dir / L"source.txt";
    const struct {
        const char* what;
        // A path built inside one of these calls is a temporary that lives until the full
        // expression ends, so the pointer from c_str() stays valid while the call runs.
        std::function<SystemResult()> act;
        // The code depends on the operation as well as on the file: held.txt gives a sharing
        // violation when deleted or kept but access denied when copied over, and the tree case
        // expects the code for a folder that is not empty, not that of the file inside it.
        DWORD error;
    } cases[] = {
        {"delete a missing file", [&] { return DeleteOneFile((dir / L"missing.txt").c_str()); },
         ERROR_FILE_NOT_FOUND},
        {"delete a file in use", [&] { return DeleteOneFile((dir / L"held.txt").c_str()); },
         ERROR_SHARING_VIOLATION},
        {"delete a folder that holds a file in use",
         [&] { return DeleteFolderTree((dir / L"tree").c_str()); }, ERROR_DIR_NOT_EMPTY},
        {"copy a missing file",
         [&] { return CopyFileWithTimes((dir / L"missing.txt").c_str(), (dir / L"c").c_str()); },
         ERROR_FILE_NOT_FOUND},
        {"copy into a missing folder",
         [&] { return CopyFileWithTimes(source.c_str(), (dir / L"nowhere\\c.txt").c_str()); },
         ERROR_PATH_NOT_FOUND},
        {"copy over a file in use",
         [&] { return CopyFileWithTimes(source.c_str(), (dir / L"held.txt").c_str()); }, ERROR_ACCESS_DENIED},
        {"read the stamp of a folder",
         [&] {
             FileStamp stamp;
             return ReadFileStamp((dir / L"folder").c_str(), stamp);
         },
         ERROR_DIRECTORY},
        {"keep a missing file",
         [&] { return VersionKeeper(dir.Path(), L"2020-01-01 000000").Keep(L"missing.txt"); },
         ERROR_FILE_NOT_FOUND},
        {"keep a file in use",
         [&] { return VersionKeeper(dir.Path(), L"2020-01-01 000000").Keep(L"held.txt"); },
         ERROR_SHARING_VIOLATION},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SystemResult result = c.act();
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(c.error, result.error);
    }
    // Nothing was left behind by the refused steps: no temporary file, no versions folder.
    std::vector<std::wstring> names = EntryNames(dir.Path());
    // Sorted, the names can be compared with one fixed list whatever order they were listed in.
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::wstring>{L"folder", L"held.txt", L"source.txt", L"tree"}), names);
}

} // namespace
