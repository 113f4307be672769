// Reset, save and load of the engine's settings, with real files.
#include "engine/DiffEngine.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace {
// Each test gets a fresh engine and folder. Fill gives every value checked after a reset or load a
// start that differs from the expected one, so no check passes merely because nothing happened.
class DiffEngineSettingsTest : public ::testing::Test {
protected:
    TempDir dir;
    DiffEngine engine;

    // A setup that differs from the defaults, a tree with something in it, and a file path.
    void Fill() {
        engine.settings.compareContent = true;
        wcscpy(engine.settings.leftPath, L"Photos");
        engine.settings.leftDrive.letter = L'P';
        wcscpy(engine.settings.leftDrive.volumeLabel, L"BACKUP");
        engine.settings.leftDrive.serialNumber = 0x1234;
        engine.settings.excludeFolder = L"bin";
        // Indexing with the key creates the entry, so the tree and folderPaths get content without
        // a comparison.
        DiffRecord& folder = engine.root.folders[DiffNameKey(L"Docs")];
        folder.flags = DiffFlag::ON_LEFT | DiffFlag::IS_FOLDER;
        engine.folderPaths.push_back(L"Docs");
        wcscpy(engine.leftRoot, L"P:\\Photos");
        wcscpy(engine.rightRoot, L"C:\\Users");
        wcscpy(engine.filePath, L"C:\\old.pvn");
        engine.saved = false;
    }
};
} // namespace

TEST_F(DiffEngineSettingsTest, ResetClearsSettingsTreeRootsAndFile) {
    Fill();
    engine.ResetSettings();
    EXPECT_TRUE(engine.settings.IsDefault());
    EXPECT_TRUE(engine.root.folders.empty());
    EXPECT_TRUE(engine.folderPaths.empty());
    EXPECT_STREQ(L"", engine.leftRoot);
    EXPECT_STREQ(L"", engine.rightRoot);
    EXPECT_STREQ(L"", engine.filePath);
    EXPECT_TRUE(engine.saved);
}

TEST_F(DiffEngineSettingsTest, SaveAndLoadCarryTheSetup) {
    Fill();
    const std::wstring path = dir / L"engine.pvn";
    // An empty text means success; a failure is returned as the message to show.
    ASSERT_EQ(L"", engine.Save(path.c_str()));
    // Saving is the window's business as far as filePath and the saved flag go.
    EXPECT_STREQ(L"C:\\old.pvn", engine.filePath);
    EXPECT_FALSE(engine.saved);

    // A second engine still holds its defaults, so the values checked below can only have come
    // from the file.
    DiffEngine other;
    // The argument is the engine's own buffer, which is empty after the load: Load must be done
    // with the path before it clears filePath.
    wcscpy(other.filePath, path.c_str()); // loading the current file again
    ASSERT_EQ(L"", other.Load(other.filePath));
    EXPECT_TRUE(other.settings.compareContent);
    EXPECT_STREQ(L"Photos", other.settings.leftPath);
    EXPECT_EQ(L'P', other.settings.leftDrive.letter);
    EXPECT_STREQ(L"BACKUP", other.settings.leftDrive.volumeLabel);
    EXPECT_EQ(L"bin", other.settings.excludeFolder);
    EXPECT_STREQ(L"", other.filePath);
    EXPECT_TRUE(other.saved);
}

TEST_F(DiffEngineSettingsTest, AFailedLoadLeavesTheDefaultsAndAnEmptyTree) {
    Fill();
    // The length is given because the text holds zero bytes; without it the string would end after
    // its first byte.
    ASSERT_TRUE(dir.WriteFile(L"v2.pvn", std::string("\x02\0\0\0\x01", 5)));
    EXPECT_EQ(L"The file is from a different version of Pair Vane", engine.Load((dir / L"v2.pvn").c_str()));
    EXPECT_TRUE(engine.settings.IsDefault());
    EXPECT_TRUE(engine.root.folders.empty());
    EXPECT_STREQ(L"", engine.filePath);

    // The failed load above already emptied the engine, so it is filled again to give the next one
    // something to clear.
    Fill();
    EXPECT_EQ(L"The file couldn't be read", engine.Load((dir / L"none.pvn").c_str()));
    EXPECT_TRUE(engine.settings.IsDefault());
    // A null path gives the same message as a file that isn't there.
    EXPECT_EQ(L"The file couldn't be read", engine.Load(nullptr));
    EXPECT_EQ(L"Unable to write file", engine.Save((dir / L"no folder\\x.pvn").c_str()));
}
