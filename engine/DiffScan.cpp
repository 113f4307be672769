#include "engine/DiffEngine.h"

#include "base/Strings.h"
#include "engine/Extension.h"
#include "fs/CopyJournal.h"
#include "fs/FilePrimitives.h"
#include "engine/SideLister.h"
#include "fs/LinkKind.h"

#include <cwchar>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

namespace {

bool IsAny(const wchar_t* pattern, bool allowStarDotStar) {
    return pattern[0] == 0 || wcscmp(pattern, L"*") == 0 ||
           (allowStarDotStar && wcscmp(pattern, L"*.*") == 0);
}

void SplitInto(const std::wstring& text, NameSet& set) {
    std::set<std::wstring> items;
    SplitHashSet(text.c_str(), items);
    set.clear();
    set.insert(items.begin(), items.end());
}

bool InSet(const NameSet& set, const wchar_t* text) {
    return !set.empty() && set.find(std::wstring_view(text)) != set.end();
}

// Creations and deletions go through the long-path prefix, with which the system takes a path
// as it is: a "/" would be part of a name and a doubled "\" an empty name, so they failed while
// the scan, which the system normalises, still found the folder. So "/" becomes "\", a run of
// separators one (but the leading "\\" of a share), and none closes the path, since every path is
// built as root, "\" and more.
void NormaliseSeparators(wchar_t* path) {
    size_t out = 0;
    for (size_t in = 0; path[in]; ++in) {
        const wchar_t c = path[in] == L'/' ? L'\\' : path[in];
        const bool shareStart = out == 1 && in == 1;
        if (c == L'\\' && out > 0 && path[out - 1] == L'\\' && !shareStart)
            continue;
        path[out++] = c;
    }
    while (out > 0 && path[out - 1] == L'\\')
        --out;
    path[out] = 0;
}

// "D:\\...", "D:" (a drive's root as the side keeps it) or "\\\\server\\share".
bool IsFullRoot(const wchar_t* root) {
    if (root[0] == L'\\' && root[1] == L'\\')
        return true;
    return root[0] && root[1] == L':' && (root[2] == 0 || root[2] == L'\\');
}

// A name the system takes for another when it opens it by a plain path ("twin." and "twin " are
// opened as "twin").
bool EndsInDotOrSpace(const wchar_t* name) {
    const size_t length = wcslen(name);
    return length > 0 && (name[length - 1] == L'.' || name[length - 1] == L' ');
}

std::wstring InFolder(const std::wstring& folderPath, const wchar_t* name) {
    return folderPath.empty() ? std::wstring(name) : folderPath + L'\\' + name;
}

} // namespace

const wchar_t* const LINK_NOT_FOLLOWED = L"folder link, not followed";
const wchar_t* const LINK_LOOP = L"link loop, leads back into a folder that holds it";
const wchar_t* const LINK_DANGLING = L"dangling link, leads nowhere";
const wchar_t* const NAMES_DIFFER_IN_CASE = L"two names differ only in case";
const wchar_t* const NAME_ENDS_IN_DOT_OR_SPACE = L"name ends in a dot or a space";

const wchar_t* NameProblemReason(const DiffNode& node) {
    if (!node.second.Has(DiffFlag::NAME_PROBLEM))
        return nullptr;
    if (node.second.Has(DiffFlag::NAME_IS_LINK))
        return LINK_NOT_FOLLOWED;
    // The node keeps the first name a side listed: one ending so is the reason, else its twin is.
    return EndsInDotOrSpace(node.first.name) ? NAME_ENDS_IN_DOT_OR_SPACE : NAMES_DIFFER_IN_CASE;
}

