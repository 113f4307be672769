#include "fs/FilePrimitives.h"

#include "fs/CopyJournal.h"
#include "fs/FindFiles.h"
#include "fs/KeptBlocks.h"
#include "fs/WholeFile.h"
#include "base/UniqueHandle.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <cwchar>
#include <memory>
#include <new>

namespace {

constexpr DWORD BLOCK_SIZE = 65536;
// A comparison reads a large pair in larger blocks: each read is a trip into the system, and over
// a large file those trips cost as much as comparing the bytes. Still small enough that a stop
// between blocks is heard at once on a slow drive.
constexpr DWORD LARGE_BLOCK_SIZE = 4 * BLOCK_SIZE;

// Through the long form: a path of the tree can pass the classic length limit.
HANDLE OpenForReading(const wchar_t* path) {
    return CreateFileW(LongPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool ClearAttributes(const std::wstring& longPath) {
    return SetFileAttributesW(longPath.c_str(), FILE_ATTRIBUTE_NORMAL) != 0;
}

// The system's own form of a path (\??\C:\... or \??\UNC\server\...), made full as any other
// call would make it; empty for a path that has no such form.
std::wstring SystemPath(const wchar_t* path) {
    std::wstring full(MAX_PATH, L'\0');
    DWORD length = GetFullPathNameW(path, DWORD(full.size()), &full[0], nullptr);
    if (length >= full.size()) {
        full.resize(length);
        length = GetFullPathNameW(path, DWORD(full.size()), &full[0], nullptr);
    }
    if (length == 0 || length >= full.size())
        return std::wstring();
    full.resize(length);
    // A full path is a drive's, a share's or already the long form; a device's has none.
    if (full.compare(0, 4, L"\\\\.\\") == 0)
        return std::wstring();
    std::wstring system = LongPath(full.c_str());
    system[1] = L'?'; // "\\?\" becomes "\??\"
    return system;
}

// Puts an open file, opened with delete access, in the place of the target, replacing it when
// asked to.
bool RenameOpenFile(HANDLE file, const wchar_t* target, bool replace) {
    const std::wstring name = SystemPath(target);
    if (name.empty())
        return false;
    const size_t nameBytes = name.size() * sizeof(wchar_t);
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[sizeof(FILE_RENAME_INFO) + nameBytes]);
    if (!buffer)
        return false;
    FILE_RENAME_INFO* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.get());
    info->ReplaceIfExists = replace ? TRUE : FALSE;
    info->RootDirectory = nullptr;
    info->FileNameLength = DWORD(nameBytes);
    memcpy(info->FileName, name.c_str(), nameBytes + sizeof(wchar_t));
    return SetFileInformationByHandle(file, FileRenameInfo, info,
                                      DWORD(sizeof(FILE_RENAME_INFO) + nameBytes)) != 0;
}

// A new file beside a target, under a name no other file has, that is deleted again unless it
// replaces the target.
class TemporaryFile {
public:
    TemporaryFile(const wchar_t* target, uint64_t token) {
        bool shortForm = false;
        for (int number = 0; number < MAX_ATTEMPTS;) {
            path = CopyTemporaryPath(target, token, number, shortForm);
            // A short name beside a destination at the very edge of the limit can still pass it.
            if (path.size() >= MAX_PATH)
                path = LongPath(path.c_str());
            // Delete access lets the open file be renamed onto the target in one call.
            HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE | FILE_WRITE_ATTRIBUTES | DELETE, 0,
                                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (handle != INVALID_HANDLE_VALUE) {
                file.reset(handle);
                return;
            }
            error = GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
                ++number;
            } else if (!shortForm) {
                // A name the file system refuses as too long: the short form, same number.
                shortForm = true;
            } else {
                break;
            }
        }
        path.clear();
    }
    ~TemporaryFile() {
        file.reset();
        if (!path.empty())
            DeleteFileW(path.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool IsOpen() const { return file.is_valid(); }
    // Why no file could be made, when none is open.
    DWORD OpenError() const { return error; }
    HANDLE Get() const { return file.get(); }

    // The last-write time the file holds, set before Replace. After it, timeMoved tells whether
    // the file may not hold it any more: a FAT driver (fusefat) gives a renamed entry the time of
    // the rename. The open file tells at the cost of no lookup; a move by name is not checked.
    FILETIME held = {};
    bool timeMoved = false;

    // Closes the file and puts it in the target's place. A read-only target is replaced too; a
    // target that cannot be replaced keeps its content and its attributes. Without replace, a
    // target that is there stays as it is and the result is CopyResult::CHANGED.
    CopyOutcome Replace(const wchar_t* target, bool replace) {
        // Renaming the open file costs the system one call where a move by name costs several
        // opens; whatever that refuses (a read-only target, another file system) goes the long way.
        if (RenameOpenFile(file.get(), target, replace)) {
            FILETIME now;
            timeMoved = !GetFileTime(file.get(), nullptr, nullptr, &now) || CompareFileTime(&now, &held) != 0;
            file.reset();
            path.clear();
            return {CopyResult::DONE, 0};
        }
        file.reset();
        timeMoved = true;
        if (MoveFileExW(path.c_str(), target, replace ? MOVEFILE_REPLACE_EXISTING : 0)) {
            path.clear();
            return {CopyResult::DONE, 0};
        }
        const DWORD error = GetLastError();
        if (!replace) {
            // A file that appeared since; a folder of that name was there all along.
            const DWORD attributes = GetFileAttributesW(LongPath(target).c_str());
            const bool file =
                attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
            if ((error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) && file)
                return {CopyResult::CHANGED, 0};
            return {CopyResult::FAILED, error};
        }
        // A read-only target refuses to be replaced: clear its attributes for a second try.
        if (error != ERROR_ACCESS_DENIED)
            return {CopyResult::FAILED, error};
        const std::wstring longTarget = LongPath(target);
        const DWORD attributes = GetFileAttributesW(longTarget.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) == 0)
            return {CopyResult::FAILED, error};
        ClearAttributes(longTarget);
        if (!MoveFileExW(path.c_str(), target, MOVEFILE_REPLACE_EXISTING)) {
            const DWORD moveError = GetLastError();
            SetFileAttributesW(longTarget.c_str(), attributes);
            return {CopyResult::FAILED, moveError};
        }
        path.clear();
        return {CopyResult::DONE, 0};
    }

private:
    static constexpr int MAX_ATTEMPTS = 1000;
    Sys::UniqueFile file;
    std::wstring path;
    DWORD error = ERROR_SUCCESS;
};

} // namespace

