/*
 * Reads files of bounded size into memory, replaces files by way of a new one in the same folder,
 * and makes folders with their parents. A read passes the open with its checks of kind and size,
 * then a loop that insists on the size found there. A replacing write takes a free name, lets the
 * writer fill it, flushes, closes and only then renames; a failure after the file is made deletes
 * it. Error codes are fetched before a later system call can overwrite them.
 */
#include "fs/WholeFile.h"

#include "fs/LongPath.h"
#include "base/UniqueHandle.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace WholeFile {

namespace {

// One call of ReadFile or WriteFile moves at most this much: far below what a network
// redirector takes in one request.
constexpr DWORD CHUNK = 1u << 24;

// A copy between two open files moves this much at a time.
constexpr size_t COPY_PIECE = 1u << 20;

// The comparison is made in size_t, before the cast, so a size past 4 GiB is not cut to its low 32
// bits. With 40 MiB left the calls ask for 16, 16 and 8 MiB.
DWORD ChunkOf(size_t left) {
    return DWORD(left < CHUNK ? left : CHUNK);
}

bool ReadAll(HANDLE file, std::string& bytes, DWORD& error) {
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD got = 0;
        if (!ReadFile(file, &bytes[done], ChunkOf(bytes.size() - done), &got, nullptr)) {
            error = GetLastError();
            return false;
        }
        if (got == 0) { // the file was cut short while it was read
            error = ERROR_HANDLE_EOF;
            return false;
        }
        done += got;
    }
    return true;
}

bool WriteAll(HANDLE file, std::string_view bytes, DWORD& error) {
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD put = 0;
        const DWORD ask = ChunkOf(bytes.size() - done);
        if (!WriteFile(file, bytes.data() + done, ask, &put, nullptr)) {
            error = GetLastError();
            return false;
        }
        // A call can succeed and still take fewer bytes than asked; that is reported as a full
        // disk and not retried.
        if (put != ask) {
            error = ERROR_DISK_FULL;
            return false;
        }
        done += put;
    }
    return true;
}

