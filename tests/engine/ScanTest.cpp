/*
 * Tests how a comparison gets from its settings to a tree of entries: first the rules for root
 * paths, wildcards, extensions and letter case, then the scan itself on real folders. Settings
 * written into a DiffEngine take effect through PrepareComparison, which builds the roots, splits
 * the filter lists and empties the old tree; the scan then fills root and folderPaths and returns
 * the number of entries it merged. The Scan fixture does both steps in Run and compares the result
 * with a sequential scan. The tests of stopping call the engine directly with job controls of
 * their own. The ScanDrive tests need the test drive S: with its links folder.
 */
#include "engine/DiffEngine.h"
#include "engine/Extension.h"

#include "tests/engine/EngineSides.h"
#include "tests/engine/SequentialScan.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cwchar>
#include <string>

namespace {

// Stops the job at the given stop check (1 is the first).
class StopAtCheck : public IJobControl {
public:
    explicit StopAtCheck(int check) : stopAt(check) {}
    // Counts before it compares, so with stopAt 2 the first call gives 1 < 2 and goes on, and the
    // second gives 2 < 2 and stops. The count keeps rising, so every later call says stop as well.
    bool KeepRunning() override { return ++checks < stopAt; }
    void PublishProgress(int32_t, int32_t) override {}
    int checks = 0;

private:
    int stopAt;
};

// Two real folders L and R compared as folder sides.
class Scan : public testing::Test {
protected:
    // Declared before the engine and so destroyed after it. GoogleTest makes a new fixture for
    // each test, so folders and settings never carry over from one test to the next.
    TempDir dir;
    DiffEngine engine;
    UnstoppableJob job;

    void SetUp() override {
        // An assertion in SetUp that fails keeps the test body from running, so no test scans with
        // sides that were not set.
        ASSERT_TRUE(UseFoldersLR(dir, engine.settings));
        // Each side listed by its helpers from the first folder on.
        engine.listedBeforeHelper = 0;
    }

    // The scan of a comparison, both sides at once; listed one after the other they agree.
    int32_t Run() {
        // Applies the current settings and empties the tree, so a test may change a filter or a
        // path and call Run again on the same engine. Record pointers taken from the tree before
        // this call must not be used after it.
        engine.PrepareComparison();
        const int32_t count = engine.ScanTree(job);
        // Makes every test that goes through Run a check of the parallel scan too: the tree and
        // the count must be those of a scan that lists one side after the other.
        ExpectSequentialScanAgrees(engine, count);
        return count;
    }

    // The node at a relative path ("a\b\name"); a folder when folder is set.
    const DiffRecord* Node(const std::wstring& path, bool folder) const {
        const DiffRecord* record = &engine.root;
        size_t start = 0;
        for (;;) {
            const size_t end = path.find(L'\\', start);
            // For the last part end is npos, which substr takes as "to the end of the string"; end
            // - start would be a wrong length there.
            const std::wstring part = path.substr(start, end == std::wstring::npos ? end : end - start);
            const bool last = end == std::wstring::npos;
            // A file and a folder of one name can both exist at a level, one on each side, so the
            // flag decides between the two maps. Parts before the last one can be nothing but
            // folders.
            const DiffTree& map = (last && !folder) ? record->files : record->folders;
            auto found = map.find(DiffNameKey(part.c_str()));
            if (found == map.end())
                return nullptr;
            if (last)
                return &found->second;
            record = &found->second;
            start = end + 1;
        }
    }
    const DiffRecord* FileNode(const std::wstring& path) const { return Node(path, false); }
    const DiffRecord* FolderNode(const std::wstring& path) const { return Node(path, true); }
    uint16_t Sides(const DiffRecord* node) const {
        // A missing node counts as being on no side, so a comparison with ON_LEFT or ON_RIGHT
        // fails as an ordinary expectation instead of reading through a null pointer.
        return node ? uint16_t(node->flags & (DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT)) : 0;
    }
};

} // namespace

