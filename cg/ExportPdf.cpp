#include "cg/Export.h"

#include "cg/Font.h"
#include "cg/PdfDocument.h"
#include "cg/PdfGdi.h"
#include "cg/Units.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace CG {

namespace {
struct FileCloser {
    void operator()(HANDLE file) const { CloseHandle(file); }
};
using OwnedFile = std::unique_ptr<void, FileCloser>;

struct FontDeleter {
    void operator()(HFONT font) const { DeleteObject(font); }
};
using OwnedFont = std::unique_ptr<std::remove_pointer<HFONT>::type, FontDeleter>;
} // namespace

bool ExportPdf(const wchar_t* path, double margin, Win::IExportableEx& control) {
    PdfGdi pdf;
    // Letter in landscape: 11 in wide, 8.5 in high.
    pdf.SetPage(margin, margin, margin, margin, 0, false);

    const HFONT font = control.GetFont();
    int width = 0, height = 0;
    control.GetExportSize(width, height);
    const int option = control.GetOption();

    // The font at the same size in points on the page as on the screen.
    LOGFONTW description;
    GetLogFont(font, description);
    const double points = std::abs(description.lfHeight) * 72.0 / GetDisplayDpi();
    description.lfHeight = -(int)(5760.0 * points / 72.0 + 0.5);
    OwnedFont scaled(CreateFontIndirectW(&description));
    control.SetFont(scaled.get());
    control.SetExportSize(pdf.GetPhysicalWidth(), pdf.GetPhysicalHeight());
    control.SetOption((int)(5760.0 * (option * 2.54 / GetDisplayDpi()) / 2.54 + 0.5));
    // The whole picture, as every other destination gets it.
    control.Draw(pdf);
    control.SetOption(option);
    control.SetFont(font);
    control.SetExportSize(width, height);
    scaled.reset();

    PdfDocument document;
    document.AddPage(pdf.GetPage());
    OwnedFile file(
        CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        file.release();
        return false;
    }
    std::string bytes;
    if (!document.Write(path, bytes) || bytes.empty())
        return false;
    DWORD written = 0;
    return WriteFile(file.get(), bytes.data(), (DWORD)bytes.size(), &written, nullptr) &&
           written == bytes.size();
}

} // namespace CG
