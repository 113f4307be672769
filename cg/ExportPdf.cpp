#include "cg/Export.h"

namespace CG {

bool ExportPdf(const wchar_t*, double, Win::IExportableEx&) {
    return false;
}

} // namespace CG