// The root is the base to which a separator and a name are added, so it must never end in a
// separator: even a whole drive is "E:" and not "E:\". Text too long for the buffer is cut to
// ROOT_PATH_SIZE - 1 characters, which leaves room for the closing null.
TEST(BuildRootPath, DriveWithOrWithoutPathAndFolderSides) {
    const std::wstring longText(1100, L'p');
    const struct {
        wchar_t letter;
        std::wstring path;
        std::wstring root;
    } cases[] = {
        {L'E', L"", L"E:"},
        {L'C', L"Users", L"C:\\Users"},
        {L'C', L"Users\\Me", L"C:\\Users\\Me"},
        {FOLDER_LETTER, L"D:\\Backup", L"D:\\Backup"},
        {FOLDER_LETTER, L"D:\\" + longText, (L"D:\\" + longText).substr(0, ROOT_PATH_SIZE - 1)},
        {L'C', longText, (L"C:\\" + longText).substr(0, ROOT_PATH_SIZE - 1)},
        // A closing "\\" would double the separator in every path built on the root, and the
        // long-path prefix takes such a path as an invalid name.
        {FOLDER_LETTER, L"D:\\Backup\\", L"D:\\Backup"},
        {FOLDER_LETTER, L"D:\\", L"D:"},
        {FOLDER_LETTER, L"\\\\server\\share\\\\", L"\\\\server\\share"},
        {L'C', L"Users\\", L"C:\\Users"},
        {L'E', L"\\", L"E:"},
        // Typed with "/" or doubled separators: one form, as the system would read it.
        {FOLDER_LETTER, L"D:/Backup", L"D:\\Backup"},
        {FOLDER_LETTER, L"D:/Backup//Old/", L"D:\\Backup\\Old"},
        {L'C', L"\\Photos", L"C:\\Photos"},
        {L'C', L"Photos\\\\2024", L"C:\\Photos\\2024"},
        {FOLDER_LETTER, L"//server/share/x", L"\\\\server\\share\\x"},
        {FOLDER_LETTER, L"\\\\\\server\\share", L"\\\\server\\share"},
    };
    for (const auto& c : cases) {
        // Shortened because two of the paths are over 1100 characters long and would flood the
        // message of a failure.
        SCOPED_TRACE(c.path.substr(0, 20));
        wchar_t root[ROOT_PATH_SIZE];
        BuildRootPath(c.letter, c.path.c_str(), root);
        EXPECT_EQ(std::wstring(root), c.root);
    }

    // A relative folder side is the folder it names from the current folder, in full.
    wchar_t current[MAX_PATH];
    ASSERT_TRUE(GetCurrentDirectoryW(MAX_PATH, current));
    std::wstring here = current;
    // The current folder ends in a separator when it is the root of a drive, as in "C:\". Left
    // there, the expected "C:\" + "\data" would hold two.
    if (here.back() == L'\\')
        here.pop_back();
    // Takes the first two characters, such as "C:", so the relative cases need a current folder on
    // a drive letter and not on a network share.
    const std::wstring drive = here.substr(0, 2);
    // Three kinds of relative path: a plain one starts at the current folder, one with a leading
    // separator at the root of the current drive, and "C:mirror", with a drive but no separator,
    // at the current folder of that drive. Parts such as "." and ".." are resolved, so
    // "data\..\mirror" ends as "mirror" beside "data".
    const struct {
        std::wstring path;
        std::wstring root;
    } relative[] = {
        {L"data", here + L"\\data"},
        {L"./data/", here + L"\\data"},
        {L"data\\..\\mirror", here + L"\\mirror"},
        {L"\\Photos", drive + L"\\Photos"},
        {drive + L"mirror", here + L"\\mirror"},
    };
    for (const auto& c : relative) {
        wchar_t root[ROOT_PATH_SIZE];
        BuildRootPath(FOLDER_LETTER, c.path.c_str(), root);
        EXPECT_EQ(std::wstring(root), c.root) << c.path;
    }
}

// These are not the file system's own wildcards: "*.*" needs a real dot and so rejects "README". A
// "*" may stand for nothing, yet "a**" does not match "a" while it matches "abc". In "*ab" against
// "aab" the first "a" leads nowhere, so the matcher has to go back and let the star take one more
// character.
TEST(WildcardMatch, PatternsAreCaseSensitiveAndQuestionMarksSkipDots) {
    const struct {
        const wchar_t* pattern;
        const wchar_t* name;
        bool match;
    } cases[] = {
        {L"F*.txt", L"Fable.txt", true},
        {L"H?", L"Hi", true},
        {L"H?", L"H.", false},
        {L"*.*", L"a.b", true},
        {L"*.*", L"README", false},
        {L"*s", L"Photos", true},
        {L"*.txt", L"notes.TXT", false},
        {L"*.txt", L"notes.txt", true},
        {L"*", L"", true},
        {L"", L"", true},
        {L"", L"a", false},
        {L"a*", L"a", true},
        {L"a**", L"a", false},
        {L"a**", L"abc", true},
        {L"*a*b", L"xaxxab", true},
        {L"*ab", L"aab", true},
        {L"*ab", L"aba", false},
        {L"a?c", L"abc", true},
        {L"a?c", L"ac", false},
        {L"*.tar.gz", L"x.tar.gz", true},
        {L"Doc*", L"Documents", true},
        {L"Doc*", L"doc", false},
        {L"*?", L".", false},
        {L"a*.", L"abc.", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::wstring(c.pattern) + L" ~ " + c.name);
        EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match);
    }
}