const wchar_t* DiffEngine::LinkReason(bool left, const std::wstring& folderPath, const wchar_t* name) const {
    const std::wstring root = left ? leftRoot : rightRoot;
    // Every folder from the side's root down to the one that holds the link.
    std::vector<std::wstring> holders{root.size() == 2 && root[1] == L':' ? root + L'\\' : root};
    for (size_t start = 0; start < folderPath.size();) {
        size_t end = folderPath.find(L'\\', start);
        if (end == std::wstring::npos)
            end = folderPath.size();
        holders.push_back(root + L'\\' + folderPath.substr(0, end));
        start = end + 1;
    }
    const std::wstring link = (folderPath.empty() ? root : root + L'\\' + folderPath) + L'\\' + name;
    switch (KindOfLink(link, holders)) {
    case LinkKind::ELSEWHERE:
        return LINK_NOT_FOLLOWED;
    case LinkKind::LOOP:
        return LINK_LOOP;
    case LinkKind::DANGLING:
        return LINK_DANGLING;
    }
    return LINK_NOT_FOLLOWED;
}

void BuildRootPath(wchar_t letter, const wchar_t* pathText, wchar_t (&rootPath)[ROOT_PATH_SIZE]) {
    size_t length = 0;
    auto append = [&](const wchar_t* text) {
        for (; *text && length < ROOT_PATH_SIZE - 1; ++text)
            rootPath[length++] = *text;
    };
    if (letter == FOLDER_LETTER) {
        append(pathText);
    } else {
        const wchar_t drive[] = {letter, L':', 0};
        append(drive);
        if (pathText[0]) {
            append(L"\\");
            append(pathText);
        }
    }
    rootPath[length] = 0;
    NormaliseSeparators(rootPath);
    // A relative folder side ("data", "..\\mirror", "\\Photos", "D:data") counts from the current
    // folder: made full here, once, so that the history's key, the scan and every file operation
    // (which take the long-path form) see the one folder it names.
    if (rootPath[0] && !IsFullRoot(rootPath)) {
        wchar_t full[ROOT_PATH_SIZE];
        const DWORD made = GetFullPathNameW(rootPath, ROOT_PATH_SIZE, full, nullptr);
        if (made > 0 && made < ROOT_PATH_SIZE) {
            wcscpy(rootPath, full);
            NormaliseSeparators(rootPath);
        }
    }
}

bool WildcardMatch(const wchar_t* pattern, const wchar_t* name) {
    const wchar_t* p = pattern;
    const wchar_t* n = name;
    const wchar_t* afterStar = nullptr; // pattern just after the latest "*"
    const wchar_t* restart = nullptr;   // name position where that attempt began
    while (*n) {
        if (*p == L'*') {
            if (p[1] == 0)
                return true;
            afterStar = ++p;
            restart = n;
            continue;
        }
        if ((*p == L'?' && *n != L'.') || (*p != L'?' && *p == *n)) {
            ++p;
            ++n;
            continue;
        }
        if (!afterStar)
            return false;
        p = afterStar;
        n = ++restart;
    }
    return *p == 0 || (p[0] == L'*' && p[1] == 0);
}

wchar_t FoldListLower(wchar_t c) {
    if ((c >= 0x41 && c <= 0x5A) || (c >= 0xC0 && c <= 0xD6) || (c >= 0xD9 && c <= 0xDD) ||
        (c >= 0x391 && c <= 0x3AB) || (c >= 0x410 && c <= 0x42F))
        return wchar_t(c + 0x20);
    if (c >= 0x400 && c <= 0x40F)
        return wchar_t(c + 0x50);
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x200 && c <= 0x21B) || (c >= 0x460 && c <= 0x481) ||
        (c >= 0x48A && c <= 0x4BF) || (c >= 0x4C1 && c <= 0x51D))
        return (c & 1) ? c : wchar_t(c + 1);
    switch (c) {
    case 0x386:
        return 0x3AC;
    case 0x388:
        return 0x3AD;
    case 0x389:
        return 0x3AE;
    case 0x38A:
        return 0x3AF;
    case 0x38C:
        return 0x3CC;
    case 0x38E:
        return 0x3CD;
    case 0x38F:
        return 0x3CE;
    default:
        return c;
    }
}

