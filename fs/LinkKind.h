#pragma once
// What a link that a listing shows leads to, so that the user can be told why it was not
// followed.
#include <string>
#include <vector>

enum class LinkKind {
    ELSEWHERE, // an existing entry outside the folders that hold the link
    LOOP,      // a folder that holds the link: following it would go round for ever
    DANGLING,  // nothing: the target is gone or cannot be reached
};

// The link at linkPath, held by the folders in holders (full paths, any order).
LinkKind KindOfLink(const std::wstring& linkPath, const std::vector<std::wstring>& holders);