namespace {
// The longest name most file systems take.
const size_t NAME_LIMIT = 255;
} // namespace

std::wstring CopyTemporaryPath(const std::wstring& destination, uint64_t token, int number, bool shortForm) {
    const size_t end = destination.find_last_of(L"\\/:");
    const size_t nameStart = end == std::wstring::npos ? 0 : end + 1;
    wchar_t mark[32];
    swprintf(mark, 32, L"~pv%016llx", static_cast<unsigned long long>(token));
    const std::wstring tail = mark + (number == 0 ? std::wstring() : L"-" + std::to_wstring(number));
    if (!shortForm) {
        const size_t nameLength = destination.size() - nameStart + 1 + tail.size();
        const size_t pathLength = nameStart + nameLength;
        if (nameLength <= NAME_LIMIT && (pathLength < MAX_PATH || destination.size() >= MAX_PATH))
            return destination + L"." + tail;
    }
    return destination.substr(0, nameStart) + tail;
}

bool IsCopyTemporaryName(const wchar_t* name) {
    return CopyTemporaryToken(name) != 0;
}

namespace {

// The destination is what the check says (or there is no check).
bool DestinationAsSeen(const wchar_t* destination, const CopyCheck* check) {
    if (!check || !check->destination.exists)
        return true;
    FileStamp now;
    return ReadFileStamp(destination, now) && now == check->destination;
}

// A stop between blocks, after the first: a small file is copied or compared whole.
bool StopAsked(const KeepGoing& keepGoing, bool first) {
    return !first && keepGoing && !keepGoing();
}

// A failed copy with the error of the call that just failed.
CopyOutcome CopyFailed() {
    return {CopyResult::FAILED, GetLastError()};
}

// The complete temporary file takes the destination's place; the source stays open until then,
// so a file copied onto itself cannot be replaced.
CopyOutcome PutInPlace(TemporaryFile& to, const wchar_t* destination, const CopyCheck* check,
                       IReplacedFileKeeper* keeper) {
    const bool replace = !check || check->destination.exists;
    if (keeper && replace) {
        // A folder in the way is no old version of the file: the copy fails on it below.
        const DWORD attributes = GetFileAttributesW(LongPath(destination).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            const SystemResult aside = keeper->MoveAside();
            if (!aside)
                return {CopyResult::FAILED, aside.error};
            // The old file's place is free now; whatever comes into it meanwhile is not replaced.
            const CopyOutcome outcome = to.Replace(destination, false);
            if (outcome.result != CopyResult::DONE)
                keeper->PutBack();
            return outcome;
        }
    }
    return to.Replace(destination, replace);
}

int64_t FileTimeTicks(const FILETIME& time) {
    return int64_t((uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

// A destination whose rename may have changed its time gets the copy's times once more by name.
// The last-write time it holds afterwards.
int64_t SettleMovedTimes(const wchar_t* destination, const FILETIME (&times)[3], const FILETIME& held) {
    const int64_t wanted = UnixSecondsOf(FileTimeTicks(held));
    FileStamp now;
    if (!ReadFileStamp(destination, now) || !now.exists || now.time == wanted)
        return wanted;
    Sys::UniqueFile file(CreateFileW(LongPath(destination).c_str(), FILE_WRITE_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    FILETIME again;
    if (file && SetFileTime(file.get(), &times[0], &times[1], &times[2]) &&
        GetFileTime(file.get(), nullptr, nullptr, &again))
        return UnixSecondsOf(FileTimeTicks(again));
    return now.time;
}

CopyOutcome CopyFileCore(const wchar_t* source, const wchar_t* destination, const CopyCheck* check,
                         IReplacedFileKeeper* keeper, const KeepGoing& keepGoing, int64_t* heldTime) {
    // Most files of a tree are small, so every call a copy makes counts: a small file is not
    // measured, pre-sized or read again for its end, and a target is only made writable when it
    // refuses.
    Sys::UniqueFile from(CreateFileW(LongPath(source).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!from) {
        // The file the comparison saw is gone.
        const DWORD error = GetLastError();
        if (check && (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND))
            return {CopyResult::CHANGED, 0};
        return {CopyResult::FAILED, error};
    }
    if (check) {
        FileStamp now;
        const SystemResult read = ReadFileStamp(from.get(), now);
        if (!read)
            return {CopyResult::FAILED, read.error};
        if (now != check->source || !DestinationAsSeen(destination, check))
            return {CopyResult::CHANGED, 0};
    }
    // The new content goes beside the destination first: a copy that breaks off (full disk,
    // unreadable source) must not cost the user the file it was about to replace.
    TemporaryFile to(destination, check && check->token ? check->token : UnlistedCopyToken());
    if (!to.IsOpen())
        return {CopyResult::FAILED, to.OpenError()};

    const KeptBlock kept(BLOCK_SIZE);
    char* block = kept.Get();
    if (!block)
        return {CopyResult::FAILED, ERROR_NOT_ENOUGH_MEMORY};
    for (bool first = true;; first = false) {
        if (StopAsked(keepGoing, first))
            return {CopyResult::STOPPED, ERROR_OPERATION_ABORTED};
        DWORD read = 0;
        if (!ReadFile(from.get(), block, BLOCK_SIZE, &read, nullptr))
            return CopyFailed();
        if (read == 0)
            break;
        // A file that fills its first block is large: pre-sizing lets the file system allocate
        // it in one go (nothing is written yet, so writing starts at 0).
        if (first && read == BLOCK_SIZE) {
            LARGE_INTEGER size, zero = {};
            if (!GetFileSizeEx(from.get(), &size))
                return CopyFailed();
            if (size.QuadPart > LONGLONG(BLOCK_SIZE)) {
                if (SetFilePointerEx(to.Get(), size, nullptr, FILE_BEGIN))
                    SetEndOfFile(to.Get());
                if (!SetFilePointerEx(to.Get(), zero, nullptr, FILE_BEGIN))
                    return CopyFailed();
            }
        }
        DWORD written = 0;
        if (!WriteFile(to.Get(), block, read, &written, nullptr))
            return CopyFailed();
        // A short write leaves no error of its own: the disk took what it had room for.
        if (written != read)
            return {CopyResult::FAILED, ERROR_DISK_FULL};
        // A short read of a disk file is its end.
        if (read < BLOCK_SIZE)
            break;
    }

    // The times are read after the content: reading may have moved the last-access time.
    FILETIME times[3];
    if (!GetFileTime(from.get(), &times[0], &times[1], &times[2]))
        return CopyFailed();
    // Without the source's times the next comparison would see the copy as a different file.
    // Read back, they tell what the volume keeps of them.
    FILETIME& held = to.held;
    if (!SetFileTime(to.Get(), &times[0], &times[1], &times[2]) ||
        !GetFileTime(to.Get(), nullptr, nullptr, &held))
        return CopyFailed();
    // Edited while the copy ran: the edit stays.
    if (!DestinationAsSeen(destination, check))
        return {CopyResult::CHANGED, 0};
    const CopyOutcome outcome = PutInPlace(to, destination, check, keeper);
    if (outcome.result == CopyResult::DONE) {
        const int64_t kept =
            to.timeMoved ? SettleMovedTimes(destination, times, held) : UnixSecondsOf(FileTimeTicks(held));
        if (heldTime)
            *heldTime = kept;
    }
    return outcome;
}

} // namespace

SystemResult CopyFileWithTimes(const wchar_t* source, const wchar_t* destination) {
    const CopyOutcome outcome = CopyFileCore(source, destination, nullptr, nullptr, KeepGoing(), nullptr);
    return {outcome.result == CopyResult::DONE, outcome.error};
}

CopyOutcome CopyFileChecked(const wchar_t* source, const wchar_t* destination, const CopyCheck& check,
                            IReplacedFileKeeper* keeper, const KeepGoing& keepGoing, int64_t* heldTime) {
    return CopyFileCore(source, destination, &check, keeper, keepGoing, heldTime);
}

int CompareFileContents(const wchar_t* first, const wchar_t* second, const KeepGoing& keepGoing) {
    Sys::UniqueFile a(OpenForReading(first));
    if (!a)
        return -1;
    Sys::UniqueFile b(OpenForReading(second));
    if (!b)
        return -1;
    LARGE_INTEGER sizeA, sizeB;
    if (!GetFileSizeEx(a.get(), &sizeA) || !GetFileSizeEx(b.get(), &sizeB))
        return -1;
    if (sizeA.QuadPart != sizeB.QuadPart)
        return 0;

    const DWORD blockSize = sizeA.QuadPart > LONGLONG(LARGE_BLOCK_SIZE) ? LARGE_BLOCK_SIZE : BLOCK_SIZE;
    const KeptBlock keptA(blockSize);
    const KeptBlock keptB(blockSize);
    char* blockA = keptA.Get();
    char* blockB = keptB.Get();
    if (!blockA || !blockB)
        return -1;
    for (bool firstBlock = true;; firstBlock = false) {
        if (StopAsked(keepGoing, firstBlock))
            return -1;
        DWORD readA = 0, readB = 0;
        if (!ReadFile(a.get(), blockA, blockSize, &readA, nullptr) ||
            !ReadFile(b.get(), blockB, blockSize, &readB, nullptr) || readA != readB)
            return -1;
        if (readA == 0)
            return 1;
        if (memcmp(blockA, blockB, readA) != 0)
            return 0;
    }
}

SystemResult DeleteOneFile(const wchar_t* path) {
    const std::wstring longPath = LongPath(path);
    ClearAttributes(longPath);
    return CallResult(DeleteFileW(longPath.c_str()));
}

SystemResult DeleteFolderTree(const wchar_t* path) {
    const std::wstring longPath = LongPath(path);
    // A link to a folder elsewhere (also one that took the folder's place since it was listed):
    // the link goes, never what it points to.
    const DWORD attributes = GetFileAttributesW(longPath.c_str());
    const bool link = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    const std::wstring folder = path;
    FindFiles find;
    if (!link && find.First((folder + L"\\*.*").c_str())) {
        do {
            if (find.IsDotEntry())
                continue;
            const std::wstring entryPath = folder + L'\\' + find.entry.name;
            if (find.IsFolder())
                DeleteFolderTree(entryPath.c_str());
            else
                DeleteOneFile(entryPath.c_str());
        } while (find.Next());
        find.Close();
    }
    ClearAttributes(longPath);
    return CallResult(RemoveDirectoryW(longPath.c_str()));
}

bool ReadWholeFile(const wchar_t* path, std::string& content) {
    // One read call takes at most 4 GB and this process cannot hold nearly that much.
    return WholeFile::ReadSmallFile(path, 0x7ffffffe, content).Read();
}
