#pragma once
// The paper sizes of document output, in one place: the papers of the PDF writer, the Letter page
// that the PDF export and the EMF frame are fitted to, and the printer's page before a printer
// has said its own.
namespace CG {

// Portrait: the width is the shorter side.
struct PaperSize {
    double widthInches;
    double heightInches;
};

// The PDF writer's paper codes.
namespace PaperCode {
enum : int {
    PAPER_LETTER = 0,
    PAPER_LEGAL = 1,
    PAPER_STATEMENT = 2,
    PAPER_5_BY_8 = 3,
    PAPER_TABLOID = 4,
    PAPER_CODE_COUNT = 5,
};
} // namespace PaperCode

constexpr PaperSize PAPER_SIZES[PaperCode::PAPER_CODE_COUNT] = {
    {8.5, 11},  // Letter
    {8.5, 14},  // Legal
    {5.5, 8.5}, // Statement
    {5, 8},     // 5 x 8 in
    {11, 17},   // Tabloid
};

// Inches in hundredths of a millimetre, rounded.
constexpr int InchesToHundredthsMm(double inches) {
    return int(inches * 2540.0 + 0.5);
}

// Letter in hundredths of a millimetre, portrait: 21590 by 27940.
constexpr int LETTER_WIDTH_HMM = InchesToHundredthsMm(PAPER_SIZES[PaperCode::PAPER_LETTER].widthInches);
constexpr int LETTER_HEIGHT_HMM = InchesToHundredthsMm(PAPER_SIZES[PaperCode::PAPER_LETTER].heightInches);
static_assert(LETTER_WIDTH_HMM == 21590 && LETTER_HEIGHT_HMM == 27940, "Letter is 215.9 by 279.4 mm");

} // namespace CG
