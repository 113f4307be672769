#pragma once
// Everything the comparison control owns apart from its window: the tree with its lists, the
// settings, the drive list and the operations that scan and compare. It runs and
// is tested without a window, and runs a job's body on the thread that calls it: the job object
// (DiffJob) runs its jobs on its worker, and the comparison control hears of them through the
// job's report.
//
// Files: DiffEngine.cpp (tree, aggregate marking, paths), DiffScan.cpp (roots, filters, scan),
// DiffCompare.cpp (comparison walk). ResetSettings, Save and Load have their bodies in
// DiffEngineSettings.cpp; a job's body, the sync and the single-item operations live in
// their own files and declare themselves in the block at the end of the class.
#include "engine/DiffTree.h"
#include "engine/FolderListing.h"
#include "engine/JobControl.h"
#include "engine/MovePlans.h"
#include "engine/PairHistory.h"
#include "engine/SyncRecord.h"
#include "engine/SideSpace.h"
#include "engine/SyncCounts.h"
#include "fs/DriveInfo.h"
#include "fs/FilePrimitives.h"
#include "fs/FileStamp.h"
#include "fs/KeptVersions.h"
#include "settings/Settings.h"
#include "settings/UserPreferences.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// An entry the scan saw that the sync leaves alone, and why.
class SideLister;

struct ScanNotice {
    bool left;             // the side it is on
    std::wstring path;     // relative to the roots, with the name as the folder lists it
    const wchar_t* reason; // one of the texts below
};
extern const wchar_t* const LINK_NOT_FOLLOWED;
extern const wchar_t* const LINK_LOOP;
extern const wchar_t* const LINK_DANGLING;
extern const wchar_t* const NAMES_DIFFER_IN_CASE;
extern const wchar_t* const NAME_ENDS_IN_DOT_OR_SPACE;

// A folder the scan could not list on a side, with the system's error code that said why.
struct UnreadFolder {
    bool left;
    std::wstring path; // relative to the roots; empty for the root itself
    uint32_t error;
};

// A set of names, extensions or folders from a "#" list, searched with a plain name.
using NameSet = std::set<std::wstring, std::less<>>;

// Room for a root path, terminator included.
constexpr int ROOT_PATH_SIZE = 1024;

enum class JobMode : int32_t {
    COMPARE = 0,
    SYNC = 1,
};

// How a planned move ended: made, not made (reported or left for later), or a folder's rename
// that became the creation of its new folder, which the caller then makes.
enum class MoveOutcome { MOVED, NOT_MOVED, FOLDER_TO_CREATE };

class DiffEngine {
public:
    DiffEngine() = default;
    ~DiffEngine() = default;
    DiffEngine(const DiffEngine&) = delete;
    DiffEngine& operator=(const DiffEngine&) = delete;

    // --- The tree ---------------------------------------------------------------------------
    DiffRecord root;                       // its maps hold the entries directly under the roots
    std::vector<std::wstring> folderPaths; // relative path of every folder, in scan order
    int32_t itemTotal = 0;
    int32_t itemDone = 0;
    uint64_t largestSize = 0; // of any file the scan found; the view measures its size field by it
    wchar_t leftRoot[ROOT_PATH_SIZE] = {};
    wchar_t rightRoot[ROOT_PATH_SIZE] = {};
    // The tokens of the copy journal (fs/CopyJournal.h) when the comparison started, each with
    // whether its program has ended; a file named with one of them is never part of the tree. The
    // scan removes those of ended programs and lists them here, and the comparison tells of them.
    std::map<uint64_t, bool> journalTokens;
    std::vector<ScanNotice> removedLeftovers;
    // The token of the temporary files of the copies now running (0: none listed), listed at the
    // sync's first copy.
    uint64_t copyToken = 0;
    bool copiesListed = false;
    // Links the scan did not follow (never in the tree), and entries of the tree that carry
    // DiffFlag::NAME_PROBLEM, in scan order; emptied with the tree.
    std::vector<ScanNotice> skippedEntries;
    std::vector<ScanNotice> unsyncableNames;
    // The folders that carry DiffFlag::UNREAD_LEFT or DiffFlag::UNREAD_RIGHT, in scan order; emptied with the
    // tree.
    std::vector<UnreadFolder> unreadFolders;
    // The filters left a folder out of the scan (its content unseen); cleared with the tree.
    bool foldersFilteredOut = false;
    // One root is the other or lies inside it (a backup folder inside its source), found by
    // PrepareComparison as the file system compares names. The same folder is scanned once and
    // equals itself. An inner root is left out of the tree on both sides, as if excluded, so that
    // it is never compared with itself, and no folder holding it is deleted as a tree.
    bool sameFolder = false;
    std::wstring nestedPath;   // the inner root relative to the outer one; empty when none
    bool nestedInLeft = false; // the left root is the outer one

