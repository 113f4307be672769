/*
 * Checks that the owning handle types release what they hold exactly once, through moves, resets
 * and a release to the caller. The file tests open real files with no sharing, so trying to open a
 * file again tells whether it is still held, and a counter in the traits tells how often a handle
 * was closed. The counter is shared by these tests and set to zero before each. The pen test has
 * no counter and asks GDI whether the object still exists.
 */
#include "base/GdiHandles.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// Share mode 0 makes any second open fail while the handle lives, which is what Unheld relies on.
HANDLE OpenUnshared(const std::wstring& path, DWORD creation) {
    return CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, creation,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// True when nobody holds the file open any more: it opens again with no sharing.
bool Unheld(const std::wstring& path) {
    // Any failure to open counts as held, a missing file too, so the file has to exist already.
    HANDLE h = OpenUnshared(path, OPEN_EXISTING);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(h);
    return true;
}

// Real file handles, with each release counted, to see that no path releases twice.
int closes = 0;
// Hides the base Close with one that counts and takes the rest from the file traits. Close is
// static, so the count has to live outside the handle.
struct CountedFileTraits : Sys::FileHandleTraits {
    static void Close(Type handle) noexcept {
        ++closes;
        CloseHandle(handle);
    }
};
using CountedFile = Sys::UniqueHandle<CountedFileTraits>;

class UniqueHandleTest : public ::testing::Test {
protected:
    void SetUp() override { closes = 0; }
    TempDir dir;
    // Built from dir, which therefore has to be declared first.
    std::wstring first = dir / L"first.bin";
    std::wstring second = dir / L"second.bin";
};

} // namespace

TEST_F(UniqueHandleTest, ReleasesTheFileOnceWhenItGoes) {
    {
        CountedFile file(OpenUnshared(first, CREATE_NEW));
        ASSERT_TRUE(file.is_valid());
        EXPECT_TRUE(static_cast<bool>(file));
        EXPECT_FALSE(Unheld(first));
        file.reset(file.get()); // the handle it holds already: kept, not released
        EXPECT_EQ(closes, 0);
        EXPECT_FALSE(Unheld(first));
    }
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(Unheld(first));
}

TEST_F(UniqueHandleTest, MoveTransfersOwnership) {
    {
        CountedFile file(OpenUnshared(first, CREATE_NEW));
        ASSERT_TRUE(file);
        const HANDLE raw = file.get();
        CountedFile moved(std::move(file));
        EXPECT_FALSE(file.is_valid());
        // A moved-from file handle holds the empty value, so its destructor closes nothing.
        EXPECT_EQ(file.get(), INVALID_HANDLE_VALUE);
        EXPECT_EQ(moved.get(), raw);
        CountedFile assigned;
        assigned = std::move(moved);
        EXPECT_FALSE(moved);
        EXPECT_EQ(assigned.get(), raw);
        EXPECT_EQ(closes, 0);
        EXPECT_FALSE(Unheld(first));

        // Assigning over a held handle releases the one held before.
        CountedFile other(OpenUnshared(second, CREATE_NEW));
        ASSERT_TRUE(other);
        other = std::move(assigned);
        EXPECT_EQ(closes, 1);
        EXPECT_TRUE(Unheld(second));
        EXPECT_FALSE(Unheld(first));
    }
    // Two closes in all: the second file when it was assigned over, and the first at the end of
    // the block.
    EXPECT_EQ(closes, 2);
    EXPECT_TRUE(Unheld(first));
}

TEST_F(UniqueHandleTest, ResetClosesTheOldOneAndReleaseGivesItUp) {
    CountedFile file(OpenUnshared(first, CREATE_NEW));
    ASSERT_TRUE(file);
    // The new file is opened before reset runs, so both are open for a moment, and then the old
    // one is closed.
    file.reset(OpenUnshared(second, CREATE_NEW));
    ASSERT_TRUE(file);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(Unheld(first));
    EXPECT_FALSE(Unheld(second));

    const HANDLE given = file.release();
    EXPECT_FALSE(file);
    file.reset();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(Unheld(second)); // still open: it is the caller's now
    CloseHandle(given);
    EXPECT_TRUE(Unheld(second));

    // Empty values are never released: neither INVALID_HANDLE_VALUE nor null.
    file.reset(INVALID_HANDLE_VALUE);
    file.reset(nullptr);
    EXPECT_FALSE(file);
    file.reset();
    EXPECT_EQ(closes, 1);
}

TEST(UniqueHandle, DeletesARealGdiObject) {
    HPEN first = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HPEN second = CreatePen(PS_SOLID, 2, RGB(4, 5, 6));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    {
        Sys::UniquePen pen(first);
        EXPECT_EQ(GetObjectType(first), DWORD(OBJ_PEN));
        pen.reset(second);
        // GetObjectType gives 0 for a handle that is no longer an object, which shows that reset
        // deleted the first pen.
        EXPECT_EQ(GetObjectType(first), 0u);
        EXPECT_EQ(GetObjectType(second), DWORD(OBJ_PEN));
        Sys::UniquePen moved(std::move(pen));
        // The empty value of a pen is null, unlike that of a file handle.
        EXPECT_EQ(pen.get(), nullptr);
        EXPECT_EQ(GetObjectType(second), DWORD(OBJ_PEN));
    }
    EXPECT_EQ(GetObjectType(second), 0u);
}
