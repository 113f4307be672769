#pragma once
// The drive information record: what the platform reports of a volume. The same 1054 bytes in
// memory and in the settings file.
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct DriveInfo {
    wchar_t letter;           // 'C' to 'Z'; '0' marks a side that is a folder, not a drive
    wchar_t volumeLabel[260]; // zero-terminated, empty when the query fails
    wchar_t fileSystem[260];  // for example "NTFS"; empty when the query fails
    uint32_t serialNumber;    // 0 when the query fails
    uint32_t maxComponentLength;
    uint32_t fileSystemFlags;
};
#pragma pack(pop)

static_assert(sizeof(DriveInfo) == 1054, "the drive record is stored byte for byte");
static_assert(sizeof(wchar_t) == 2, "UTF-16 units");
static_assert(offsetof(DriveInfo, volumeLabel) == 2 && offsetof(DriveInfo, fileSystem) == 522 &&
                  offsetof(DriveInfo, serialNumber) == 1042 &&
                  offsetof(DriveInfo, maxComponentLength) == 1046 &&
                  offsetof(DriveInfo, fileSystemFlags) == 1050,
              "the field offsets of the stored record");

// The letter of a side that is a plain folder.
constexpr wchar_t FOLDER_LETTER = L'0';