    // --- Settings and state set by the window -------------------------------------------------
    Settings settings;
    std::vector<DriveInfo> drives;
    SyncDirection syncDirection = SyncDirection::BOTH_EQUAL;
    // Seconds by which two last-write times may differ and still count as the same time on every
    // pair of sides (pvsync --fat-times); 0 compares them exactly where no side keeps 2-second
    // steps (the time steps below).
    int64_t timeTolerance = 0;
    // Last-write times exactly one hour apart (a change of daylight-saving time) count as the
    // same on every pair (the user's preference, pvsync --dst-hour); on a pair with a side that
    // keeps 2-second times they always do.
    bool ignoreHour = false;
    // The listing helper's file in the program's folder, which lists each side in a process of its
    // own during ScanTree; null lists both in this process. A helper that fails changes nothing
    // of the result.
    const wchar_t* listingHelper = L"pvlist.exe";
    // The folders a side lists in this process before its helpers start: a small tree is listed
    // before a helper process would have started.
    size_t listedBeforeHelper = 32;
    // The folders the last ScanTree had listed by the listing helper, of both sides.
    size_t helperListed = 0;
    // Serial numbers of the volumes known to keep last-write times in 2-second steps (the user's
    // preferences); a sync that finds another adds it, and the starter keeps the list
    // (KeepLearnedTimeSteps).
    std::vector<uint32_t> twoSecondVolumes;
    // What a sync or a command deletes or replaces on a side is moved into that side's
    // "PairVane Versions\<stamp>" folder (set from the user's preferences by the window and
    // pvsync); dated folders older than versionDays are removed at the start of a sync.
    bool keepVersions = true;
    int32_t versionDays = DEFAULT_VERSION_DAYS;
    wchar_t filePath[260] = {}; // the current settings file; empty when there is none
    bool saved = true;          // the settings equal what was last saved or loaded

    // --- Working form of the filters, built by PrepareComparison ------------------------------
    // Looked up by the scan for every entry, without making a string of its name each time.
    NameSet excludeFileSet;
    NameSet excludeExtensionSet;
    NameSet excludeMainFolderSet;
    NameSet excludeFolderSet;
    bool includeFileRestrictive = false;
    bool includeMainFolderRestrictive = false;
    bool includeFolderRestrictive = false;

    // The last job, or the last layout of rows, ran out of memory: the tree was cleared to give
    // it back, and the window says "Not enough memory". Cleared when a job starts.
    bool outOfMemory = false;
    // More nodes than this (0: no limit) is a tree the process cannot hold: the scan fails as it
    // does when an allocation fails. For tests, which cannot fill the address space.
    int32_t nodeLimit = 0;
    int32_t nodesMade = 0; // by the scan since the tree was cleared
    // --- Tree operations (DiffEngine.cpp) ----------------------------------------------------
    // Resets the root and empties folderPaths, its room given back too, and lets go of a history
    // file still open for the tree's matching. Rows laid out from the tree must be emptied before.
    void ClearTree();
    // Aggregate marking of the whole tree (MarkAggregates on the root, its own marks cleared
    // first): the end of every job, and the start of every layout of rows.
    void MarkTree();
    // Sets or clears DiffFlag::EXCLUDED on every node below the folder (not on the folder itself).
    static void SetExcludedBelow(DiffRecord& folder, bool excluded);

    // Path of an entry on one side: root, "\" folder path unless folderIndex is -1, "\" name for
    // a file. For a folder node its own path.
    std::wstring EntryPath(const DiffNode& node, bool left) const;
    // Root path, and "\" with the folder's relative path unless folderIndex is -1.
    std::wstring FolderPath(int32_t folderIndex, bool left) const;
    // Path of an entry relative to the roots, as EntryPath without the root and its "\".
    std::wstring RelativePath(const DiffNode& node) const;
    // The user's reason for a failed action on a side with the system's error: the system's text,
    // unless a file named as the versions folder stands where kept versions go.
    std::wstring FailureReason(bool left, uint32_t error) const;