std::wstring FoldListLower(const std::wstring& text) {
    std::wstring folded = text;
    for (wchar_t& c : folded)
        c = FoldListLower(c);
    return folded;
}

void DiffEngine::PrepareComparison() {
    BuildRootPath(settings.leftDrive.letter, settings.leftPath, leftRoot);
    BuildRootPath(settings.rightDrive.letter, settings.rightPath, rightRoot);
    FindNestedRoots();
    history.Prepare(settings.leftDrive.letter, leftRoot, settings.rightDrive.letter, rightRoot);
    PrepareTimeSteps();
    SplitInto(settings.excludeFile, excludeFileSet);
    SplitInto(settings.excludeExtension, excludeExtensionSet);
    SplitInto(settings.excludeMainFolder, excludeMainFolderSet);
    SplitInto(settings.excludeFolder, excludeFolderSet);
    includeFileRestrictive = !IsAny(settings.includeFile, true);
    includeMainFolderRestrictive = !IsAny(settings.includeMainFolder, false);
    includeFolderRestrictive = !IsAny(settings.includeFolder, false);
    ClearTree();
}

void DiffEngine::ListedSides(bool& scanLeft, bool& scanRight) const {
    scanLeft = scanLeft && HasRoot(true);
    // Both sides one folder: what the left shows is also the right.
    scanRight = scanRight && HasRoot(false) && !sameFolder;
}

void DiffEngine::AskForListings(const DiffRecord& folder, bool itsSubFolders) {
    if (!sideListers[0])
        return;
    std::vector<SideLister::Request> requests[2];
    auto add = [&](const DiffRecord& listed, bool left, bool right) {
        ListedSides(left, right);
        if (left)
            requests[0].push_back({&listed, SidePattern(listed, true)});
        if (right)
            requests[1].push_back({&listed, SidePattern(listed, false)});
    };
    if (!itsSubFolders)
        add(folder, true, true);
    else
        for (const DiffNode& entry : folder.folders)
            if (EntersFolder(entry.second))
                add(entry.second, entry.second.Has(DiffFlag::ON_LEFT), entry.second.Has(DiffFlag::ON_RIGHT));
    for (int side = 0; side < 2; ++side)
        if (!requests[side].empty())
            sideListers[side]->Ask(requests[side]);
}

bool DiffEngine::EntersFolder(const DiffRecord& sub) {
    // A folder whose name cannot be acted on is not entered: its content would be read under
    // another name.
    return sub.Has(DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT) && !sub.Has(DiffFlag::NAME_PROBLEM);
}

int32_t DiffEngine::ScanFolder(DiffRecord& folder, int32_t level, bool scanLeft, bool scanRight,
                               IJobControl& job) {
    if (!job.KeepRunning())
        return 0;
    bool nothingSeen = true;
    ListedSides(scanLeft, scanRight);
    const size_t firstSkipped = skippedEntries.size();
    for (bool left : {true, false}) {
        if (!(left ? scanLeft : scanRight))
            continue;
        // The workers' listing once it is there; without workers, listed here.
        std::unique_ptr<FolderListing> taken;
        if (sideListers[0]) {
            taken = sideListers[left ? 0 : 1]->Take(&folder);
            if (!taken)
                return 0;
        } else {
            scanListing.Read(SidePattern(folder, left));
        }
        ScanSide(folder, level, left, taken ? *taken : scanListing, nothingSeen);
    }
    if (nothingSeen)
        folder.flags |= DiffFlag::EMPTY_FOLDER;
    LeaveLinkedNamesAlone(folder, firstSkipped);
    AskForListings(folder, true);

    int32_t count = 0;
    for (auto& entry : folder.folders) {
        DiffRecord& sub = entry.second;
        if (EntersFolder(sub))
            count += ScanFolder(sub, level + 1, sub.Has(DiffFlag::ON_LEFT), sub.Has(DiffFlag::ON_RIGHT), job);
    }
    return count + int32_t(folder.files.size() + folder.folders.size());
}