// A name without a dot and a name ending in one both give the empty extension, which the exclude
// list can name as well. A leading dot counts like any other, so ".hidden" has the extension
// "hidden". Forty letters are cut to 31.
TEST(ExtensionOf, LastDotLowerCaseAtMost31) {
    const std::wstring forty(40, L'X');
    const struct {
        std::wstring name;
        std::wstring extension;
    } cases[] = {
        {L"Report.TXT", L"txt"},
        {L"archive.tar.gz", L"gz"},
        {L"Makefile", L""},
        {L"ends.", L""},
        {L".hidden", L"hidden"},
        {L"\u00c4.\u00c4B", L"\u00c4b"}, // only A to Z are folded
        {L"x." + forty, std::wstring(31, L'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExtensionOf(c.name.c_str()), c.extension);
    }
}

// The values sit on the edges of the folded ranges and just outside them, so a range one too long
// or too short shows. The distance differs by range: 0x410 moves by 0x20, 0x400 by 0x50 and 0x386
// by 0x26. From 0x100 on, many capitals and small letters alternate, so 0x100 becomes 0x101 and
// 0x101 stays.
TEST(FoldListLower, TableRanges) {
    const struct {
        wchar_t in;
        wchar_t out;
    } cases[] = {
        {0x41, 0x61},   {0x5A, 0x7A},   {0x61, 0x61},   {0xC0, 0xE0},   {0xD6, 0xF6},   {0xD7, 0xD7},
        {0xD8, 0xD8},   {0xD9, 0xF9},   {0xDD, 0xFD},   {0xDE, 0xDE},   {0x391, 0x3B1}, {0x3AB, 0x3CB},
        {0x410, 0x430}, {0x42F, 0x44F}, {0x400, 0x450}, {0x40F, 0x45F}, {0x100, 0x101}, {0x101, 0x101},
        {0x136, 0x137}, {0x138, 0x138}, {0x200, 0x201}, {0x21A, 0x21B}, {0x460, 0x461}, {0x480, 0x481},
        {0x48A, 0x48B}, {0x4BE, 0x4BF}, {0x4C1, 0x4C1}, {0x4D0, 0x4D1}, {0x51C, 0x51D}, {0x386, 0x3AC},
        {0x388, 0x3AD}, {0x389, 0x3AE}, {0x38A, 0x3AF}, {0x38C, 0x3CC}, {0x38E, 0x3CD}, {0x38F, 0x3CE},
        {0x387, 0x387}, {0x30, 0x30},   {0x5B, 0x5B},
    };
    for (const auto& c : cases) {
        // Traced as a number, since many of these characters would not be readable in the test
        // output.
        SCOPED_TRACE(int(c.in));
        EXPECT_EQ(int(FoldListLower(c.in)), int(c.out));
    }
    // The overload for a whole string folds each character by the same table, Latin and Cyrillic
    // in one text.
    EXPECT_EQ(FoldListLower(std::wstring(L"TXT\u0410")), L"txt\u0430");
}

// PrepareComparison turns the text of the settings into what the scan asks for each entry: name
// sets cut at "#", a switch for each include pattern that tells whether it restricts anything, and
// the two roots. It must also leave nothing of an earlier comparison behind.
TEST(PrepareComparison, SplitsTheListsAndSetsTheSwitches) {
    DiffEngine engine;
    engine.settings.excludeFile = L"desktop.ini#Thumbs.db";
    engine.settings.excludeExtension = L"#tmp##bak#";
    engine.settings.excludeMainFolder = L"";
    engine.settings.excludeFolder = L"obj";
    wcscpy(engine.settings.includeFile, L"*.*");
    wcscpy(engine.settings.includeMainFolder, L"Doc*");
    engine.settings.includeFolder[0] = 0;
    engine.settings.leftDrive.letter = L'E';
    engine.settings.leftPath[0] = 0;
    engine.settings.rightDrive.letter = L'C';
    wcscpy(engine.settings.rightPath, L"Users");
    // Indexing the map inserts an empty record. With the path pushed next it stands for the
    // leftovers of an earlier scan, which must be gone after the call.
    engine.root.files[DiffNameKey(L"old")];
    engine.folderPaths.push_back(L"old");
    engine.PrepareComparison();

    EXPECT_EQ(engine.excludeFileSet, (NameSet{L"Thumbs.db", L"desktop.ini"}));
    // "#tmp##bak#" has empty pieces at the front, in the middle and at the end, and they become
    // one empty name in the set. That name has a meaning: it excludes files without an extension.
    // A list that is empty as a whole gives an empty set instead and excludes nothing.
    EXPECT_EQ(engine.excludeExtensionSet, (NameSet{L"", L"bak", L"tmp"}));
    EXPECT_TRUE(engine.excludeMainFolderSet.empty());
    EXPECT_EQ(engine.excludeFolderSet, (NameSet{L"obj"}));
    EXPECT_FALSE(engine.includeFileRestrictive);
    EXPECT_TRUE(engine.includeMainFolderRestrictive);
    EXPECT_FALSE(engine.includeFolderRestrictive);
    EXPECT_STREQ(engine.leftRoot, L"E:");
    EXPECT_STREQ(engine.rightRoot, L"C:\\Users");
    EXPECT_TRUE(engine.root.files.empty());
    EXPECT_TRUE(engine.folderPaths.empty());

    // "*.*" counts as no restriction for files, so names without a dot such as "Makefile" pass,
    // although WildcardMatch would reject them. For folders it is a pattern like any other and
    // does restrict. An empty pattern means the same as "*" for both.
    const struct {
        const wchar_t* pattern;
        bool fileRestrictive;
        bool folderRestrictive;
    } switches[] = {{L"", false, false}, {L"*", false, false}, {L"*.*", false, true}, {L"*.txt", true, true}};
    for (const auto& s : switches) {
        SCOPED_TRACE(s.pattern);
        wcscpy(engine.settings.includeFile, s.pattern);
        wcscpy(engine.settings.includeFolder, s.pattern);
        engine.PrepareComparison();
        EXPECT_EQ(engine.includeFileRestrictive, s.fileRestrictive);
        EXPECT_EQ(engine.includeFolderRestrictive, s.folderRestrictive);
    }
}

TEST_F(Scan, MergesBothSidesByNameCaseInsensitively) {
    ASSERT_TRUE(dir.WriteFile(L"L\\a.txt", "left"));
    ASSERT_TRUE(dir.WriteFile(L"R\\A.TXT", "right!"));
    ASSERT_TRUE(dir.WriteFile(L"L\\x", "file"));
    ASSERT_TRUE(dir.MakeFolder(L"R\\x"));
    ASSERT_TRUE(dir.WriteFile(L"L\\onlyLeft.doc", ""));
    ASSERT_TRUE(dir.SetWriteTime(L"L\\a.txt", 1500000000));
    ASSERT_TRUE(dir.SetWriteTime(L"R\\A.TXT", 1500000123));
    // Four nodes from five entries: "a.txt" and "A.TXT" become one, the file "x" and the folder
    // "x" stay two, and "onlyLeft.doc" is the fourth.
    EXPECT_EQ(Run(), 4);

    const DiffRecord* a = FileNode(L"a.txt");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Sides(a), DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT);
    EXPECT_EQ(a->sizeLeft, 4u);
    EXPECT_EQ(a->sizeRight, 6u);
    EXPECT_EQ(a->timeLeft, 1500000000);
    EXPECT_EQ(a->timeRight, 1500000123);
    // The scan records sizes and times but passes no judgement, even where both differ as here.
    EXPECT_EQ(a->state, DiffState::FILE_UNRESOLVED);
    // Icons are the view's: its rows give them, the scan none.
    EXPECT_EQ(a->icon, 0);
    EXPECT_EQ(a->depth, 1);
    // Entries at the top level lie in the root, which has no entry in folderPaths, so -1 must not
    // be used as an index.
    EXPECT_EQ(a->folderIndex, -1);
    // The left name is the one kept.
    EXPECT_STREQ(engine.root.files.find(DiffNameKey(L"A.txt"))->first.name, L"a.txt");

    EXPECT_EQ(Sides(FileNode(L"x")), DiffFlag::ON_LEFT);
    const DiffRecord* x = FolderNode(L"x");
    ASSERT_NE(x, nullptr);
    // EMPTY_FOLDER is masked out because the folder on the right holds nothing; the check is about
    // its side and its kind.
    EXPECT_EQ(x->flags & ~DiffFlag::EMPTY_FOLDER, DiffFlag::ON_RIGHT | DiffFlag::IS_FOLDER);
    EXPECT_EQ(x->state, DiffState::FOLDER_NONE);
    EXPECT_EQ(x->icon, 0);
    EXPECT_EQ(FileNode(L"onlyLeft.doc")->icon, 0);
}

TEST_F(Scan, FoldersGetPathsIndicesAndDepths) {
    ASSERT_TRUE(dir.WriteFile(L"L\\Photos\\Trips\\t.jpg", "t"));
    ASSERT_TRUE(dir.WriteFile(L"R\\photos\\p.png", "p"));
    ASSERT_TRUE(dir.WriteFile(L"R\\photos\\RightOnly\\r.gif", "r"));
    // Three folders (Photos, Trips, RightOnly) and three files. "Photos" and "photos" are one
    // node.
    EXPECT_EQ(Run(), 6);

    const DiffRecord* photos = FolderNode(L"Photos");
    const DiffRecord* trips = FolderNode(L"Photos\\Trips");
    const DiffRecord* rightOnly = FolderNode(L"Photos\\RightOnly");
    ASSERT_TRUE(photos && trips && rightOnly);
    EXPECT_EQ(Sides(photos), DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT);
    EXPECT_EQ(Sides(trips), DiffFlag::ON_LEFT);
    EXPECT_EQ(Sides(rightOnly), DiffFlag::ON_RIGHT);
    EXPECT_EQ(engine.folderPaths[size_t(photos->folderIndex)], L"Photos");
    EXPECT_EQ(engine.folderPaths[size_t(trips->folderIndex)], L"Photos\\Trips");
    // The folder exists under "photos" on the right, yet its path starts with "Photos": the
    // spelling of the left side is kept for the merged folder and for the paths built below it.
    EXPECT_EQ(engine.folderPaths[size_t(rightOnly->folderIndex)], L"Photos\\RightOnly");
    // A folder found on both sides has one path entry.
    EXPECT_EQ(engine.folderPaths.size(), 3u);
    EXPECT_EQ(trips->depth, 2);
    const DiffRecord* t = FileNode(L"Photos\\Trips\\t.jpg");
    const DiffRecord* r = FileNode(L"Photos\\RightOnly\\r.gif");
    ASSERT_TRUE(t && r);
    EXPECT_EQ(t->depth, 3);
    // For a file folderIndex names the folder that holds it, while for a folder it names the
    // folder itself. That is why the two are equal here.
    EXPECT_EQ(t->folderIndex, trips->folderIndex);
    EXPECT_EQ(r->folderIndex, rightOnly->folderIndex);
    EXPECT_EQ(Sides(t), DiffFlag::ON_LEFT);
    EXPECT_EQ(Sides(r), DiffFlag::ON_RIGHT);
    EXPECT_EQ(Sides(FileNode(L"Photos\\p.png")), DiffFlag::ON_RIGHT);
}

// The flag speaks of what lies on disk and not of what the filters let through. A folder whose one
// file is filtered out has no files in the tree but is not marked empty, so code that needs a
// truly empty folder must ask the flag and not the maps.
TEST_F(Scan, EmptyFolderMeansNothingAtAllWasSeen) {
    ASSERT_TRUE(dir.MakeFolder(L"L\\empty"));
    ASSERT_TRUE(dir.MakeFolder(L"R\\empty"));
    ASSERT_TRUE(dir.WriteFile(L"L\\filtered\\desktop.ini", "x"));
    ASSERT_TRUE(dir.MakeFolder(L"R\\filtered"));
    ASSERT_TRUE(dir.MakeFolder(L"L\\onlySub\\inner"));
    ASSERT_TRUE(dir.MakeFolder(L"R\\leftEmptyRightNot"));
    ASSERT_TRUE(dir.WriteFile(L"L\\leftEmptyRightNot\\f", "x"));
    Run();
    EXPECT_TRUE(FolderNode(L"empty")->Has(DiffFlag::EMPTY_FOLDER));
    EXPECT_FALSE(FolderNode(L"filtered")->Has(DiffFlag::EMPTY_FOLDER));
    EXPECT_TRUE(FolderNode(L"filtered")->files.empty());
    EXPECT_FALSE(FolderNode(L"onlySub")->Has(DiffFlag::EMPTY_FOLDER));
    EXPECT_TRUE(FolderNode(L"onlySub\\inner")->Has(DiffFlag::EMPTY_FOLDER));
    // An entry on either side is enough to clear the flag: here the left folder holds "f" and the
    // right one holds nothing.
    EXPECT_FALSE(FolderNode(L"leftEmptyRightNot")->Has(DiffFlag::EMPTY_FOLDER));
    EXPECT_FALSE(engine.root.Has(DiffFlag::EMPTY_FOLDER));
}

// Excluded names and the include pattern compare letter case, while extensions are folded first.
// Excluding "desktop.ini" therefore keeps "sub\DESKTOP.INI", and including "*.txt" drops
// "notes.TXT", but excluding the extension "txt" drops "notes.TXT" too.
TEST_F(Scan, FileFilters) {
    // Names differing only in case are kept in different folders (the file system may fold case).
    const wchar_t* paths[] = {L"desktop.ini",    L"Thumbs.db",      L"notes.txt",
                              L"Makefile",       L"x.bak",          L"sub\\DESKTOP.INI",
                              L"sub\\THUMBS.DB", L"sub\\notes.TXT", L"sub\\deep\\desktop.ini"};
    for (const wchar_t* path : paths)
        ASSERT_TRUE(dir.WriteFile(std::wstring(L"L\\") + path, "x"));
    const struct {
        const wchar_t* includeFile;
        const wchar_t* excludeFile;
        const wchar_t* excludeExtension;
        std::set<std::wstring> kept;
    } cases[] = {
        {L"*.*",
         L"desktop.ini#Thumbs.db",
         L"",
         {L"notes.txt", L"Makefile", L"x.bak", L"sub\\DESKTOP.INI", L"sub\\THUMBS.DB", L"sub\\notes.TXT"}},
        {L"*.*",
         L"",
         L"#",
         {L"desktop.ini", L"Thumbs.db", L"notes.txt", L"x.bak", L"sub\\DESKTOP.INI", L"sub\\THUMBS.DB",
          L"sub\\notes.TXT", L"sub\\deep\\desktop.ini"}},
        {L"*.*",
         L"",
         L"txt#bak",
         {L"desktop.ini", L"Thumbs.db", L"Makefile", L"sub\\DESKTOP.INI", L"sub\\THUMBS.DB",
          L"sub\\deep\\desktop.ini"}},
        {L"*.txt", L"", L"", {L"notes.txt"}},
        {L"*",
         L"Makefile#",
         L"ini",
         {L"Thumbs.db", L"notes.txt", L"x.bak", L"sub\\THUMBS.DB", L"sub\\notes.TXT"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::wstring(c.includeFile) + L" | " + c.excludeFile + L" | " + c.excludeExtension);
        wcscpy(engine.settings.includeFile, c.includeFile);
        engine.settings.excludeFile = c.excludeFile;
        engine.settings.excludeExtension = c.excludeExtension;
        Run();
        std::set<std::wstring> kept;
        for (const auto& entry : engine.root.files)
            kept.insert(entry.first.name);
        // Both folders are read without a null check, so they must be in the tree in every case.
        // They are, since the file patterns and file lists do not apply to folders.
        for (const std::wstring& folder : {std::wstring(L"sub"), std::wstring(L"sub\\deep")})
            for (const auto& entry : FolderNode(folder)->files)
                kept.insert(folder + L"\\" + entry.first.name);
        EXPECT_EQ(kept, c.kept);
    }
}

// The main folder lists rule the top level and the other two every level below it. A folder left
// out takes its whole tree with it: including "Doc*" at the top drops "Music" and with it
// "Music\Docs", whereas the same pattern for the lower levels keeps "Music" and "Music\Docs" but
// not "Music\Other".
TEST_F(Scan, FolderFiltersByLevel) {
    for (const wchar_t* path : {L"L\\Documents\\Docs\\a", L"L\\Documents\\Other\\b", L"L\\Music\\Docs\\c",
                                L"R\\Documents\\obj\\d", L"R\\Downloads\\e", L"R\\Music\\Other\\f"})
        ASSERT_TRUE(dir.WriteFile(path, "x"));
    const struct {
        const wchar_t* includeMain;
        const wchar_t* excludeMain;
        const wchar_t* include;
        const wchar_t* exclude;
        std::set<std::wstring> folders; // every folder kept, by relative path
    } cases[] = {
        {L"*",
         L"",
         L"*",
         L"",
         {L"Documents", L"Documents\\Docs", L"Documents\\Other", L"Documents\\obj", L"Downloads", L"Music",
          L"Music\\Docs", L"Music\\Other"}},
        {L"Doc*", L"", L"*", L"", {L"Documents", L"Documents\\Docs", L"Documents\\Other", L"Documents\\obj"}},
        {L"*", L"", L"Doc*", L"", {L"Documents", L"Documents\\Docs", L"Downloads", L"Music", L"Music\\Docs"}},
        {L"*", L"Music#Downloads", L"", L"obj#Docs", {L"Documents", L"Documents\\Other"}},
        {L"*",
         L"Docs",
         L"*",
         L"Documents", // each list works on its own level only
         {L"Documents", L"Documents\\Docs", L"Documents\\Other", L"Documents\\obj", L"Downloads", L"Music",
          L"Music\\Docs", L"Music\\Other"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::wstring(c.includeMain) + L" | " + c.excludeMain + L" | " + c.include + L" | " +
                     c.exclude);
        wcscpy(engine.settings.includeMainFolder, c.includeMain);
        engine.settings.excludeMainFolder = c.excludeMain;
        wcscpy(engine.settings.includeFolder, c.include);
        engine.settings.excludeFolder = c.exclude;
        Run();
        // folderPaths has an entry for each folder that was kept, so it serves as the list of
        // results. As sets, the two are compared without regard to order.
        EXPECT_EQ(std::set<std::wstring>(engine.folderPaths.begin(), engine.folderPaths.end()), c.folders);
    }
}

TEST_F(Scan, HiddenAndSystemEntriesAreScanned) {
    ASSERT_TRUE(dir.WriteFile(L"L\\secret.txt", "x"));
    ASSERT_TRUE(dir.MakeFolder(L"L\\System Volume"));
    ASSERT_TRUE(
        SetFileAttributesW((dir / L"L\\secret.txt").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    ASSERT_TRUE(SetFileAttributesW((dir / L"L\\System Volume").c_str(), FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(Run(), 2);
    EXPECT_NE(FileNode(L"secret.txt"), nullptr);
    EXPECT_NE(FolderNode(L"System Volume"), nullptr);
}

TEST_F(Scan, AMissingSideContributesNothing) {
    ASSERT_TRUE(dir.WriteFile(L"R\\r.txt", "x"));
    wcscpy(engine.settings.leftPath, (dir / L"missing").c_str());
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(Sides(FileNode(L"r.txt")), DiffFlag::ON_RIGHT);
    // The file on the right keeps the root from being empty. Once both sides are missing, below,
    // the root is marked empty and the count is 0.
    EXPECT_FALSE(engine.root.Has(DiffFlag::EMPTY_FOLDER));

    wcscpy(engine.settings.rightPath, (dir / L"missing too").c_str());
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(engine.root.Has(DiffFlag::EMPTY_FOLDER));
}

// An empty folder path names no folder: it is not the root of the current drive.
TEST_F(Scan, AFolderSideWithoutAPathContributesNothing) {
    ASSERT_TRUE(dir.WriteFile(L"R\\r.txt", "x"));
    // The current drive is the temporary folder's, whose root holds other entries.
    wchar_t previous[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, previous);
    // Makes a wrong root visible: if the empty path were taken for the root of the current drive,
    // entries from there would turn up on the left and the count would not be 1.
    ASSERT_TRUE(SetCurrentDirectoryW(dir.Path().c_str()));
    for (const wchar_t* path : {L"", L"\\"}) {
        SCOPED_TRACE(path);
        wcscpy(engine.settings.leftPath, path);
        EXPECT_EQ(Run(), 1);
        // Both paths come out as an empty root, since the closing separator of "\" is removed like
        // any other.
        EXPECT_STREQ(engine.leftRoot, L"");
        EXPECT_EQ(Sides(FileNode(L"r.txt")), DiffFlag::ON_RIGHT);
        EXPECT_TRUE(engine.root.folders.empty());
    }
    // The current folder belongs to the whole process: the relative cases of BuildRootPath start
    // from it, and Windows does not remove a folder while it is the current one of a process.
    SetCurrentDirectoryW(previous);
}

TEST_F(Scan, StopIsHonouredOnEntryToEachFolder) {
    ASSERT_TRUE(dir.WriteFile(L"L\\top.txt", "x"));
    ASSERT_TRUE(dir.WriteFile(L"L\\a\\in_a.txt", "x"));
    ASSERT_TRUE(dir.WriteFile(L"R\\b\\in_b.txt", "x"));
    engine.PrepareComparison();
    StopAtCheck stopAtOnce(1);
    // The stop is asked for before anything is listed, so a stop at the first check leaves the
    // tree untouched.
    EXPECT_EQ(engine.ScanFolder(engine.root, 0, true, true, stopAtOnce), 0);
    EXPECT_TRUE(engine.root.files.empty() && engine.root.folders.empty());

    engine.PrepareComparison();
    StopAtCheck stopInSecond(2); // the root is scanned, folder "a" is told to stop
    // The three are "top.txt", "a" and "b". A folder is counted when its parent is listed, so both
    // are in the tree although neither was entered.
    EXPECT_EQ(engine.ScanFolder(engine.root, 0, true, true, stopInSecond), 3);
    EXPECT_TRUE(FolderNode(L"a")->files.empty());
    EXPECT_TRUE(FolderNode(L"b")->files.empty());
    // A folder that was never read must not pass for an empty one, since the flag claims that
    // nothing is inside.
    EXPECT_FALSE(FolderNode(L"a")->Has(DiffFlag::EMPTY_FOLDER));
}

// The scan of a comparison lists both sides at once and ends its worker when it stops.
TEST_F(Scan, StopEndsTheScanWithBothSidesAtOnce) {
    ASSERT_TRUE(dir.WriteFile(L"L\\top.txt", "x"));
    ASSERT_TRUE(dir.WriteFile(L"L\\a\\in_a.txt", "x"));
    ASSERT_TRUE(dir.WriteFile(L"R\\b\\in_b.txt", "x"));
    // Each check passed lets one more folder in: none at 1, the root with its three entries at 2,
    // then "a" with "in_a.txt" as the fourth at 3. The counts for 1 and 2 are those ScanFolder
    // gives in the test before.
    const struct {
        int stopAt;
        int32_t count;
    } cases[] = {{1, 0}, {2, 3}, {3, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stopAt);
        engine.PrepareComparison();
        StopAtCheck stop(c.stopAt);
        EXPECT_EQ(engine.ScanTree(stop), c.count);
    }
}

// A stop that only the listing workers hear (the window's Stop while the job waits for a listing):
// the scan ends, what the workers were listing is not merged, and no folder is taken for unread.
TEST_F(Scan, StopHeardByTheWorkersEndsTheScanWithoutMergingTheirListings) {
    // Larger than one batch of entries, so that its listing can be cut short.
    for (int f = 0; f < 3000; ++f)
        ASSERT_TRUE(dir.WriteFile(L"L\\big\\f" + std::to_wstring(f), ""));
    ASSERT_TRUE(dir.WriteFile(L"L\\a\\x.txt", "x"));
    ASSERT_TRUE(dir.WriteFile(L"R\\a\\y.txt", "y"));
    // Stopped from the job's second stop check on, in entering folder "a"; the job itself always
    // goes on, so only the workers' answer ends the scan.
    class StopForWorkers : public IJobControl {
    public:
        bool KeepRunning() override {
            // The first check belongs to the root and the second to folder "a". Once set, stopped
            // stays set, so the workers get the same answer from then on.
            if (++checks == 2)
                stopped = true;
            return true;
        }
        bool StopAsked() const override { return stopped; }
        void PublishProgress(int32_t, int32_t) override {}

    private:
        int checks = 0;
        // Atomic because the job sets it in KeepRunning while the listing workers read it through
        // StopAsked. The counter beside it is used in KeepRunning alone.
        std::atomic<bool> stopped{false};
    } stop;
    engine.PrepareComparison();
    // The two folder nodes "a" and "big" come from the root's listing, which was finished before
    // the stop. None of the 3002 files below them is counted.
    EXPECT_EQ(engine.ScanTree(stop), 2);
    for (const wchar_t* name : {L"a", L"big"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        ASSERT_NE(FolderNode(name), nullptr);
        EXPECT_TRUE(FolderNode(name)->files.empty());
        EXPECT_FALSE(FolderNode(name)->Has(DiffFlag::EMPTY_FOLDER | DiffFlag::UNREAD));
    }
    EXPECT_TRUE(engine.unreadFolders.empty());
}

TEST(ScanDrive, ADriveLetterWithAPathScansThatFolder) {
    // S: is a test drive of the prefix; each run has its own folder on it.
    const std::wstring name = L"pvscan_" + std::to_wstring(GetCurrentProcessId());
    const std::wstring folder = L"S:\\" + name;
    // A folder left by an earlier run with the same process number is accepted, and CREATE_ALWAYS
    // below replaces its file.
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    HANDLE h =
        CreateFileW((folder + L"\\on_s.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);

    DiffEngine engine;
    engine.settings.leftDrive.letter = L'S';
    wcscpy(engine.settings.leftPath, name.c_str());
    engine.settings.rightDrive.letter = L'S';
    engine.settings.rightPath[0] = 0;
    // With no top-level name excluded, "links" must turn up in the second scan, and the missing
    // folder there can be put down to the nesting alone.
    engine.settings.excludeMainFolder.clear();
    engine.PrepareComparison();
    UnstoppableJob job;
    // The two flags choose the sides to list, left and then right. Here the right side, the whole
    // drive, is left out.
    engine.ScanFolder(engine.root, 0, true, false, job);
    EXPECT_STREQ(engine.leftRoot, folder.c_str());
    EXPECT_EQ(engine.root.files.size(), 1u);
    EXPECT_NE(engine.root.files.find(DiffNameKey(L"on_s.txt")), engine.root.files.end());

    // The right side is the whole drive: no folder below the top level matches "<".
    wcscpy(engine.settings.includeFolder, L"<");
    engine.PrepareComparison();
    // A drive without a path gives the root without a closing separator, so that "\" and a name
    // can follow it.
    EXPECT_STREQ(engine.rightRoot, L"S:");
    engine.ScanFolder(engine.root, 0, false, true, job);
    EXPECT_NE(engine.root.folders.find(DiffNameKey(L"links")), engine.root.folders.end());
    // The left side lies inside the right one: it is not compared with itself.
    EXPECT_EQ(engine.root.folders.find(DiffNameKey(name.c_str())), engine.root.folders.end());
    RemoveTree(folder);
}

// Sides on the test drives, listed both at once and one after the other: the same tree and notices
// with folder links, nested sides, names a Windows program cannot make and a side that is missing.
TEST(ScanDrive, BothSidesAtOnceAgreeWithOneAfterTheOther) {
    // Checked first, because without the link both ways of listing could agree on a tree that
    // never had a link in it.
    ASSERT_NE(GetFileAttributesW(L"S:\\links\\inner\\loop"), INVALID_FILE_ATTRIBUTES)
        << "S:\\links is made by tools/wine-env.sh for each test run";
    const struct {
        const wchar_t* left;
        const wchar_t* right;
    } cases[] = {
        {L"links", L"links\\inner"},
        {L"links\\inner", L"links"},
        {L"names\\controls", L"links"},
        {L"links", L"no such folder"},
        {L"", L"links"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.left) + L" | " + c.right));
        // New settings for each case, so the "<" set for a whole drive does not stay in force for
        // the cases with a path.
        Settings settings;
        settings.leftDrive.letter = L'S';
        settings.rightDrive.letter = L'S';
        wcscpy(settings.leftPath, c.left);
        wcscpy(settings.rightPath, c.right);
        // Of the whole drive, its top level only.
        if (!c.left[0] || !c.right[0])
            wcscpy(settings.includeFolder, L"<");
        ExpectScansAgree(settings);
    }
}

TEST(ScanDrive, FolderLinksAreNeitherFollowedNorListed) {
    // S:\links (made with the test drives) holds "inner\loop", a link to its own parent, and
    // "elsewhere", a link out of the tree. Following them would scan for ever, and a sync would
    // then reach files outside the compared folder.
    const DWORD loop = GetFileAttributesW(L"S:\\links\\inner\\loop");
    // INVALID_FILE_ATTRIBUTES has all bits set, so for a missing link the test of the reparse bit
    // alone would succeed.
    ASSERT_TRUE(loop != INVALID_FILE_ATTRIBUTES && (loop & FILE_ATTRIBUTE_REPARSE_POINT))
        << "S:\\links with its folder links is missing: run the tests with tools/run-tests";
    DiffEngine engine;
    engine.settings.leftDrive.letter = L'S';
    wcscpy(engine.settings.leftPath, L"links");
    engine.settings.rightDrive.letter = L'0';
    engine.settings.rightPath[0] = 0;
    engine.PrepareComparison();
    UnstoppableJob job;
    // The two are "inner" and the one file in it; neither link is counted. The right side is not
    // listed at all, as its flag is false.
    EXPECT_EQ(engine.ScanFolder(engine.root, 0, true, false, job), 2);
    ASSERT_EQ(engine.root.folders.size(), 1u);
    // Taking the first element is allowed because the assertion above ends the test unless there
    // is exactly one folder.
    const DiffRecord& inner = engine.root.folders.begin()->second;
    EXPECT_STREQ(engine.root.folders.begin()->first.name, L"inner");
    EXPECT_TRUE(inner.folders.empty());
    EXPECT_EQ(inner.files.size(), 1u);
    EXPECT_FALSE(inner.Has(DiffFlag::EMPTY_FOLDER));
}