    // --- Scan (DiffScan.cpp) -------------------------------------------------------------------
    // At comparison start: both root paths, the four "#" sets, the three restrictive switches;
    // clears the tree.
    void PrepareComparison();
    // Merges both sides of one folder (and everything below) into the tree; the number of nodes
    // it put there. Level 0 is the roots.
    int32_t ScanFolder(DiffRecord& folder, int32_t level, bool scanLeft, bool scanRight, IJobControl& job);
    // The whole scan from the roots, the folders listed by workers ahead of the merge
    // (engine/SideLister.h); the same tree and results as ScanFolder on the root, which lists
    // the sides one after the other.
    int32_t ScanTree(IJobControl& job);

    // --- Comparison (DiffCompare.cpp) ----------------------------------------------------------
    // Gives every node below the folder its state for syncDirection and compareContent; with a
    // history cursor over the folder's entries (SyncDirection::BOTH_EQUAL only), the history decides as well.
    void CompareFolder(DiffRecord& folder, IJobControl& job);
    void CompareFolder(DiffRecord& folder, IJobControl& job, HistoryCursor earlier);
    // The comparison job proper: scan from the root, itemTotal and itemDone set, then the walk
    // when there is something to compare and no stop was asked.
    void ScanAndCompare(IJobControl& job);

    // --- Moves and renames (MovePairing.cpp, SyncMoves.cpp) -------------------------------------
    // What the last comparison paired; emptied with the tree.
    MovePlans moves;
    // Off, a comparison plans copies and deletions only, never moves (the benchmark's baseline).
    bool pairMoves = true;
    // The right's name of each node whose names differ in case only (DiffFlag::NAME_CASE_DIFFERS); the key
    // holds the left's. Emptied with the tree.
    std::unordered_map<const DiffRecord*, std::wstring> rightNames;
    // The entry's name as the side lists it.
    const wchar_t* SideName(const DiffNode& node, bool left) const;
    // For a node whose names differ in case only and that is otherwise equal: in the one-way
    // directions the target takes the source's case, both ways (with the history that knew the
    // entry, was) the side whose name changed since the last sync gives its case to the other.
    void PlanCaseRename(DiffNode& node, const HistoryItem* was);
    // Called by the comparison for each file whose state is decided: notes it when it can be one
    // end of a move.
    void NoteMoveCandidate(DiffNode& file);
    // Called by the comparison for each folder whose state is decided: notes a folder to create or
    // delete that holds no file, which can be the one end of an empty folder's rename.
    void NoteEmptyFolder(DiffNode& folder);
    // After the walk: a planned copy to a side and a planned deletion on that side of files the
    // comparison method counts as equal, each the only such match of the other, become one move on
    // that side; then a folder whose every entry is so moved from one folder the direction deletes
    // becomes one rename of that folder. Costs nothing beyond a hash of the candidates (by content,
    // one reading of each paired file).
    void PairMoves(IJobControl& job);
    // The node at a path relative to the roots, and the map that holds it; null when it is gone.
    DiffNode* FindEntry(const std::wstring& relativePath, bool folder, DiffTree** map = nullptr);
    // The one place where a sync moves a file or renames a folder on a side, paths relative to
    // the roots: on the same volume only, never over an entry that is there.
    SystemResult MoveOnSide(const std::wstring& from, const std::wstring& to, bool left);
    // A planned move carried out, its ends checked against what the comparison saw first; the
    // tree is updated (the new place equal, the old one gone) on success, else left as planned
    // and the failure reported.
    // A file's move (state FILE_MOVE_TO_*) or a folder's rename (FOLDER_RENAME_*).
    MoveOutcome SyncMove(DiffNode& target, IJobControl& job);
    // A move that the side refused as crossing volumes (a folder of the side on another file
    // system): a folder's rename becomes the creation of its new folder, which the caller makes
    // as any other (MoveOutcome::FOLDER_TO_CREATE), whose files' own moves then fall back in turn,
    // and its old folder's deletion once it is empty; a file's move is kept for
    // CopyForCrossVolumeMoves.
    MoveOutcome MoveAcrossVolumes(DiffNode& target, DiffNode& source, bool left);
    // After the file walk: each file move kept so is made as the copy to its new place and, once
    // that is done, the deletion of its old place, each checked as a planned one; the job hears how
    // many moves were made so on each side.
    void CopyForCrossVolumeMoves(IJobControl& job);
    // A name given the other side's case on one side; the node's key and its folder path follow.
    bool SyncCaseRename(DiffNode& node, const MovePlan& plan, IJobControl& job);
    // After a copy of a file whose names differ in case only: both sides carry the source's name.
    void TakeSourceName(DiffNode& file, bool fromLeft);

