// Names that the tree would merge (two names on one side that differ only in case) and names
// that a plain path does not reach exactly (ending in a dot or a space), on real folders of the
// test drive S: that a Linux folder makes possible. Such an entry is unresolved and reported,
// and no file is written over or deleted for it, in any direction.
#include "tests/engine/EngineSides.h"
#include "tests/engine/SequentialScan.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// Every file below a folder by relative path with its content, read through the long-path form
// so that "twin." is not read as "twin".
std::map<std::wstring, std::string> Files(const std::wstring& root, const std::wstring& relative = L"") {
    std::map<std::wstring, std::string> files;
    const std::wstring folder = relative.empty() ? root : root + L"\\" + relative;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((L"\\\\?\\" + folder + L"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return files;
    do {
        const std::wstring name = found.cFileName;
        // What the sync replaced is kept in the side's versions folder, which the kept-versions
        // tests look into.
        if (name == L"." || name == L".." || (relative.empty() && name == L"PairVane Versions"))
            continue;
        const std::wstring path = relative.empty() ? name : relative + L"\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            for (const auto& entry : Files(root, path))
                files.insert(entry);
            files[path + L"\\"] = "";
        } else {
            files[path] = ReadBytes(L"\\\\?\\" + root + L"\\" + path);
        }
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return files;
}

std::vector<std::wstring> Notices(const std::vector<ScanNotice>& notices) {
    std::vector<std::wstring> texts;
    for (const ScanNotice& notice : notices)
        texts.push_back(std::wstring(notice.left ? L"L\\" : L"R\\") + notice.path + L": " + notice.reason);
    std::sort(texts.begin(), texts.end());
    return texts;
}

struct Case {
    const wchar_t* pair; // the fixture's pair spent by this case
    SyncDirection direction;
    std::map<std::wstring, std::string> leftAfter, rightAfter;
};

// What the fixture holds on each side before any sync.
const std::map<std::wstring, std::string> LEFT_FIXTURE = {
    {L"Docs\\", ""},    {L"Docs\\a.txt", "upper"}, {L"dd.\\", ""},          {L"dd.\\x.txt", "in dd."},
    {L"docs\\", ""},    {L"docs\\b.txt", "lower"}, {L"Report.txt", "2020"}, {L"report.txt", "newest"},
    {L"twin", "plain"}, {L"twin.", "dot"},         {L"twin ", "space"},     {L"ok.txt", "ok"},
};

std::map<std::wstring, std::string> With(std::map<std::wstring, std::string> files,
                                         const std::map<std::wstring, std::string>& changes,
                                         const std::vector<std::wstring>& removed = {}) {
    for (const auto& change : changes)
        files[change.first] = change.second;
    for (const std::wstring& name : removed)
        files.erase(name);
    return files;
}

TEST(HostileNames, NamesThatMergeOrEndInADotOrASpaceAreUnresolvedReportedAndNeverWritten) {
    const Case cases[] = {
        {L"both",
         SyncDirection::BOTH_EQUAL,
         With(LEFT_FIXTURE, {{L"only.txt", "right only"}}),
         {{L"Report.txt", "right 2021"}, {L"twin", "plain"}, {L"ok.txt", "ok"}, {L"only.txt", "right only"}}},
        {L"left",
         SyncDirection::LEFT_LIKE_RIGHT,
         With(LEFT_FIXTURE, {{L"twin", "old twin"}, {L"only.txt", "right only"}}, {L"ok.txt"}),
         {{L"Report.txt", "right 2021"}, {L"twin", "old twin"}, {L"only.txt", "right only"}}},
        {L"right",
         SyncDirection::RIGHT_LIKE_LEFT,
         LEFT_FIXTURE,
         {{L"Report.txt", "right 2021"}, {L"twin", "plain"}, {L"ok.txt", "ok"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pair);
        const std::wstring base = std::wstring(L"S:\\names\\") + c.pair;
        if (GetFileAttributesW((base + L"\\L\\Report.txt").c_str()) == INVALID_FILE_ATTRIBUTES ||
            Files(base + L"\\L") != LEFT_FIXTURE)
            GTEST_SKIP() << "the fixture S:\\names is made by tools/wine-env.sh for each test run";
        EngineSides sides;
        wcscpy(sides.engine.settings.leftPath, (base + L"\\L").c_str());
        wcscpy(sides.engine.settings.rightPath, (base + L"\\R").c_str());
        ExpectScansAgree(sides.engine.settings);
        sides.Compare(c.direction);

        EXPECT_EQ(Notices(sides.engine.unsyncableNames),
                  (std::vector<std::wstring>{L"L\\dd.: name ends in a dot or a space",
                                             L"L\\docs: two names differ only in case",
                                             L"L\\report.txt: two names differ only in case",
                                             L"L\\twin : name ends in a dot or a space",
                                             L"L\\twin.: name ends in a dot or a space"}));
        EXPECT_EQ(sides.State(L"Report.txt"), DiffState::FILE_UNRESOLVED);
        EXPECT_EQ(sides.State(L"twin."), DiffState::FILE_UNRESOLVED);
        EXPECT_EQ(sides.State(L"twin "), DiffState::FILE_UNRESOLVED);
        EXPECT_EQ(sides.State(L"dd.", true), DiffState::FOLDER_NONE);
        EXPECT_EQ(sides.State(L"Docs", true), DiffState::FOLDER_NONE);
        EXPECT_EQ(sides.Node(L"Docs\\a.txt"), nullptr);

        sides.Sync();
        EXPECT_TRUE(sides.report.failures.empty()) << sides.report.failures.size();
        EXPECT_EQ(Files(base + L"\\L"), c.leftAfter);
        EXPECT_EQ(Files(base + L"\\R"), c.rightAfter);
        // Nor are they equal afterwards: every later comparison still shows them.
        sides.Compare(c.direction);
        EXPECT_EQ(sides.State(L"Report.txt"), DiffState::FILE_UNRESOLVED);
        EXPECT_EQ(sides.State(L"twin."), DiffState::FILE_UNRESOLVED);
        EXPECT_EQ(sides.State(L"twin"), DiffState::FILE_EQUAL);
    }
}

} // namespace
