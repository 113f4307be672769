#pragma once
// Owns at most one enhanced and one classic metafile and deletes them when it goes.
#include <windows.h>

namespace CG {

class Metafile {
public:
    Metafile() = default;
    explicit Metafile(HENHMETAFILE handle) : enhanced(handle) {}
    virtual ~Metafile();
    Metafile(const Metafile&) = delete;
    Metafile& operator=(const Metafile&) = delete;

    // Each replaces (and deletes) the metafile of that kind held before.
    void SetEnhanced(HENHMETAFILE handle);
    void SetClassic(HMETAFILE handle);
    HENHMETAFILE GetEnhanced() const { return enhanced; }
    HMETAFILE GetClassic() const { return classic; }
    // Gives the enhanced metafile away (to the clipboard, for example).
    HENHMETAFILE DetachEnhanced();

private:
    HENHMETAFILE enhanced = nullptr;
    HMETAFILE classic = nullptr;
};

} // namespace CG