    // --- Sync history (PairHistory.h) -----------------------------------------------------------
    // The history of the pair being compared: PrepareComparison prepares it, the comparison reads,
    // matches and rewrites it, and so does the sync.
    PairHistory history;

    // --- Time steps of the two sides (TimeSteps.cpp) ---------------------------------------------
    // Per side (0 left, 1 right): its volume's serial number (0: unknown), and whether the side
    // keeps last-write times in 2-second steps: by its volume's file system (FAT, exFAT), by the
    // remembered volumes, or found by a copy onto it.
    uint32_t sideSerial[2] = {};
    bool twoSecondSide[2] = {};
    // Files the last comparison took as unchanged or equal though their times were an hour apart.
    int32_t hourIgnored = 0;
    // Reads both sides' volumes; called by PrepareComparison.
    void PrepareTimeSteps();
    // The seconds two times of this pair of sides may differ by and still be the same time.
    int64_t TimeStep() const;
    // The one test of "the same last-write time" for this pair of sides: equal within the pair's
    // step. The comparison, the sync history and the pairing of moved files all ask it.
    bool SameTime(int64_t a, int64_t b) const;
    // Exactly one hour apart, within the pair's step.
    bool HourApart(int64_t a, int64_t b) const;
    // This pair takes times an hour apart as the same time (ignoreHour or a 2-second side).
    bool IgnoresHour() const;
    // A copy onto a side gave it the time wanted and the side holds held: a different time within
    // 2 seconds means the side keeps 2-second steps, for this tree and from now on.
    void LearnTimeStep(bool left, int64_t wanted, int64_t held);
    // The line above the tree and pvsync's note on the times: a side with 2-second steps, the
    // files an hour apart; empty when there is nothing to say.
    std::wstring TimeNotice() const;
    // ignoreHour and twoSecondVolumes from the preferences, and back: true when a sync learned a
    // volume that the preferences did not hold yet.
    void TakeTimePreferences(const UserPreferences& preferences);
    bool KeepLearnedTimeSteps(UserPreferences& preferences) const;

    // --- Settings file (DiffEngineSettings.cpp) --------------------------------------------------
    // Defaults, tree and root paths cleared, filePath emptied, saved set. No cursor: a window
    // shows its wait cursor around the call.
    void ResetSettings();
    // Empty text on success, else the message to show.
    std::wstring Save(const wchar_t* path);
    std::wstring Load(const wchar_t* path);

    // --- Jobs, sync and single-item operations (DiffJob.cpp, SyncWalks.cpp, SingleItem.cpp) -----
    // One job's body on the calling thread: a comparison (scan, then the walk; PrepareComparison
    // first) or a sync of the compared plan. A tree too big for the process is given back
    // (outOfMemory); the job always ends with the tree marked (MarkTree). DiffJob runs it on its
    // worker; the starter empties any rows it laid out from the tree before, and lays them out
    // again once the job has been waited for.
    void RunJob(JobMode mode, IJobControl& job);

