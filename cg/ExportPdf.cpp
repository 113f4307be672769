#include "cg/Export.h"

#include "cg/ExportLook.h"
#include "cg/Font.h"
#include "cg/PaperSizes.h"
#include "cg/PdfDocument.h"
#include "cg/PdfGdi.h"
#include "base/Units.h"
#include "base/UniqueHandle.h"

#include <cstdlib>
#include <string>

namespace CG {

bool ExportPdf(const wchar_t* path, double margin, Win::IExportableEx& control, const wchar_t* titlePath) {
    PdfGdi pdf;
    // Letter in landscape: 11 in wide, 8.5 in high.
    pdf.SetPage(margin, margin, margin, margin, PaperCode::PAPER_LETTER, false);

    {
        // Declared first so that it goes only after the control has its own font back.
        Font scaled;
        SavedLook saved(control);
        // The font at the same size in points on the page as on the screen.
        LOGFONTW description;
        GetLogFont(saved.font, description);
        const double points = std::abs(description.lfHeight) * 72.0 / GetDisplayDpi();
        description.lfHeight = -(int)(5760.0 * points / 72.0 + 0.5);
        control.SetFont(scaled.Create(description));
        control.SetExportSize(pdf.GetPhysicalWidth(), pdf.GetPhysicalHeight());
        control.SetOption((int)(5760.0 * (saved.option * 2.54 / GetDisplayDpi()) / 2.54 + 0.5));
        // The whole picture, as every other destination gets it.
        control.Draw(pdf);
    }

    PdfDocument document;
    document.AddPage(pdf.GetPage());
    Sys::UniqueFile file(
        CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    std::string bytes;
    if (!document.Write(titlePath ? titlePath : path, bytes) || bytes.empty())
        return false;
    DWORD written = 0;
    return WriteFile(file.get(), bytes.data(), (DWORD)bytes.size(), &written, nullptr) &&
           written == bytes.size();
}

} // namespace CG
