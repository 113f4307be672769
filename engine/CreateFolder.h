#pragma once
// Folder creation for the sync and the single copies.
#include <string>

// Creates the folder at path (with the long-path prefix). True when it was created or a folder of
// that name is already there; a file of that name is a failure, so that nothing is copied into a
// folder that does not exist.
bool CreateFolderForSync(const std::wstring& path);

// Creates the folder and every missing folder above it (a side's root on a new drive). True when
// the folder is there afterwards.
bool CreateFolderWithParents(const std::wstring& path);