    // The sync job: itemTotal from CountSyncItems, then folder creations, file deletions and
    // copies, folder deletions over the whole tree, each walk only while the job may run. A failed
    // action leaves its node in its planned state.
    void SyncTree(IJobControl& job);
    // The three walks, each from a folder downwards. Below a folder whose creation failed nothing
    // is tried on that side (blockedLeft, blockedRight): each entry is reported once, for that
    // reason, instead of failing again on the missing path.
    void CreateFolders(DiffRecord& folder, IJobControl& job);
    void ProcessFiles(DiffRecord& folder, IJobControl& job, bool blockedLeft = false,
                      bool blockedRight = false);
    void DeleteFolders(DiffRecord& folder, IJobControl& job);
    // Reports the folders to create on that side below one that could not be made.
    void ReportUnmadeFolders(DiffRecord& folder, bool left, IJobControl& job);
    // A name that is a file on one side and a folder on the other, one to take the other's
    // place: the folder made once the file is deleted, with what it holds, and the file copied
    // once the folder is deleted.
    bool CreateOneFolder(DiffNode& node, bool toLeft, IJobControl& job);
    void CreateFolderInPlaceOfFile(DiffRecord& folder, const DiffNode& deleted, bool fromLeft,
                                   IJobControl& job);
    void CopyFileInPlaceOfFolder(DiffRecord& folder, const DiffNode& deleted, bool fromLeft,
                                 IJobControl& job);
    // The sync's three steps that remove or replace what is on a side, each the one place where
    // that is done (SyncSteps.cpp). Each first makes sure that the entry is still what the
    // comparison saw, then acts; a failure or a skip ("changed since the comparison") is reported
    // to the job and the node is left to the caller unchanged. True when the step was done.
    // A file's deletion, when its size and last-write time are still those of the comparison.
    bool SyncDeleteFile(const DiffNode& node, bool left, IJobControl& job);
    // A copy to the other side: the source and a destination that was there must be as the
    // comparison saw them, and no file may have appeared where none was.
    // Done, held is the last-write time the destination holds.
    bool SyncCopyFile(const DiffNode& node, bool toLeft, IJobControl& job, int64_t& held);
    // A folder's removal after its listed content went: only an empty folder is removed, so
    // whatever appeared in it since the comparison stays, and the folder with it.
    bool SyncDeleteFolder(const DiffNode& node, bool left, IJobControl& job);
    // A folder on one side only that the direction would delete but that stays for what it holds
    // beyond the tree (DiffFlag::HOLDS_UNLISTED); left tells the side.
    bool KeptForUnlisted(const DiffRecord& folder, bool& left) const;

