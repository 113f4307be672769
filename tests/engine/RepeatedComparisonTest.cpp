// One engine compared again and again over the same two folders, with the method and the
// direction changed between the comparisons as a user changes them, must end with the same tree
// as a fresh engine comparing once: nothing of an earlier job may live on in the next one. The
// roots' length changes where every block of the job lies in memory, so every length a user may
// have is tried.
#include "engine/DiffEngine.h"

#include "tests/engine/EngineSides.h"
#include "tests/support/MixedFolders.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every node of a tree as "path|flags|state|sizes|times", folders before files, in key order.
void Describe(const DiffRecord& folder, const std::wstring& prefix, std::vector<std::wstring>& out) {
    for (const DiffTree* map : {&folder.folders, &folder.files})
        for (const DiffNode& node : *map) {
            const DiffRecord& r = node.second;
            const std::wstring path = prefix + node.first.name + (r.IsFolder() ? L"\\" : L"");
            out.push_back(path + L"|" + std::to_wstring(r.flags) + L"|" + std::to_wstring(r.state) + L"|" +
                          std::to_wstring(r.depth) + L"|" + std::to_wstring(r.sizeLeft) + L"," +
                          std::to_wstring(r.sizeRight) + L"|" + std::to_wstring(r.timeLeft) + L"," +
                          std::to_wstring(r.timeRight));
            Describe(r, path, out);
        }
}

struct Picture {
    std::vector<std::wstring> nodes;
    std::vector<std::wstring> folderPaths; // the folder of every folder node, by its index
    int32_t itemTotal = 0;
};

Picture Take(const DiffEngine& engine) {
    Picture picture;
    Describe(engine.root, L"", picture.nodes);
    picture.folderPaths = engine.folderPaths;
    picture.itemTotal = engine.itemTotal;
    return picture;
}

void ExpectSame(const Picture& got, const Picture& fresh, const std::string& what) {
    EXPECT_EQ(got.itemTotal, fresh.itemTotal) << what;
    ASSERT_EQ(got.nodes.size(), fresh.nodes.size()) << what;
    for (size_t i = 0; i < got.nodes.size(); ++i)
        EXPECT_EQ(got.nodes[i], fresh.nodes[i]) << what << ", node " << i;
    EXPECT_EQ(got.folderPaths, fresh.folderPaths) << what;
}

// The entries that still differ: every file not equal, every folder not on both sides alike.
void Differing(const DiffRecord& folder, const std::wstring& prefix, std::vector<std::wstring>& out) {
    for (const DiffNode& node : folder.folders) {
        if (node.second.state != DiffState::FOLDER_BOTH)
            out.push_back(prefix + node.first.name + L"\\");
        Differing(node.second, prefix + node.first.name + L"\\", out);
    }
    for (const DiffNode& node : folder.files)
        if (node.second.state != DiffState::FILE_EQUAL)
            out.push_back(prefix + node.first.name);
}

// One engine on the two folders, its jobs run on the job's worker to their end.
class Sides {
public:
    EndOfJobWindow window;
    RecordingReport report;
    DiffEngine engine;
    DiffJob job{engine}; // last: its worker is waited for before the report goes
    Sides(const std::wstring& left, const std::wstring& right) {
        engine.settings.leftDrive.letter = FOLDER_LETTER;
        engine.settings.rightDrive.letter = FOLDER_LETTER;
        wcscpy(engine.settings.leftPath, left.c_str());
        wcscpy(engine.settings.rightPath, right.c_str());
        report.target = window.Handle();
    }

    void Run(JobMode mode) {
        ASSERT_EQ(Mt::END_OF_JOB_MESSAGE, RunJobToItsEnd(job, mode, report, window).message);
    }
    void Compare(SyncDirection direction, bool byContent) {
        engine.settings.compareContent = byContent;
        engine.syncDirection = direction;
        engine.PrepareComparison();
        Run(JobMode::COMPARE);
    }
    void Sync() { Run(JobMode::SYNC); }
    std::vector<std::wstring> StillDiffering() const {
        std::vector<std::wstring> out;
        Differing(engine.root, L"", out);
        return out;
    }
};

Picture Fresh(const std::wstring& left, const std::wstring& right, SyncDirection direction, bool byContent) {
    Sides sides(left, right);
    sides.Compare(direction, byContent);
    return Take(sides.engine);
}