void DiffEngine::LeaveLinkedNamesAlone(DiffRecord& folder, size_t firstSkipped) {
    for (size_t index = firstSkipped; index < skippedEntries.size(); ++index) {
        const ScanNotice& link = skippedEntries[index];
        const size_t slash = link.path.rfind(L'\\');
        const wchar_t* name = link.path.c_str() + (slash == std::wstring::npos ? 0 : slash + 1);
        for (DiffTree* map : {&folder.folders, &folder.files}) {
            const auto found = map->find(name);
            if (found == map->end())
                continue;
            DiffRecord& node = found->second;
            node.flags |= DiffFlag::NAME_PROBLEM | DiffFlag::NAME_IS_LINK |
                          (node.IsFolder() ? DiffFlag::HOLDS_UNLISTED : 0);
            unsyncableNames.push_back(link);
        }
    }
}

int32_t DiffEngine::ScanTree(IJobControl& job) {
    // A worker per side lists the folders ahead of the merge, for this scan only, each through its
    // own listing helper where it can; without them the sides are listed one after the other, to
    // the same result.
    SideLister left(job, listingHelper, listedBeforeHelper), right(job, listingHelper, listedBeforeHelper);
    if (left.Running() && right.Running()) {
        sideListers[0] = &left;
        sideListers[1] = &right;
    }
    helperListed = 0;
    struct Done {
        DiffEngine& engine;
        ~Done() {
            if (engine.sideListers[0])
                engine.helperListed =
                    engine.sideListers[0]->HelperListed() + engine.sideListers[1]->HelperListed();
            engine.sideListers[0] = engine.sideListers[1] = nullptr;
            engine.scanListing.Release();
        }
    } done{*this};
    AskForListings(root, false);
    return ScanFolder(root, 0, true, true, job);
}

std::wstring DiffEngine::SidePattern(const DiffRecord& folder, bool left) const {
    std::wstring pattern = left ? leftRoot : rightRoot;
    if (folder.folderIndex >= 0)
        pattern += L'\\' + folderPaths[size_t(folder.folderIndex)];
    return pattern + L"\\*";
}

void DiffEngine::MarkUnread(DiffRecord& folder, bool left, const std::wstring& folderPath, uint32_t error) {
    // Its parents keep it, as they keep a folder holding what the tree does not list.
    folder.flags |= (left ? DiffFlag::UNREAD_LEFT : DiffFlag::UNREAD_RIGHT) | DiffFlag::HOLDS_UNLISTED;
    unreadFolders.push_back({left, folderPath, error});
}

// One side's listing of one folder as ScanSide merges it.
struct DiffEngine::SideFolderScan {
    SideFolderScan(DiffRecord& folder, int32_t level, bool left, std::wstring folderPath, bool& nothingSeen)
        : folder(folder), level(level), left(left), folderPath(std::move(folderPath)),
          nothingSeen(nothingSeen) {}

    DiffRecord& folder;
    int32_t level;
    bool left;
    // A copy: appending to folderPaths may move its strings.
    std::wstring folderPath;
    bool& nothingSeen;
    // Temporary files of copies cut short, removed once the folder is listed.
    std::vector<std::wstring> leftovers;
    // The extension of the file last let in, for the filters.
    wchar_t ext[EXTENSION_LENGTH + 1] = {};
};

void DiffEngine::ScanSide(DiffRecord& folder, int32_t level, bool left, const FolderListing& listing,
                          bool& nothingSeen) {
    const bool isRoot = folder.folderIndex < 0;
    SideFolderScan scan{folder, level, left,
                        isRoot ? std::wstring() : folderPaths[size_t(folder.folderIndex)], nothingSeen};
    if (listing.Unlisted()) {
        // A root that is not there was the starter's to refuse or to make; any other folder
        // that cannot be listed is unknown, not empty.
        const DWORD error = listing.Failure();
        const bool missingRoot = isRoot && (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND);
        if (error != 0 && !missingRoot) {
            MarkUnread(folder, left, scan.folderPath, error);
            nothingSeen = false;
        }
        return;
    }
    for (size_t index = 0; index < listing.Count(); ++index) {
        const FolderListing::Entry& entry = listing.At(index);
        const wchar_t* name = listing.NameOf(entry);
        if (JoinsTree(scan, entry, name))
            MergeEntry(scan, entry, name);
    }
    if (listing.Failure() != 0) {
        MarkUnread(folder, left, scan.folderPath, listing.Failure());
        nothingSeen = false;
    }
    RemoveLeftovers(scan);
}