    // Single-item operations on the window's thread; the caller rebuilds the rows after each.
    // An action tried that failed (a folder on the way, the copy, the deletion) is told to
    // failures, when given, with its node, path and system error.
    // Copy a file node of the tree to the other side, creating the missing folders on its path
    // first. Nothing happens (false) for a folder or a file absent on the source side. An entry of the other
    // kind in the way on the target side (ReplacedByCopy) goes first, into kept versions, as in the sync;
    // when it cannot, nothing is copied. That entry: the folder of the file's name, or a file where a folder
    // on the file's path is to be made; null when there is none (the window asks before a copy replaces it).
    DiffNode* ReplacedByCopy(DiffNode& node, bool toLeft);
    bool CopyFileToLeft(DiffNode& node, IJobControl* failures = nullptr);
    bool CopyFileToRight(DiffNode& node, IJobControl* failures = nullptr);
    // Delete a folder tree (by its own folderIndex) or a file (by its folder's index, -1 for the
    // root, and its exact name) on one side, and erase its node; false when nothing was deleted.
    bool DeleteFolderOnSide(int32_t folderIndex, bool left, IJobControl* failures = nullptr);
    bool DeleteFileOnSide(int32_t folderIndex, bool left, const wchar_t* name,
                          IJobControl* failures = nullptr);
    // Kept versions (KeptVersions.cpp). A new dated folder name for each side, taken by the sync
    // at its start and by each single-item command; the folder itself is made only when something
    // is kept.
    void StartKeptVersions();
    // Removes the dated folders older than versionDays that PairVane made from both sides'
    // versions folders; the job hears of the expired ones left in place.
    void PruneKeptVersions(IJobControl& job);
    // The reason a keep on the side was refused when it is no system error (a versions folder
    // that is a link); null otherwise.
    const wchar_t* KeepRefusal(bool left) const;
    // The one way a sync or a command deletes a file or a folder tree, or copies over a file, on
    // a side: with keepVersions the old entry is moved into the side's dated folder (a refused
    // move fails the action and leaves the entry), else deleted or overwritten.
    SystemResult RemoveFileForSync(const std::wstring& path, bool left);
    SystemResult RemoveFolderForSync(const std::wstring& path, bool left);
    // keepGoing is asked between the blocks of a large file (a sync that may be stopped).
    // Done, heldTime (when given) is the last-write time the destination holds; a side found to
    // keep 2-second steps is learned (LearnTimeStep).
    CopyOutcome CopyForSync(const std::wstring& source, const std::wstring& destination, bool toLeft,
                            const CopyCheck& check, const KeepGoing& keepGoing = {},
                            int64_t* heldTime = nullptr);
    // The room the planned sync needs on the side against its free space (SpaceCheck.cpp).
    SideSpace SpaceFor(bool left) const;
    // Removes the side's dated folders PairVane made, oldest first, until at least bytes are
    // freed (a folder that holds a side stays); the bytes freed.
    uint64_t RemoveOldestKeptVersions(bool left, uint64_t bytes);
    // The other side's root, which no dated folder of this side is removed with.
    std::vector<std::wstring> GuardedRoots(bool left) const;
    // The dated folder that the last sync or command kept files in on a side; empty when it kept
    // none there (the folder may still hold the run's record).
    std::wstring KeptVersionsFolder(bool left) const {
        const VersionKeeper& keeper = keepers[left ? 0 : 1];
        return keeper.KeptAny() ? keeper.DatedFolder() : std::wstring();
    }
    // The record of a sync, for its undo (SyncRecording.cpp). Begun at the sync's start; each
    // change the sync makes is added to its side's record; at the end, before the history is
    // updated, each side's record goes into its dated folder with a copy of the history as it was
    // before the run, and a note of the run beside the history.
    void BeginRunRecord();
    void RecordChange(bool left, const RunEntry& entry);
    void EndRunRecord(IJobControl& job);
    // Sets sameFolder and nestedPath from the two root paths (NestedRoots.cpp).
    void FindNestedRoots();
    // The folder node holds the other side's root on this side: it must not go as a tree.
    bool HoldsOtherRoot(const DiffRecord& folder, bool left) const;
    // The entry named so in the folder of this relative path ("" the roots) is the inner root.
    bool IsNestedRoot(const std::wstring& folderPath, const wchar_t* name) const;
    // Reads the copy journal into journalTokens; the tokens of ended programs that copied between
    // these two sides (CopyLeftovers.cpp).
    std::vector<uint64_t> LoadCopyJournal();
    // A folder node whose own path is known: never act on a root in place of a lost folder path.
    bool HasOwnPath(const DiffRecord& folder) const {
        return folder.folderIndex >= 0 && size_t(folder.folderIndex) < folderPaths.size();
    }
    // The side has a root path. A folder side left without a path has none: its paths would start
    // with "\\", the root of whatever drive is current, so it is neither read nor written.
    bool HasRoot(bool left) const { return (left ? leftRoot : rightRoot)[0] != 0; }

private:
    // The new places of the file moves kept by MoveAcrossVolumes, for this sync only.
    std::vector<DiffNode*> crossVolumeMoves;
    // nestedPath split into the relative path of the folder that holds the inner root ("" for
    // the outer root itself) and the inner root's own name.
    std::wstring nestedParent;
    std::wstring nestedName;
    VersionKeeper keepers[2]; // left, right
    bool recording = false;   // a sync is running: its changes are recorded
    RunRecord runRecords[2];  // left, right
    // What a side's kept versions took when a copy first failed for a full disk in this job.
    uint64_t KeptBytes(bool left) const;
    mutable uint64_t keptBytes[2] = {0, 0};
    mutable bool keptBytesKnown[2] = {false, false};
    VersionKeeper& KeeperOf(bool left);
    // The path relative to the side's root, empty when the path is not below it.
    std::wstring RelativeToRoot(const std::wstring& path, bool left) const;
    // Tells the job of a sync action on one side that was not done: failed with the system's
    // error, or skipped for the reason given.
    void ReportError(const DiffNode& node, bool left, IJobControl& job, uint32_t error) const;
    void ReportFailure(const DiffNode& node, bool left, IJobControl& job, const wchar_t* reason) const;
    // Merges one side's listing of the folder into the tree.
    void ScanSide(DiffRecord& folder, int32_t level, bool left, const FolderListing& listing,
                  bool& nothingSeen);
    // Its parts: whether a listed entry joins the tree (one left out marks its folder as holding
    // what the tree does not list), its merge into the node of its name, the node made when the
    // tree has none yet, and the removal of the temporary files of copies cut short.
    struct SideFolderScan;
    bool JoinsTree(SideFolderScan& scan, const FolderListing::Entry& entry, const wchar_t* name);
    void MergeEntry(SideFolderScan& scan, const FolderListing::Entry& entry, const wchar_t* name);
    DiffTree::iterator AddNode(SideFolderScan& scan, DiffTree& map, DiffTree::iterator hint,
                               const wchar_t* name, bool isFolder);
    void RemoveLeftovers(SideFolderScan& scan);
    // "root\folder\*" of the folder on one side.
    std::wstring SidePattern(const DiffRecord& folder, bool left) const;
    // What the scan lists with: the job's own listing without workers, and each side's worker
    // while ScanTree runs.
    FolderListing scanListing;
    SideLister* sideListers[2] = {nullptr, nullptr}; // left, right
    // The sides the scan lists of a folder, of those it was asked to.
    void ListedSides(bool& scanLeft, bool& scanRight) const;
    // The scan enters the sub-folder.
    static bool EntersFolder(const DiffRecord& sub);
    // Asks the workers for the folder's listings, or for those of the sub-folders the scan enters.
    void AskForListings(const DiffRecord& folder, bool itsSubFolders);
    // Marks the folder as not listed on the side, for the error the listing ended with.
    void MarkUnread(DiffRecord& folder, bool left, const std::wstring& folderPath, uint32_t error);
    // A name that a side holds as a link the scan did not follow (the skipped entries from
    // firstSkipped on, the folder's own) is left alone on the other side too: creating, copying
    // or moving into it would write wherever the link leads, outside the side.
    void LeaveLinkedNamesAlone(DiffRecord& folder, size_t firstSkipped);
    // The reason for a link in the folder of this relative path that the scan does not follow.
    const wchar_t* LinkReason(bool left, const std::wstring& folderPath, const wchar_t* name) const;
    // The pairs of one side's moves (new place, old place) looked at folder by folder.
    void PairFolders(const std::vector<std::pair<DiffNode*, DiffNode*>>& pairs, bool side);
    // An empty folder (or a tree of them) deleted on a side and one of the same shape made there,
    // each the only one of its shape, become one rename.
    void PairEmptyFolders(bool side);
};

