#pragma once
// Line against line: how the text viewer pairs the lines of two files. Window-free, so that the
// pairing is tested on its own.
#include <string>
#include <vector>

enum class LineKind : int {
    SAME = 0,       // equal on both sides
    CHANGED = 1,    // paired, but the two lines differ
    LEFT_ONLY = 2,  // only in the left file; the right pane shows an empty line
    RIGHT_ONLY = 3, // only in the right file; the left pane shows an empty line
};

// One line of a pane. The empty line facing a one-sided line carries that line's kind.
struct DiffLine {
    std::wstring text;
    LineKind kind = LineKind::SAME;
};

// Both lines non-empty and more than half of the shorter one equal at the start, or else at the
// end.
bool LinesSimilar(const std::wstring& a, const std::wstring& b);
// More than three letters A to Z or a to z, digits or "=".
bool IsSignificant(const std::wstring& line);
// The smallest k with from + k < to and lines[from + k] equal to line; -1 when there is none.
int FindExact(const std::wstring& line, const std::vector<std::wstring>& lines, int from, int to);
// How far ahead a line similar to an unmatched line is looked for. Equal lines are found anywhere
// ahead (through an index), but similar ones only this close: otherwise two wholly different
// files would cost the square of their length, with the window's thread waiting.
constexpr int SIMILAR_SEARCH_LINES = 2000;

// What to do with L[i] and R[j] when they are neither equal nor similar: 1 left line alone, 2
// right line alone, -1 pair them as changed. Equal lines are looked for up to the ends, similar
// ones up to SIMILAR_SEARCH_LINES ahead.
int ChooseGap(const std::vector<std::wstring>& left, int i, int leftCount,
              const std::vector<std::wstring>& right, int j, int rightCount);

// Aligns the two files' lines into the two panes' lists, which end up equally long. The lists are
// appended to (the caller reserves room).
void AlignLines(const std::vector<std::wstring>& left, const std::vector<std::wstring>& right,
                std::vector<DiffLine>& leftPane, std::vector<DiffLine>& rightPane);

// The lines whose kind is not LineKind::SAME, in order.
std::vector<DiffLine> DifferingLines(const std::vector<DiffLine>& lines);

// A file's bytes as text: those before the first zero byte, each the character of its value.
std::wstring TextFromBytes(const std::string& bytes);
