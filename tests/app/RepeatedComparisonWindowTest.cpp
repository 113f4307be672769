// The user's round through the real main window: a setup that compares by content, the two
// folders chosen, then by time "Make Left Side Equal to Right Side", "Make Right Side Equal to Left
// Side", by content again "Make Both Sides Equal", and "Synchronize". Each comparison starts a
// new worker thread on a tree rebuilt in the same memory, so whatever one job left behind shows
// in the next; where it lands depends on the roots' length, so roots of many lengths are tried.
#include "tests/app/DialogAnswerer.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/MixedFolders.h"

#include <string>
#include <vector>

using RepeatedComparisonWindowTest = MainWindowFixture;

namespace {

struct Planned {
    std::vector<std::wstring> folders;                         // to be made
    std::vector<std::pair<std::wstring, std::wstring>> copies; // source, destination
};

void Plan(const DiffRecord& folder, const DiffEngine& engine, Planned& planned) {
    for (const DiffNode& node : folder.folders) {
        if (node.second.state == DiffState::FOLDER_CREATE_LEFT ||
            node.second.state == DiffState::FOLDER_CREATE_RIGHT)
            planned.folders.push_back(
                engine.EntryPath(node, node.second.state == DiffState::FOLDER_CREATE_LEFT));
        Plan(node.second, engine, planned);
    }
    for (const DiffNode& node : folder.files) {
        const int8_t state = node.second.state;
        const bool toLeft =
            state == DiffState::FILE_COPY_TO_LEFT || state == DiffState::FILE_OVERWRITE_NEWER_LEFT;
        if (toLeft || state == DiffState::FILE_COPY_TO_RIGHT ||
            state == DiffState::FILE_OVERWRITE_NEWER_RIGHT)
            planned.copies.push_back({engine.EntryPath(node, !toLeft), engine.EntryPath(node, toLeft)});
    }
}

// Every row with every folder open, as "name|state".
std::vector<std::wstring> OpenRows(const RowModel& model) {
    std::vector<std::wstring> rows;
    for (const DiffNode* row : model.rows)
        rows.push_back(std::wstring(row->first.name) + L"|" + std::to_wstring(row->second.state));
    return rows;
}

// What a fresh engine of the same settings finds, every folder open in rows of the same mode.
std::vector<std::wstring> FreshRows(const Difference& shown) {
    DiffEngine fresh;
    RowModel model(fresh);
    fresh.settings = shown.engine.settings;
    model.extensionIcons = shown.model.extensionIcons;
    fresh.syncDirection = shown.engine.syncDirection;
    model.showMode = shown.model.showMode;
    fresh.PrepareComparison();
    DiffJob job(fresh);
    if (!job.Start(JobMode::COMPARE, nullptr))
        return {};
    job.Finish(nullptr);
    model.OpenAllFolders();
    return OpenRows(model);
}

} // namespace

TEST_F(RepeatedComparisonWindowTest, TheWindowStaysUpForEveryRootLengthAndItsSyncMakesEveryPlannedFolder) {
    const std::vector<std::pair<const wchar_t*, const wchar_t*>> innerNames = {
        {L"deep", L"zeta"}, {L"deep", L"deeper"}, {L"d", L"a-rather-longer-inner-folder-name"}};
    std::vector<size_t> lengths;
    for (size_t length = 4; length <= 24; ++length)
        lengths.push_back(length);
    for (size_t length = 30; length <= 200; length += 10)
        lengths.push_back(length);

    for (size_t length : lengths) {
        const size_t n = (length + 1) % innerNames.size();
        const std::string what =
            "roots of " + std::to_string(length) + " characters, inner folders " + std::to_string(n);
        SCOPED_TRACE(what);
        const std::wstring left = MixedFolders::RootOfLength(length, L'A', L'w');
        const std::wstring right = MixedFolders::RootOfLength(length, L'B', L'w');
        RemoveTree(left);
        RemoveTree(right);
        ASSERT_TRUE(MixedFolders::Make(left, right, innerNames[n].first, innerNames[n].second));

        Command(ID_COMPARE_CONTENT);
        UseFolders(left, right);
        Command(ID_COMPARE_TIME);
        ASSERT_TRUE(Compare(ID_LEFT_LIKE_RIGHT));
        ASSERT_TRUE(Compare(ID_RIGHT_LIKE_LEFT));
        Command(ID_COMPARE_CONTENT);
        ASSERT_TRUE(Compare(ID_BOTH_EQUAL));
        ASSERT_TRUE(IsWindow(window.hwnd));

        // The window's tree is the one a fresh comparison finds, down to the deepest folder.
        Command(ID_OPEN_ALL_FOLDERS);
        Pump();
        EXPECT_EQ(OpenRows(window.difference.model), FreshRows(window.difference));

        Planned planned;
        Plan(window.difference.engine.root, window.difference.engine, planned);
        // rightonlydir, its two inner folders on the left; leftonlydir and x on the right.
        EXPECT_EQ(planned.folders.size(), 5u);
        ASSERT_TRUE(SyncEnabled());
        DialogAnswerer answerer(L"Sync Summary", L"Continue");
        answerer.Arm();
        Command(ID_SYNCHRONIZE);
        ASSERT_TRUE(WaitForJobEnd());
        for (const std::wstring& folder : planned.folders) {
            const DWORD attributes = GetFileAttributesW(folder.c_str());
            EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
                << folder.c_str() << " was not made";
        }
        for (const auto& copy : planned.copies)
            EXPECT_EQ(ReadBytes(copy.second), ReadBytes(copy.first))
                << copy.second.c_str() << " was not copied";
        EXPECT_EQ(ReadBytes(left + L"\\rightonlydir\\" + innerNames[n].first + L"\\" + innerNames[n].second +
                            L"\\d.txt"),
                  "d");

        // Nothing is left planned: by time, both sides are now the same.
        Command(ID_COMPARE_TIME);
        ASSERT_TRUE(Compare(ID_BOTH_EQUAL));
        EXPECT_EQ(RowNames(), std::vector<std::wstring>());
        RemoveTree(left);
        RemoveTree(right);
        if (HasFailure())
            break;
    }
}