// Building the working form and the scan's matching (DiffScan.cpp).
// Root path of a side: the path itself for the folder letter, "E:" for a drive with no path,
// "C:\Users" for one with a path. Separators are normalised: "/" is "\", a doubled "\" one (the
// leading "\\" of a share stays), none at the end ("D:/Backup/" gives "D:\Backup", "D:\" "D:").
// A relative folder path is made full from the current folder.
void BuildRootPath(wchar_t letter, const wchar_t* pathText, wchar_t (&rootPath)[ROOT_PATH_SIZE]);
// Case-sensitive wildcard match: "?" is any character but ".", "*" any run.
bool WildcardMatch(const wchar_t* pattern, const wchar_t* name);
// Folds one code unit to lower case for the extension list of the Include/Exclude dialog.
wchar_t FoldListLower(wchar_t c);
std::wstring FoldListLower(const std::wstring& text);
// Why an entry with DiffFlag::NAME_PROBLEM cannot be acted on (one of the texts above); null for another.
const wchar_t* NameProblemReason(const DiffNode& node);
// The note of the sync on a folder that stays for what it holds beyond the tree.
std::wstring KeptFolderNote(bool left, const std::wstring& relativePath);
// What the comparison saw of a file on one side: absent, or its size and last-write time.
FileStamp SeenStamp(const DiffRecord& file, bool left);
// The file at a path now against what the comparison saw: the same, changed (edited, replaced by
// a folder, gone, added), or unknown (it cannot be read), with the system's error then.
enum class StampCheck { SAME, CHANGED, UNKNOWN };
struct StampCheckResult {
    StampCheck check;
    uint32_t error; // of the reading, when UNKNOWN
};
StampCheckResult CheckStamp(const std::wstring& path, const FileStamp& seen);
// Aggregate marking of one folder's subtree (run on the root by MarkTree).
void MarkAggregates(DiffRecord& folder);