// Renames the written file over the target, or removes it.
WriteResult PutInPlace(const std::wstring& written, const std::wstring& target) {
    if (MoveFileExW(written.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {WriteOutcome::Written, 0};
    const DWORD error = GetLastError();
    DeleteFileW(written.c_str());
    return {WriteOutcome::NotRenamed, error};
}

// A writer may fail without giving a code; ERROR_WRITE_FAULT then takes its place, so the result
// does not carry 0. The file must be closed before this call, or the delete can fail.
WriteResult Dropped(const std::wstring& written, WriteOutcome outcome, DWORD error) {
    DeleteFileW(written.c_str());
    return {outcome, error ? error : DWORD(ERROR_WRITE_FAULT)};
}

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace

OpenedFile OpenToRead(const std::wstring& path, uint64_t limit, DWORD share) {
    OpenedFile opened{ReadOutcome::Read, 0, Sys::UniqueFile(), 0};
    opened.file.reset(CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!opened.file) {
        opened.error = GetLastError();
        const bool missing = opened.error == ERROR_FILE_NOT_FOUND || opened.error == ERROR_PATH_NOT_FOUND;
        opened.outcome = missing ? ReadOutcome::Missing : ReadOutcome::Unopened;
        return opened;
    }
    LARGE_INTEGER size = {};
    // A size is only meaningful for a disk file, so the kind is checked first. NotADisk and
    // TooLarge leave error at 0, since no system call failed.
    if (GetFileType(opened.file.get()) != FILE_TYPE_DISK)
        opened.outcome = ReadOutcome::NotADisk;
    else if (!GetFileSizeEx(opened.file.get(), &size))
        opened = OpenedFile{ReadOutcome::Unread, GetLastError(), Sys::UniqueFile(), 0};
    else if (uint64_t(size.QuadPart) > limit)
        opened.outcome = ReadOutcome::TooLarge;
    opened.size = uint64_t(size.QuadPart);
    if (opened.outcome != ReadOutcome::Read)
        opened.file.reset();
    return opened;
}

// A file that grows after its size was taken is read only up to that size; one that shrinks gives
// Unread with ERROR_HANDLE_EOF.
ReadResult ReadSmallFile(const std::wstring& path, uint64_t limit, std::string& bytes, DWORD share) {
    bytes.clear();
    OpenedFile opened = OpenToRead(path, limit, share);
    if (opened.outcome != ReadOutcome::Read)
        return {opened.outcome, opened.error};
    try {
        bytes.resize(size_t(opened.size));
    } catch (const std::bad_alloc&) {
        return {ReadOutcome::NoMemory, 0};
    } catch (const std::length_error&) {
        return {ReadOutcome::NoMemory, 0};
    }
    DWORD error = 0;
    if (!ReadAll(opened.file.get(), bytes, error)) {
        bytes.clear();
        return {ReadOutcome::Unread, error};
    }
    return {ReadOutcome::Read, 0};
}

HANDLE CreateNewFileBeside(const std::wstring& target, const wchar_t* prefix, int attempts, DWORD access,
                           std::wstring& path, DWORD& error) {
    // The folder keeps its closing separator: C:\data\a.txt with prefix new gives C:\data\new0,
    // then new1. A bare name gives an empty folder, thus the current directory.
    const size_t end = target.find_last_of(L"\\/:");
    const std::wstring folder = end == std::wstring::npos ? std::wstring() : target.substr(0, end + 1);
    error = ERROR_FILE_EXISTS;
    for (int number = 0; number < attempts; ++number) {
        path = folder + prefix + std::to_wstring(number);
        HANDLE handle =
            CreateFileW(path.c_str(), access, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            error = 0;
            return handle;
        }
        error = GetLastError();
        // Only a taken name is worth another number; a missing folder, for one, would fail the
        // same way each time.
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            break;
    }
    return INVALID_HANDLE_VALUE;
}

WriteResult WriteReplacing(const std::wstring& target, const wchar_t* prefix, const HandleWriter& write,
                           DWORD access) {
    std::wstring written;
    DWORD error = 0;
    Sys::UniqueFile file(CreateNewFileBeside(target, prefix, 100, access, written, error));
    if (!file)
        return {WriteOutcome::NoFileBeside, error};
    bool whole = write(file.get(), error);
    // Flushing before the rename keeps the target's name from leading to data that is not yet on
    // the disk. A failed writer skips it, so its own code stays in error.
    if (whole && !FlushFileBuffers(file.get())) {
        error = GetLastError();
        whole = false;
    }
    // The handle shares nothing, so while it is open neither the rename nor the delete could
    // succeed.
    file.reset();
    return whole ? PutInPlace(written, target) : Dropped(written, WriteOutcome::NotWritten, error);
}

WriteResult WriteReplacing(const std::wstring& target, const wchar_t* prefix, std::string_view bytes) {
    return WriteReplacing(target, prefix,
                          [bytes](HANDLE file, DWORD& error) { return WriteAll(file, bytes, error); });
}

WriteResult WriteReplacingByPath(const std::wstring& target, const wchar_t* prefix, const PathWriter& write) {
    std::wstring written;
    DWORD error = 0;
    // Only the name is wanted here: the writer opens the file again itself.
    if (!Sys::UniqueFile(CreateNewFileBeside(target, prefix, 1000, GENERIC_WRITE, written, error)))
        return {WriteOutcome::NoFileBeside, error};
    // The empty file already holds the name, so the writer must accept an existing file.
    if (!write(written.c_str()))
        return Dropped(written, WriteOutcome::NotWritten, 0);
    // Opened again only to flush, which needs write access. As no sharing is allowed, this fails
    // if the writer left its own handle open for writing, and the result is NotWritten.
    Sys::UniqueFile file(CreateFileW(written.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    const bool flushed = file && FlushFileBuffers(file.get());
    error = flushed ? 0 : GetLastError();
    file.reset();
    return flushed ? PutInPlace(written, target) : Dropped(written, WriteOutcome::NotWritten, error);
}

bool CopyBytes(HANDLE source, uint64_t size, HANDLE target, DWORD& error) {
    std::string buffer;
    try {
        buffer.resize(size_t(std::min<uint64_t>(size, COPY_PIECE)));
    } catch (const std::bad_alloc&) {
        error = ERROR_NOT_ENOUGH_MEMORY;
        return false;
    }
    // For 2.5 MiB the pieces are 1, 1 and 0.5 MiB. The buffer keeps its size or shrinks here, so
    // no allocation can fail outside the try.
    for (uint64_t done = 0; done < size;) {
        buffer.resize(size_t(std::min<uint64_t>(size - done, COPY_PIECE)));
        if (!ReadAll(source, buffer, error) || !WriteAll(target, buffer, error))
            return false;
        done += buffer.size();
    }
    return true;
}

FolderResult MakeFolder(const std::wstring& path) {
    const std::wstring longPath = LongPath(path.c_str());
    if (CreateDirectoryW(longPath.c_str(), nullptr))
        return {true, 0};
    const DWORD error = GetLastError();
    if (error != ERROR_ALREADY_EXISTS)
        return {false, error};
    if (IsFolder(longPath))
        return {true, 0};
    return {false, ERROR_ALREADY_EXISTS}; // a file stands where the folder must go
}

FolderResult MakeFolderWithParents(const std::wstring& path) {
    // start is the backslash that ends the root, which is not made itself. E:\a\b gives 2;
    // \\server\share\a gives 14, found by passing the backslash after the server name.
    size_t start =
        path.compare(0, 2, L"\\\\") == 0 ? path.find(L'\\', path.find(L'\\', 2) + 1) : path.find(L'\\');
    if (start == std::wstring::npos)
        return MakeFolder(path);
    for (;;) {
        const size_t end = path.find(L'\\', start + 1);
        if (end == std::wstring::npos)
            return MakeFolder(path);
        // Doubled backslashes enclose no name and are passed over. For E:\a\b this makes E:\a, and
        // the whole path follows when no further backslash is found.
        if (end > start + 1) {
            const FolderResult made = MakeFolder(path.substr(0, end));
            if (!made.made)
                return made;
        }
        start = end;
    }
}

} // namespace WholeFile
