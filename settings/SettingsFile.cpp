#include "settings/SettingsFile.h"

#include "fs/Volume.h"
#include "fs/WholeFile.h"
#include "settings/File.h"

#include <cstdint>
#include <cstring>
#include <cwchar>
#include <new>

namespace {
constexpr int32_t FILE_VERSION = 1;
constexpr size_t PATH_FIELD_UNITS = 512;    // of the 1024-unit path buffers
constexpr size_t PATTERN_FIELD_UNITS = 130; // of the 260-unit pattern buffers

// --- writing

// The text's first fieldUnits units, the rest of the field zero.
template <size_t N> bool WriteFixed(Sys::File& file, const wchar_t (&text)[N], size_t fieldUnits) {
    wchar_t field[PATH_FIELD_UNITS] = {};
    wmemcpy(field, text, wcsnlen(text, fieldUnits < N ? fieldUnits : N));
    int bytes = static_cast<int>(fieldUnits * sizeof(wchar_t));
    return file.Write(field, bytes) == bytes;
}

// A 32-bit count of units, then the units without a terminator.
bool WriteList(Sys::File& file, const std::wstring& list) {
    // What could not be read back is not written either.
    if (list.size() > MAX_LIST_UNITS)
        return false;
    uint32_t count = static_cast<uint32_t>(list.size());
    if (file.Write(&count, sizeof count) != sizeof count)
        return false;
    int bytes = static_cast<int>(count * sizeof(wchar_t));
    return bytes == 0 || file.Write(list.data(), bytes) == bytes;
}

template <typename T> bool WriteRaw(Sys::File& file, const T& value) {
    return file.Write(&value, sizeof value) == static_cast<int>(sizeof value);
}

// --- reading

// Reads exactly sizeof(T) bytes; the target changes only when all came.
template <typename T> bool ReadRaw(Sys::File& file, T& value) {
    T read;
    if (file.Read(&read, sizeof read) != static_cast<int>(sizeof read))
        return false;
    value = read;
    return true;
}

// The field's units, then zeros to the end of the buffer, which is longer than the field.
template <size_t N> bool ReadFixed(Sys::File& file, wchar_t (&text)[N], size_t fieldUnits) {
    wchar_t field[PATH_FIELD_UNITS];
    int bytes = static_cast<int>(fieldUnits * sizeof(wchar_t));
    if (fieldUnits >= N || file.Read(field, bytes) != bytes)
        return false;
    wmemset(text, 0, N);
    wmemcpy(text, field, fieldUnits);
    return true;
}

bool ReadList(Sys::File& file, std::wstring& list) {
    uint32_t count = 0;
    if (!ReadRaw(file, count))
        return false;
    // The count comes from the file: check it against what the file holds before allocating.
    const long long bytes = static_cast<long long>(count) * 2;
    if (count > MAX_LIST_UNITS || bytes > file.Remaining())
        return false;
    std::wstring read;
    try {
        read.resize(count);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (count != 0 && file.Read(&read[0], static_cast<int>(bytes)) != static_cast<int>(bytes))
        return false;
    list.swap(read);
    return true;
}

bool ReadDrive(Sys::File& file, DriveInfo& drive) {
    if (!ReadRaw(file, drive))
        return false;
    TerminateDriveTexts(drive);
    return true;
}

// Fields 2 to 13 in file order, each with how it is written and read and the message of a failure.
struct FieldIo {
    bool (*write)(Sys::File& file, const Settings& s);
    const wchar_t* writeFailure;
    bool (*read)(Sys::File& file, Settings& s);
    const wchar_t* readFailure;
};

const FieldIo FIELDS[] = {
    {[](Sys::File& file, const Settings& s) {
         return WriteRaw(file, (unsigned char)(s.compareContent ? 1 : 0));
     },
     L"Unable to write compareContent",
     [](Sys::File& file, Settings& s) { return file.ReadBool(s.compareContent); },
     L"Unable to read compareContent"},
    {[](Sys::File& file, const Settings& s) { return WriteFixed(file, s.leftPath, PATH_FIELD_UNITS); },
     L"Unable to write filterLeft",
     [](Sys::File& file, Settings& s) { return ReadFixed(file, s.leftPath, PATH_FIELD_UNITS); },
     L"Unable to read filterLeft"},
    {[](Sys::File& file, const Settings& s) { return WriteFixed(file, s.rightPath, PATH_FIELD_UNITS); },
     L"Unable to write filterRight",
     [](Sys::File& file, Settings& s) { return ReadFixed(file, s.rightPath, PATH_FIELD_UNITS); },
     L"Unable to read filterRight"},
    {[](Sys::File& file, const Settings& s) { return WriteRaw(file, s.leftDrive); },
     L"Unable to write drive information Left",
     [](Sys::File& file, Settings& s) { return ReadDrive(file, s.leftDrive); },
     L"Unable to read drive information Left"},
    {[](Sys::File& file, const Settings& s) { return WriteRaw(file, s.rightDrive); },
     L"Unable to write drive informationRight",
     [](Sys::File& file, Settings& s) { return ReadDrive(file, s.rightDrive); },
     L"Unable to read driveinformation Right"},
    {[](Sys::File& file, const Settings& s) { return WriteFixed(file, s.includeFile, PATTERN_FIELD_UNITS); },
     L"Unable to write includeFile",
     [](Sys::File& file, Settings& s) { return ReadFixed(file, s.includeFile, PATTERN_FIELD_UNITS); },
     L"Unable to read includeFile"},
    {[](Sys::File& file, const Settings& s) { return WriteList(file, s.excludeFile); },
     L"Unable to write excludeFile",
     [](Sys::File& file, Settings& s) { return ReadList(file, s.excludeFile); },
     L"Unable to read excludeFile"},
    {[](Sys::File& file, const Settings& s) { return WriteList(file, s.excludeExtension); },
     L"Unable to write excludeExtension",
     [](Sys::File& file, Settings& s) { return ReadList(file, s.excludeExtension); },
     L"Unable to read excludeExtension"},
    {[](Sys::File& file, const Settings& s) {
         return WriteFixed(file, s.includeMainFolder, PATTERN_FIELD_UNITS);
     },
     L"Unable to write includeMainFolder",
     [](Sys::File& file, Settings& s) { return ReadFixed(file, s.includeMainFolder, PATTERN_FIELD_UNITS); },
     L"Unable to read includeMainFolder"},
    {[](Sys::File& file, const Settings& s) { return WriteList(file, s.excludeMainFolder); },
     L"Unable to write excludeMainFolder",
     [](Sys::File& file, Settings& s) { return ReadList(file, s.excludeMainFolder); },
     L"Unable to read excludeMainFolder"},
    {[](Sys::File& file, const Settings& s) {
         return WriteFixed(file, s.includeFolder, PATTERN_FIELD_UNITS);
     },
     L"Unable to write includeFolder",
     [](Sys::File& file, Settings& s) { return ReadFixed(file, s.includeFolder, PATTERN_FIELD_UNITS); },
     L"Unable to read includeFolder"},
    {[](Sys::File& file, const Settings& s) { return WriteList(file, s.excludeFolder); },
     L"Unable to write excludeFolder",
     [](Sys::File& file, Settings& s) { return ReadList(file, s.excludeFolder); },
     L"Unable to read excludeFolder"},
};

const wchar_t* WriteFields(Sys::File& file, const Settings& s) {
    if (!WriteRaw(file, FILE_VERSION))
        return L"Unable to write version";
    for (const FieldIo& field : FIELDS)
        if (!field.write(file, s))
            return field.writeFailure;
    return nullptr;
}

const wchar_t* ReadFields(Sys::File& file, Settings& s) {
    int32_t version = 0;
    if (!ReadRaw(file, version))
        return L"Unable to read version";
    if (version != FILE_VERSION)
        return L"The file is from a different version of Pair Vane";
    for (const FieldIo& field : FIELDS)
        if (!field.read(file, s))
            return field.readFailure;
    return nullptr;
}
} // namespace

std::wstring WriteSettingsFile(const Settings& settings, const wchar_t* path) {
    if (!path || !*path)
        return L"Unable to write file";
    const std::wstring target = path;
    // An existing file must be one that could be replaced in place: not read-only, not a folder,
    // not held open by someone else.
    const DWORD attributes = GetFileAttributesW(path);
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))
            return L"Unable to write file";
        Sys::File probe(
            CreateFileW(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!probe.IsOpen())
            return L"Unable to write file";
    }
    // The new file's name is no longer than a settings file's, so that it fits wherever the
    // target fits.
    const wchar_t* failure = nullptr;
    const WholeFile::WriteResult written =
        WholeFile::WriteReplacing(target, L"~pv", [&](HANDLE handle, DWORD& error) {
            Sys::File part(handle);
            failure = WriteFields(part, settings);
            part.Release(); // the whole-file writer owns the handle
            error = failure ? DWORD(ERROR_WRITE_FAULT) : 0;
            return failure == nullptr;
        });
    if (!written.Written())
        return failure ? failure : L"Unable to write file";
    return std::wstring();
}

std::wstring ReadSettingsFile(Settings& settings, const wchar_t* path) {
    settings.Reset();
    if (!path || !*path)
        return L"The file couldn't be read";
    Sys::File file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    // Only a file on a disk: a device or a pipe given as the path could keep a read waiting for
    // ever.
    if (!file.IsOpen() || GetFileType(file.Handle()) != FILE_TYPE_DISK)
        return L"The file couldn't be read";
    const wchar_t* failure = ReadFields(file, settings);
    return failure ? failure : std::wstring();
}
