#pragma once
// The scan of a comparison lists the two sides at the same time; listed one after the other they
// must give the same tree node for node, and the same notices. These check that on the engine's
// own sides and settings.
#include "engine/DiffEngine.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

inline void ExpectSameRecord(const DiffRecord& a, const DiffRecord& b, const std::wstring& path) {
    SCOPED_TRACE(testing::Message() << "at " << testing::PrintToString(path));
    EXPECT_EQ(a.flags, b.flags);
    EXPECT_EQ(a.state, b.state);
    EXPECT_EQ(a.icon, b.icon);
    EXPECT_EQ(a.depth, b.depth);
    EXPECT_EQ(a.folderIndex, b.folderIndex);
    EXPECT_EQ(a.sizeLeft, b.sizeLeft);
    EXPECT_EQ(a.sizeRight, b.sizeRight);
    EXPECT_EQ(a.timeLeft, b.timeLeft);
    EXPECT_EQ(a.timeRight, b.timeRight);
    for (bool files : {true, false}) {
        const DiffTree& mapA = files ? a.files : a.folders;
        const DiffTree& mapB = files ? b.files : b.folders;
        ASSERT_EQ(mapA.size(), mapB.size()) << (files ? "files" : "folders");
        for (auto itA = mapA.begin(), itB = mapB.begin(); itA != mapA.end(); ++itA, ++itB) {
            const std::wstring name = itA->first.name;
            ASSERT_EQ(name, std::wstring(itB->first.name)) << "in " << testing::PrintToString(path);
            ExpectSameRecord(itA->second, itB->second, path + L"\\" + name);
        }
    }
}

inline std::wstring NoticeText(const ScanNotice& notice) {
    return std::wstring(notice.left ? L"L " : L"R ") + notice.path + L": " + notice.reason;
}

// Scans the engine's sides again, one after the other, in an engine of the same settings, and
// expects the tree, its folder paths, counts and notices of the scan that the engine holds.
inline void ExpectSequentialScanAgrees(const DiffEngine& scanned, int32_t count) {
    DiffEngine sequential;
    sequential.settings = scanned.settings;
    sequential.PrepareComparison();
    UnstoppableJob job;
    EXPECT_EQ(sequential.ScanFolder(sequential.root, 0, true, true, job), count);
    ExpectSameRecord(scanned.root, sequential.root, L"");
    EXPECT_EQ(scanned.folderPaths, sequential.folderPaths);
    EXPECT_EQ(scanned.largestSize, sequential.largestSize);
    for (auto list : {&DiffEngine::skippedEntries, &DiffEngine::unsyncableNames}) {
        std::vector<std::wstring> a, b;
        for (const ScanNotice& notice : scanned.*list)
            a.push_back(NoticeText(notice));
        for (const ScanNotice& notice : sequential.*list)
            b.push_back(NoticeText(notice));
        EXPECT_EQ(a, b);
    }
    ASSERT_EQ(scanned.unreadFolders.size(), sequential.unreadFolders.size());
    for (size_t i = 0; i < scanned.unreadFolders.size(); ++i) {
        EXPECT_EQ(scanned.unreadFolders[i].left, sequential.unreadFolders[i].left);
        EXPECT_EQ(scanned.unreadFolders[i].path, sequential.unreadFolders[i].path);
        EXPECT_EQ(scanned.unreadFolders[i].error, sequential.unreadFolders[i].error);
    }
}

// Scans the sides of these settings with both sides at once, by the listing helpers and by
// threads of this process, and one after the other, and expects the same.
inline void ExpectScansAgree(const Settings& settings) {
    for (const wchar_t* helper : {L"pvlist.exe", static_cast<const wchar_t*>(nullptr)}) {
        SCOPED_TRACE(helper ? "listed by the helpers" : "listed by threads");
        DiffEngine together;
        together.settings = settings;
        together.listingHelper = helper;
        together.listedBeforeHelper = 0;
        together.PrepareComparison();
        UnstoppableJob job;
        const int32_t count = together.ScanTree(job);
        ExpectSequentialScanAgrees(together, count);
    }
}
