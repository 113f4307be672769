// The sync history read and written as a stream, on real files: a history many times the size of
// the buffers it goes through, with a folder whose entries span all of them, comes out of the file
// writer byte for byte as the one built in memory, checks as good from its file, and its cursors
// find entries far apart; damage anywhere in it refuses it whole.
#include "engine/SyncHistory.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

const std::wstring KEY = L"left\nfolder\nC:\\A\nright\nfolder\nC:\\B";
const int64_t T = 1500000000;
constexpr int FILES = 3000;
constexpr int FOLDERS = 8;

std::wstring FileName(int i) {
    wchar_t name[80];
    swprintf(name, 80, L"photo %06d taken on a long summer evening by the lake.jpg", i);
    return name;
}

std::wstring FolderName(int i) {
    return L"F" + std::to_wstring(i);
}

void Files(HistoryWriter& w) {
    for (int i = 0; i < FILES; ++i)
        w.File(FileName(i).c_str(), uint64_t(i), uint64_t(i) + 1, T + i, T - i);
}

// A file at the top, then one folder holding everything else: its length is known only at the
// very end, long after its start went to the file.
void Fill(HistoryWriter& w) {
    w.File(L"a", 1, 1, T, T);
    w.BeginFolder(L"Big");
    Files(w);
    for (int f = 0; f < FOLDERS; ++f) {
        w.BeginFolder(FolderName(f).c_str());
        Files(w);
        w.EndFolder();
    }
    w.EndFolder();
}

std::string InMemory() {
    HistoryWriter writer(KEY);
    Fill(writer);
    return writer.Finish();
}

bool WriteStreamed(const std::wstring& path) {
    Sys::UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    HistoryWriter writer(KEY, file.get());
    Fill(writer);
    DWORD error = 0;
    return writer.FinishFile(error) && error == 0;
}

HistoryCheck CheckFile(const std::wstring& path, HistoryCursor& top) {
    std::shared_ptr<HistorySource> source;
    std::wstring why;
    if (!OpenHistoryFile(path, source, why))
        return HistoryCheck::DAMAGED;
    return CheckHistory(source, KEY, top);
}

TEST(HistoryStream, TheFileWriterWritesWhatTheMemoryWriterBuilds) {
    TempDir dir;
    const std::wstring path = dir / L"h.pvh";
    ASSERT_TRUE(WriteStreamed(path));
    const std::string expected = InMemory();
    ASSERT_GT(expected.size(), 3u << 20); // three times the buffers
    EXPECT_TRUE(ReadBytes(path) == expected);

    const std::wstring copy = dir / L"copy\\h.pvh";
    ASSERT_TRUE(dir.MakeFolder(L"copy"));
    std::wstring why;
    ASSERT_TRUE(CopyHistoryFile(path, copy, why)) << std::string(why.begin(), why.end());
    EXPECT_TRUE(ReadBytes(copy) == expected);
}

TEST(HistoryStream, CursorsReadTheFileFrontToBackAndFindEntriesFarApart) {
    TempDir dir;
    const std::wstring path = dir / L"h.pvh";
    ASSERT_TRUE(WriteStreamed(path));
    HistoryCursor top;
    ASSERT_EQ(HistoryCheck::GOOD, CheckFile(path, top));
    const HistoryItem* a = top.Find(false, L"a");
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(uint64_t(1), a->sizeLeft);
    ASSERT_NE(nullptr, top.Find(true, L"Big"));
    HistoryCursor big = top.Inside();
    const HistoryItem* last = big.Find(false, FileName(FILES - 1).c_str());
    ASSERT_NE(nullptr, last);
    EXPECT_EQ(uint64_t(FILES), last->sizeRight);
    // Folders skipped whole, then one near the end, and an entry in its middle.
    ASSERT_NE(nullptr, big.Find(true, FolderName(FOLDERS - 1).c_str()));
    HistoryCursor inner = big.Inside();
    EXPECT_EQ(nullptr, inner.Find(false, L"photo 000000 is not there"));
    const HistoryItem* middle = inner.Find(false, FileName(FILES / 2).c_str());
    ASSERT_NE(nullptr, middle);
    EXPECT_EQ(T - FILES / 2, middle->timeRight);

    // While it is open for a comparison nothing else writes it.
    Sys::UniqueFile writer(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    EXPECT_FALSE(writer);
}

TEST(HistoryStream, DamageAnywhereRefusesTheWholeFile) {
    struct Damage {
        const char* name;
        void (*apply)(std::string& bytes);
    };
    const Damage damages[] = {
        {"a byte flipped near the end", [](std::string& b) { b[b.size() - 100] ^= 0x01; }},
        {"a byte flipped in the middle", [](std::string& b) { b[b.size() / 2] ^= 0x40; }},
        {"cut short", [](std::string& b) { b.resize(b.size() - 1); }},
        {"cut to a piece", [](std::string& b) { b.resize(3u << 20); }},
    };
    TempDir dir;
    const std::wstring path = dir / L"h.pvh";
    for (const Damage& damage : damages) {
        std::string bytes = InMemory();
        damage.apply(bytes);
        ASSERT_TRUE(WriteBytes(path, bytes));
        HistoryCursor top;
        EXPECT_EQ(HistoryCheck::DAMAGED, CheckFile(path, top)) << damage.name;
        EXPECT_FALSE(HistoryFileIsGood(path, KEY)) << damage.name;
    }
}

} // namespace
