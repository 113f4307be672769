#pragma once
// Owns at most one enhanced and one classic metafile and deletes them when it goes.
#include "base/GdiHandles.h"

#include <windows.h>

namespace CG {

class Metafile {
public:
    Metafile() = default;
    explicit Metafile(HENHMETAFILE handle) : enhanced(handle) {}
    virtual ~Metafile() = default;
    Metafile(const Metafile&) = delete;
    Metafile& operator=(const Metafile&) = delete;

    // Each replaces (and deletes) the metafile of that kind held before.
    void SetEnhanced(HENHMETAFILE handle) { enhanced.reset(handle); }
    void SetClassic(HMETAFILE handle) { classic.reset(handle); }
    HENHMETAFILE GetEnhanced() const { return enhanced.get(); }
    HMETAFILE GetClassic() const { return classic.get(); }
    // Gives the enhanced metafile away (to the clipboard, for example).
    HENHMETAFILE DetachEnhanced() { return enhanced.release(); }

private:
    Sys::UniqueEnhMetafile enhanced;
    Sys::UniqueMetafile classic;
};

} // namespace CG