// The folders a sync must have made on one side: every folder node planned for creation there.
void PlannedFolders(const DiffRecord& folder, const DiffEngine& engine, std::vector<std::wstring>& out) {
    for (const DiffNode& node : folder.folders) {
        if (node.second.state == DiffState::FOLDER_CREATE_LEFT)
            out.push_back(engine.EntryPath(node, true));
        if (node.second.state == DiffState::FOLDER_CREATE_RIGHT)
            out.push_back(engine.EntryPath(node, false));
        PlannedFolders(node.second, engine, out);
    }
}

struct Sequence {
    const char* what;
    bool syncBetween; // each directional comparison followed by its sync
};

} // namespace

// The user's round: a comparison by content (a setup saved so), one by time making the left
// like the right, one making the right like the left, then one by content making both equal.
// After each comparison the tree is the one a fresh engine gets; then the sync makes every
// planned folder with its files, so that a second comparison finds both sides equal.
TEST(RepeatedComparison, EveryRootLengthEndsWithTheTreeOfAFreshComparisonAndSyncsEveryFolder) {
    const std::vector<std::pair<const wchar_t*, const wchar_t*>> innerNames = {
        {L"deep", L"zeta"}, {L"deep", L"deeper"}, {L"d", L"a-rather-longer-inner-folder-name"}};
    const std::vector<Sequence> sequences = {{"comparisons only", false}, {"with a sync after each", true}};
    struct Step {
        SyncDirection direction;
        bool byContent;
    };
    const std::vector<Step> steps = {{SyncDirection::BOTH_EQUAL, true},
                                     {SyncDirection::LEFT_LIKE_RIGHT, false},
                                     {SyncDirection::RIGHT_LIKE_LEFT, false},
                                     {SyncDirection::BOTH_EQUAL, true}};

    for (size_t length = 4; length <= 200; ++length) {
        const std::wstring left = MixedFolders::RootOfLength(length, L'L', L'e');
        const std::wstring right = MixedFolders::RootOfLength(length, L'R', L'e');
        ASSERT_EQ(left.size(), length);
        // Each length with one of the inner names and one of the sequences, so that every pair
        // of them meets roots of many lengths (14 characters: "zeta" and comparisons only).
        const size_t n = (length + 1) % innerNames.size();
        const Sequence& sequence = sequences[(length / innerNames.size()) % sequences.size()];
        const std::string what = "roots of " + std::to_string(length) + " characters, inner folders " +
                                 std::to_string(n) + ", " + sequence.what;
        RemoveTree(left);
        RemoveTree(right);
        ASSERT_TRUE(MixedFolders::Make(left, right, innerNames[n].first, innerNames[n].second)) << what;

        Sides sides(left, right);
        for (size_t s = 0; s < steps.size(); ++s) {
            const Step& step = steps[s];
            sides.Compare(step.direction, step.byContent);
            // A fresh engine on the folders as they are now.
            ExpectSame(Take(sides.engine), Fresh(left, right, step.direction, step.byContent),
                       what + ", step " + std::to_string(s));
            if (sequence.syncBetween && step.direction != SyncDirection::BOTH_EQUAL) {
                sides.Sync();
                sides.Compare(step.direction, step.byContent);
                EXPECT_TRUE(sides.StillDiffering().empty()) << what << ", step " << s << ": after the sync";
            }
        }
        // The last comparison made both sides equal; after its sync a comparison by time
        // finds nothing left to do.
        std::vector<std::wstring> planned;
        PlannedFolders(sides.engine.root, sides.engine, planned);
        sides.Sync();
        for (const std::wstring& folder : planned) {
            const DWORD attributes = GetFileAttributesW(folder.c_str());
            EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
                << what << ": " << folder.c_str() << " was not made";
        }
        const std::wstring d = std::wstring(L"\\rightonlydir\\") + innerNames[n].first + L"\\" +
                               innerNames[n].second + L"\\d.txt";
        EXPECT_EQ(ReadBytes(left + d), "d") << what;
        // Without the syncs in between the left-only tree is still there to be copied.
        if (!sequence.syncBetween) {
            EXPECT_EQ(ReadBytes(right + L"\\leftonlydir\\x\\f1.txt"), "f1") << what;
        }
        sides.Compare(SyncDirection::BOTH_EQUAL, false);
        for (const std::wstring& entry : sides.StillDiffering())
            ADD_FAILURE() << what << ": " << testing::PrintToString(entry) << " still differs after the sync";
        RemoveTree(left);
        RemoveTree(right);
        if (HasFailure())
            break;
    }
}
