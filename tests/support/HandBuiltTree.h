#pragma once
// A comparison tree built by hand in a real engine, without a scan: for the tests of what is made
// of a tree (aggregate marks, paths, rows).
#include "engine/DiffEngine.h"

#include <string>

class HandBuiltTree {
public:
    DiffEngine engine;

    DiffRecord& Folder(DiffRecord& parent, const wchar_t* name, int8_t state,
                       uint16_t flags = DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT) {
        DiffRecord& node = parent.folders[DiffNameKey(name)];
        node.flags = uint16_t(flags | DiffFlag::IS_FOLDER);
        node.state = state;
        node.depth = parent.depth + 1;
        std::vector<std::wstring>& paths = engine.folderPaths;
        paths.push_back(parent.folderIndex < 0 ? std::wstring(name)
                                               : paths[size_t(parent.folderIndex)] + L"\\" + name);
        node.folderIndex = int32_t(paths.size() - 1);
        return node;
    }
    DiffRecord& File(DiffRecord& parent, const wchar_t* name, int8_t state,
                     uint16_t flags = DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT) {
        DiffRecord& node = parent.files[DiffNameKey(name)];
        node.flags = flags;
        node.state = state;
        node.depth = parent.depth + 1;
        node.folderIndex = parent.folderIndex;
        return node;
    }
};
