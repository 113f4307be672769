#pragma once
// Export of a drawn control's picture: a BMP file, an enhanced-metafile file fitted to a Letter
// page in landscape, a one-page PDF file, and an enhanced metafile on the clipboard. Each one
// resizes the control (and scales its font and option) for its target, lets it draw once, and puts
// size, font and option back exactly as they were.
#include "cg/IExportableEx.h"

namespace CG {

// The picture at width x height pixels as a 32-bit BMP file.
bool ExportBmp(Win::IExportableEx& control, int width, int height, const wchar_t* path);
// The picture at the control's size on the clipboard (CF_ENHMETAFILE). Reports no failure: when
// the clipboard cannot be had, nothing is put on it.
bool CopyEmfToClipboard(Win::IExportableEx& control);
// The picture scaled to fill 279.40 x 215.90 mm (times scale) in an enhanced-metafile file.
bool ExportEmf(const wchar_t* path, Win::IExportableEx& control, double scale);
// The picture on one Letter page in landscape, margin centimetres from each edge. The document's
// title is the name of titlePath (up to its first "."), of path when it is null: a file written
// under a temporary name is titled by the name it will have.
bool ExportPdf(const wchar_t* path, double margin, Win::IExportableEx& control,
               const wchar_t* titlePath = nullptr);

} // namespace CG
