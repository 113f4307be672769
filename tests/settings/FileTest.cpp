/*
 * Checks Sys::File against a real file in a temporary directory: who owns the handle, what the
 * four interfaces read and write, and how failures are reported. Files are opened without sharing,
 * so a second open succeeds only once the first handle is closed; Unheld uses this to see from
 * outside whether a File still holds its handle.
 */
#include "settings/File.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {
HANDLE Open(const std::wstring& path, DWORD access, DWORD creation) {
    return CreateFileW(path.c_str(), access, 0, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// True when nobody holds the file open any more (it can be opened without sharing).
bool Unheld(const std::wstring& path) {
    HANDLE h = Open(path, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(h);
    return true;
}

class FileTest : public ::testing::Test {
protected:
    // path is built from dir, so dir must be declared first.
    TempDir dir;
    std::wstring path = dir / L"channel.bin";
};
} // namespace

TEST_F(FileTest, ClosesItsHandleAndPassesOwnershipOnMove) {
    {
        Sys::File file(Open(path, GENERIC_WRITE, CREATE_NEW));
        ASSERT_TRUE(file.IsOpen());
        EXPECT_FALSE(Unheld(path));
        Sys::File moved(std::move(file));
        // The source has given up its handle, yet the file is still held: the move transferred the
        // handle and did not close it.
        EXPECT_FALSE(file.IsOpen());
        EXPECT_TRUE(moved.IsOpen());
        EXPECT_FALSE(Unheld(path));
        Sys::File assigned;
        assigned = std::move(moved);
        EXPECT_FALSE(Unheld(path));
    }
    // The block has ended and its File objects are gone, so the one handle must be closed by now.
    EXPECT_TRUE(Unheld(path));

    Sys::File none;
    EXPECT_FALSE(none.IsOpen());
    char byte = 0;
    // Without a handle the result is -1; 0 would mean the end of the file.
    EXPECT_EQ(-1, none.Read(&byte, 1));
    EXPECT_EQ(-1, none.Write(&byte, 1));
}

TEST_F(FileTest, EachInterfaceReadsAndWritesTheSameFile) {
    Sys::File file(Open(path, GENERIC_READ | GENERIC_WRITE, CREATE_NEW));
    Sys::IStorer& storer = file;
    Sys::IChannel& channel = file;
    Sys::ITextWriterA& narrow = file;
    Sys::ITextWriterW& wide = file;
    EXPECT_EQ(3, storer.Write("abc", 3));
    EXPECT_EQ(2, channel.Write("de", 2));
    EXPECT_TRUE(narrow.WriteText("fg"));
    EXPECT_TRUE(narrow.WriteText(""));
    EXPECT_TRUE(wide.WriteText(L"h\u00e9"));
    EXPECT_TRUE(wide.WriteText(L""));
    // The position is behind the last byte written, so nothing remains until it is moved back.
    EXPECT_EQ(0, file.Remaining());

    SetFilePointer(file.Handle(), 0, nullptr, FILE_BEGIN);
    // 3 + 2 + 2 bytes of narrow text and 4 for two wide characters make 11; the empty texts add
    // none.
    EXPECT_EQ(11, file.Remaining());
    char head[4] = {};
    EXPECT_EQ(4, storer.Read(head, 4));
    char rest[16] = {};
    EXPECT_EQ(7, channel.Read(rest, sizeof rest)); // fewer than asked: the end of the file
    EXPECT_EQ(0, channel.Read(rest, sizeof rest));
    file.Close();
    EXPECT_EQ(std::string("abcdefgh\0\xe9\0", 11), dir.ReadFile(L"channel.bin"));
}

TEST_F(FileTest, FailedWritesAreReported) {
    ASSERT_TRUE(dir.WriteFile(L"channel.bin", "x"));
    // The handle has read access alone, so Windows refuses the writes below.
    Sys::File file(Open(path, GENERIC_READ, OPEN_EXISTING));
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(-1, file.Write("a", 1));
    EXPECT_EQ(-1, static_cast<Sys::IChannel&>(file).Write("a", 1));
    EXPECT_FALSE(file.WriteText("a"));
    EXPECT_FALSE(file.WriteText(L"a"));
    // Nothing to write is not a failure.
    EXPECT_TRUE(file.WriteText(""));
    EXPECT_TRUE(file.WriteText(L""));
}

TEST_F(FileTest, ReadBoolTakesOneByteAnyNonZeroBeingTrue) {
    // The zero byte is built with a count, since a plain "\0" literal would give an empty string
    // and repeat the last case.
    struct {
        std::string content;
        bool read;
        bool value;
    } table[] = {
        {std::string(1, '\0'), true, false},
        {"\x01", true, true},
        {"\x80", true, true},
        {"\xff", true, true},
        {"", false, true}, // value untouched
    };
    for (const auto& t : table) {
        ASSERT_TRUE(dir.WriteFile(L"channel.bin", t.content));
        Sys::File file(Open(path, GENERIC_READ, OPEN_EXISTING));
        // Starting from true shows both effects: a zero byte must change it to false, and an empty
        // file must leave it alone.
        bool value = true;
        EXPECT_EQ(t.read, file.ReadBool(value)) << t.content.size();
        EXPECT_EQ(t.value, value) << int(t.content.empty() ? -1 : (unsigned char)t.content[0]);
    }
}