bool DiffEngine::JoinsTree(SideFolderScan& scan, const FolderListing::Entry& entry, const wchar_t* name) {
    const bool mainLevel = scan.level == 0;
    // A reparse point: a junction or a symbolic link.
    const bool isLink = (entry.attrib & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    DiffRecord& folder = scan.folder;
    // The side's kept versions are no entry of the comparison, whatever the filters say.
    if (mainLevel && IsVersionsFolderName(name)) {
        scan.nothingSeen = false;
        return false;
    }
    if (entry.attrib & FILE_ATTRIBUTE_DIRECTORY) {
        if (name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0)))
            return false;
        scan.nothingSeen = false;
        // A folder link (junction or symbolic link) is left out: following it can loop for
        // ever, and a sync through it would change files outside the compared folder.
        if (isLink) {
            skippedEntries.push_back(
                {scan.left, InFolder(scan.folderPath, name), LinkReason(scan.left, scan.folderPath, name)});
            folder.flags |= DiffFlag::HOLDS_UNLISTED;
            return false;
        }
        const NameSet& excludeFolders = mainLevel ? excludeMainFolderSet : excludeFolderSet;
        const bool folderRestrictive = mainLevel ? includeMainFolderRestrictive : includeFolderRestrictive;
        const wchar_t* folderPattern = mainLevel ? settings.includeMainFolder : settings.includeFolder;
        if (IsNestedRoot(scan.folderPath, name)) {
            folder.flags |= DiffFlag::HOLDS_UNLISTED;
            return false;
        }
        if (InSet(excludeFolders, name) || (folderRestrictive && !WildcardMatch(folderPattern, name))) {
            folder.flags |= DiffFlag::HOLDS_UNLISTED;
            foldersFilteredOut = true;
            return false;
        }
        return true;
    }
    // Named like a copy's temporary file with a token the journal lists.
    const uint64_t token = journalTokens.empty() ? 0 : CopyTemporaryToken(name);
    const auto journalled = token != 0 ? journalTokens.find(token) : journalTokens.end();
    if (journalled != journalTokens.end()) {
        // A temporary file that the journal shows the program made is no file of the user's:
        // never shown, copied or counted. One whose copy was cut short (its program ended)
        // is removed once the folder is listed; one of a copy still running stays, and so does
        // its folder.
        if (journalled->second)
            scan.leftovers.push_back(name);
        else
            folder.flags |= DiffFlag::HOLDS_UNLISTED;
        return false;
    }
    scan.nothingSeen = false;
    ExtensionOf(name, scan.ext);
    if (InSet(excludeExtensionSet, scan.ext) || InSet(excludeFileSet, name) ||
        (includeFileRestrictive && !WildcardMatch(settings.includeFile, name))) {
        folder.flags |= DiffFlag::HOLDS_UNLISTED;
        return false;
    }
    // A file link whose target is gone cannot be read or copied.
    if (isLink && LinkReason(scan.left, scan.folderPath, name) == LINK_DANGLING) {
        skippedEntries.push_back({scan.left, InFolder(scan.folderPath, name), LINK_DANGLING});
        folder.flags |= DiffFlag::HOLDS_UNLISTED;
        return false;
    }
    return true;
}

