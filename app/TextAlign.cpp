#include "app/TextAlign.h"

#include <algorithm>

namespace {
bool CountsInLine(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') || c == L'=';
}

// Appends one facing pair: kind decides which side holds a line and which an empty one.
void AppendPair(std::vector<DiffLine>& leftPane, std::vector<DiffLine>& rightPane, LineKind kind,
                const std::wstring* leftLine, const std::wstring* rightLine) {
    leftPane.push_back(DiffLine{leftLine ? *leftLine : std::wstring(), kind});
    rightPane.push_back(DiffLine{rightLine ? *rightLine : std::wstring(), kind});
}
} // namespace

bool LinesSimilar(const std::wstring& a, const std::wstring& b) {
    if (a.empty() || b.empty())
        return false;
    const size_t shorter = std::min(a.size(), b.size());
    size_t prefix = 0;
    while (prefix < shorter && a[prefix] == b[prefix])
        ++prefix;
    // More than half: exactly half is not similar.
    if (prefix * 2 > shorter)
        return true;
    size_t suffix = 0;
    while (suffix < shorter && a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix])
        ++suffix;
    return suffix * 2 > shorter;
}

bool IsSignificant(const std::wstring& line) {
    int count = 0;
    for (wchar_t c : line)
        if (CountsInLine(c) && ++count > 3)
            return true;
    return false;
}

int FindExact(const std::wstring& line, const std::vector<std::wstring>& lines, int from, int to) {
    for (int k = 0; from + k < to; ++k)
        if (lines[size_t(from + k)] == line)
            return k;
    return -1;
}

namespace {
// The smallest k with from + k < to and lines[from + k] similar to line; -1 when there is none.
int FindSimilar(const std::wstring& line, const std::vector<std::wstring>& lines, int from, int to) {
    for (int k = 0; from + k < to; ++k)
        if (LinesSimilar(lines[size_t(from + k)], line))
            return k;
    return -1;
}
} // namespace

int ChooseGap(const std::vector<std::wstring>& left, int i, int leftCount,
              const std::vector<std::wstring>& right, int j, int rightCount) {
    const std::wstring& l = left[size_t(i)];
    const std::wstring& r = right[size_t(j)];
    const bool leftSignificant = IsSignificant(l);
    const bool rightSignificant = IsSignificant(r);
    if (!leftSignificant && !rightSignificant)
        return -1;
    const int dL = leftSignificant ? FindExact(l, right, j, rightCount) : -1;
    const int dR = rightSignificant ? FindExact(r, left, i, leftCount) : -1;
    // R[j] comes back later on the left, so the left lines before it stand alone, unless L[i]
    // comes back on the right at least as soon.
    if (dR >= 0)
        return dL >= 0 && dL <= dR ? 2 : 1;
    if (dL >= 0)
        return 2;
    const int sL = FindSimilar(l, right, j, rightCount);
    const int sR = FindSimilar(r, left, i, leftCount);
    if (sR >= 0)
        return sL >= 0 && sL <= sR ? 2 : 1;
    if (sL >= 0)
        return 2;
    return -1;
}

void AlignLines(const std::vector<std::wstring>& left, const std::vector<std::wstring>& right,
                std::vector<DiffLine>& leftPane, std::vector<DiffLine>& rightPane) {
    const int n = int(left.size());
    const int m = int(right.size());
    int i = 0;
    int j = 0;
    while (i < n) {
        if (j == m) {
            for (; i < n; ++i)
                AppendPair(leftPane, rightPane, LEFT_ONLY, &left[size_t(i)], nullptr);
            break;
        }
        const std::wstring& l = left[size_t(i)];
        const std::wstring& r = right[size_t(j)];
        if (l == r) {
            AppendPair(leftPane, rightPane, SAME, &l, &r);
            ++i, ++j;
        } else if (LinesSimilar(l, r)) {
            AppendPair(leftPane, rightPane, CHANGED, &l, &r);
            ++i, ++j;
        } else {
            switch (ChooseGap(left, i, n, right, j, m)) {
            case 1:
                AppendPair(leftPane, rightPane, LEFT_ONLY, &l, nullptr);
                ++i;
                break;
            case 2:
                AppendPair(leftPane, rightPane, RIGHT_ONLY, nullptr, &r);
                ++j;
                break;
            default:
                AppendPair(leftPane, rightPane, CHANGED, &l, &r);
                ++i, ++j;
                break;
            }
        }
    }
    for (; j < m; ++j)
        AppendPair(leftPane, rightPane, RIGHT_ONLY, nullptr, &right[size_t(j)]);
}

std::vector<DiffLine> DifferingLines(const std::vector<DiffLine>& lines) {
    std::vector<DiffLine> differing;
    for (const DiffLine& line : lines)
        if (line.kind != SAME)
            differing.push_back(line);
    return differing;
}

std::wstring TextFromBytes(const std::string& bytes) {
    std::wstring text;
    const size_t end = std::min(bytes.find('\0'), bytes.size());
    text.reserve(end);
    for (size_t k = 0; k < end; ++k)
        text.push_back(wchar_t(static_cast<unsigned char>(bytes[k])));
    return text;
}
