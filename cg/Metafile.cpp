/*
 * Deletes a held metafile when another replaces it or its owner goes; setting the same handle
 * again keeps it, and a detached one is the caller's to delete.
 */
#include "cg/Metafile.h"

namespace CG {

Metafile::~Metafile() {
    SetEnhanced(nullptr);
    SetClassic(nullptr);
}

void Metafile::SetEnhanced(HENHMETAFILE handle) {
    if (enhanced && enhanced != handle)
        DeleteEnhMetaFile(enhanced);
    enhanced = handle;
}

void Metafile::SetClassic(HMETAFILE handle) {
    if (classic && classic != handle)
        DeleteMetaFile(classic);
    classic = handle;
}

HENHMETAFILE Metafile::DetachEnhanced() {
    HENHMETAFILE handle = enhanced;
    enhanced = nullptr;
    return handle;
}

} // namespace CG