void DiffEngine::MergeEntry(SideFolderScan& scan, const FolderListing::Entry& entry, const wchar_t* name) {
    const bool isFolder = (entry.attrib & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const uint16_t side = scan.left ? DiffFlag::ON_LEFT : DiffFlag::ON_RIGHT;
    const uint64_t size = isFolder ? 0 : entry.size;
    DiffRecord& folder = scan.folder;
    // Names that a plain path would not reach exactly: never acted on, and their folder stays.
    const wchar_t* nameProblem = EndsInDotOrSpace(name) ? NAME_ENDS_IN_DOT_OR_SPACE : nullptr;

    DiffTree& map = isFolder ? folder.folders : folder.files;
    auto found = map.lower_bound(name);
    if (found != map.end() && DiffNameKey::Compare(name, found->first.name) == 0) {
        // A second name on the same side that differs only in case (a case-sensitive folder,
        // a share served from another system) would merge with the first one in the tree: the
        // entry is neither of them, so neither is acted on.
        if (found->second.Has(side)) {
            found->second.flags |= DiffFlag::NAME_PROBLEM | (isFolder ? DiffFlag::HOLDS_UNLISTED : 0);
            unsyncableNames.push_back({scan.left, InFolder(scan.folderPath, name), NAMES_DIFFER_IN_CASE});
            folder.flags |= DiffFlag::HOLDS_UNLISTED;
            return;
        }
        // The other side lists it under another case: the left's stays the key.
        if (!scan.left && std::wcscmp(name, found->first.name) != 0) {
            found->second.flags |= DiffFlag::NAME_CASE_DIFFERS;
            rightNames[&found->second] = name;
        }
    } else {
        found = AddNode(scan, map, found, name, isFolder);
    }
    DiffRecord& node = found->second;
    node.flags |= side;
    if (nameProblem) {
        node.flags |= DiffFlag::NAME_PROBLEM | (isFolder ? DiffFlag::HOLDS_UNLISTED : 0);
        unsyncableNames.push_back({scan.left, InFolder(scan.folderPath, name), nameProblem});
        folder.flags |= DiffFlag::HOLDS_UNLISTED;
    }
    (scan.left ? node.timeLeft : node.timeRight) = entry.time_write;
    (scan.left ? node.sizeLeft : node.sizeRight) = size;
    if (sameFolder)
        node.TakeOtherSide(false);
    if (size > largestSize)
        largestSize = size;
}

DiffTree::iterator DiffEngine::AddNode(SideFolderScan& scan, DiffTree& map, DiffTree::iterator hint,
                                       const wchar_t* name, bool isFolder) {
    if (nodeLimit > 0 && nodesMade >= nodeLimit)
        throw std::bad_alloc();
    const auto added = map.emplace_hint(hint, DiffNameKey(name), DiffRecord());
    ++nodesMade;
    const wchar_t* keyName = added->first.name;
    DiffRecord& node = added->second;
    node.depth = scan.level + 1;
    if (isFolder) {
        node.flags = DiffFlag::IS_FOLDER;
        node.state = DiffState::FOLDER_NONE;
        folderPaths.push_back(scan.folder.folderIndex < 0 ? std::wstring(keyName)
                                                          : scan.folderPath + L'\\' + keyName);
        node.folderIndex = int32_t(folderPaths.size() - 1);
    } else {
        node.state = DiffState::FILE_UNRESOLVED;
        node.folderIndex = scan.folder.folderIndex;
    }
    return added;
}

void DiffEngine::RemoveLeftovers(SideFolderScan& scan) {
    const bool isRoot = scan.folder.folderIndex < 0;
    for (const std::wstring& name : scan.leftovers) {
        const std::wstring path =
            (scan.left ? leftRoot : rightRoot) + (isRoot ? L"" : L"\\" + scan.folderPath) + L"\\" + name;
        if (DeleteOneFile(path.c_str()))
            removedLeftovers.push_back({scan.left, InFolder(scan.folderPath, name.c_str()), nullptr});
        else
            scan.folder.flags |= DiffFlag::HOLDS_UNLISTED;
    }
}
