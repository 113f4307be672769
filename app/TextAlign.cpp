#include "app/TextAlign.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>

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
using Lines = std::vector<std::wstring>;

// Similar lines agree in more than half of the shorter one, h = shorter / 2 + 1 characters, at
// the start or at the end. So they agree in the first (or last) 2^e characters, where 2^e is the
// largest power of two up to h, at most 2^(LEVELS - 1): a line's level is that e for its own
// length, and a pair's level is the smaller of the two. Lines are filed under the hashes of those
// ends, so that a similar line is looked for among the few that may be similar.
constexpr int LEVELS = 5;

int LevelOf(size_t length) {
    const unsigned half = unsigned(std::min<size_t>(length / 2 + 1, 1u << (LEVELS - 1)));
    return 31 - __builtin_clz(half);
}

uint32_t HashOfEnd(const std::wstring& line, size_t count, bool atEnd) {
    uint32_t hash = 2166136261u;
    for (size_t c = 0; c < count; ++c)
        hash = (hash ^ uint16_t(atEnd ? line[line.size() - 1 - c] : line[c])) * 16777619u;
    return hash;
}

// A shelf of the similar-line index: which end, which level, and whether it holds the lines of
// exactly that level or of that level and above.
uint64_t ShelfKey(bool atEnd, bool andAbove, int level, uint32_t hash) {
    return uint64_t(hash) | uint64_t(level) << 32 | uint64_t(andAbove) << 40 | uint64_t(atEnd) << 41;
}

// One side's lines filed by their ends: every non-empty line under its own level and under every
// level up to it ("and above"), once for its start and once for its end; empty lines are never
// similar.
class SimilarIndex {
public:
    // Only the shelves the other side's lines will look at are filled: lines of level e look at
    // the "and above" shelf of e and at the own-level shelves below e.
    SimilarIndex(const std::vector<std::wstring>& lines, const std::vector<std::wstring>& others) {
        bool asked[LEVELS] = {};
        for (const std::wstring& line : others)
            if (!line.empty())
                asked[LevelOf(line.size())] = true;
        bool askedBelow[LEVELS] = {};
        for (int e = LEVELS - 2; e >= 0; --e)
            askedBelow[e] = askedBelow[e + 1] || asked[e + 1];
        for (size_t k = 0; k < lines.size(); ++k) {
            const std::wstring& line = lines[k];
            if (line.empty())
                continue;
            const int level = LevelOf(line.size());
            for (bool atEnd : {false, true})
                for (int e = 0; e <= level; ++e) {
                    const bool andAbove = asked[e];
                    const bool own = e == level && askedBelow[e];
                    if (!andAbove && !own)
                        continue;
                    const uint32_t hash = HashOfEnd(line, size_t(1) << e, atEnd);
                    if (andAbove)
                        shelves.push_back({ShelfKey(atEnd, true, e, hash), int(k)});
                    if (own)
                        shelves.push_back({ShelfKey(atEnd, false, e, hash), int(k)});
                }
            anyOfLevel[level] = true;
        }
        std::sort(shelves.begin(), shelves.end());
        // Where each shelf starts, by an open-addressed table of the distinct keys.
        size_t size = 16;
        while (size < shelves.size() * 2)
            size *= 2;
        table.assign(size, Range{-1, -1});
        for (size_t k = 0; k < shelves.size(); ++k) {
            Range& range = table[Slot(shelves[k].key)];
            if (range.start < 0)
                range.start = int(k);
            range.end = int(k) + 1;
        }
    }

    // The first line from `from` up to `to` (exclusive) similar to line; `to` when there is none.
    int FirstSimilar(const std::vector<std::wstring>& lines, const std::wstring& line, int from,
                     int to) const {
        if (line.empty())
            return to;
        const int level = LevelOf(line.size());
        int best = to;
        for (bool atEnd : {false, true})
            for (int e = 0; e <= level; ++e) {
                // Lines of a lower level pair at theirs; lines of this level or above at this one.
                if (e < level && !anyOfLevel[e])
                    continue;
                const uint64_t key = ShelfKey(atEnd, e == level, e, HashOfEnd(line, size_t(1) << e, atEnd));
                const Range range = table[Slot(key)];
                if (range.start < 0)
                    continue;
                const auto shelfEnd = shelves.begin() + range.end;
                auto k = std::lower_bound(shelves.begin() + range.start, shelfEnd, Entry{key, from});
                for (; k != shelfEnd && k->line < best; ++k)
                    if (LinesSimilar(lines[size_t(k->line)], line)) {
                        best = k->line;
                        break;
                    }
            }
        return best;
    }

private:
    struct Entry {
        uint64_t key;
        int line;
        bool operator<(const Entry& other) const {
            return key != other.key ? key < other.key : line < other.line;
        }
    };
    // The table slot of a key: the first free one or the one holding it.
    size_t Slot(uint64_t key) const {
        const size_t mask = table.size() - 1;
        size_t slot = size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
        while (table[slot].start >= 0 && shelves[size_t(table[slot].start)].key != key)
            slot = (slot + 1) & mask;
        return slot;
    }

    struct Range {
        int start;
        int end;
    };
    std::vector<Entry> shelves;
    std::vector<Range> table;
    bool anyOfLevel[LEVELS] = {};
};

// The smallest k with from + k < to and lines[from + k] similar to line; -1 when there is none.
int FindSimilar(const std::wstring& line, const Lines& lines, int from, int to) {
    for (int k = 0; from + k < to; ++k)
        if (LinesSimilar(lines[size_t(from + k)], line))
            return k;
    return -1;
}

int SimilarSearchEnd(int from, int to) {
    return to - from > SIMILAR_SEARCH_LINES ? from + SIMILAR_SEARCH_LINES : to;
}

// Of two distances to a line that comes back (-1: it does not), which line stands alone: 1 the
// left one, 2 the right one, 0 when neither comes back. backOnLeft is how soon the right line
// reappears on the left; the left lines before it stand alone, unless the left line reappears on
// the right at least as soon.
int SoonerReturn(int backOnRight, int backOnLeft) {
    if (backOnLeft >= 0)
        return backOnRight >= 0 && backOnRight <= backOnLeft ? 2 : 1;
    if (backOnRight >= 0)
        return 2;
    return 0;
}

// The two files' lines with what the alignment asks of them again and again: equal lines share
// one number, and where a number comes back is a lookup instead of a search.
class LineIndex {
public:
    LineIndex(const Lines& left, const Lines& right) : lines{&left, &right} {
        std::unordered_map<std::wstring_view, int> numbers;
        numbers.reserve(left.size() + right.size());
        for (int side = 0; side < 2; ++side) {
            ids[side].reserve(lines[side]->size());
            for (const std::wstring& line : *lines[side]) {
                ids[side].push_back(numbers.emplace(line, int(numbers.size())).first->second);
            }
        }
        // Per side, the positions of every number in order: those of number x are
        // positions[first[x]] up to positions[first[x + 1]].
        for (int side = 0; side < 2; ++side) {
            first[side].assign(numbers.size() + 1, 0);
            for (int id : ids[side])
                ++first[side][size_t(id) + 1];
            for (size_t x = 1; x < first[side].size(); ++x)
                first[side][x] += first[side][x - 1];
            positions[side].resize(ids[side].size());
            std::vector<int> next(first[side].begin(), first[side].end() - 1);
            for (size_t k = 0; k < ids[side].size(); ++k)
                positions[side][size_t(next[size_t(ids[side][k])]++)] = int(k);
        }
    }

    bool Equal(int i, int j) const { return ids[0][size_t(i)] == ids[1][size_t(j)]; }

    // The smallest k with line from + k of `side` equal to line `at` of the other side; -1 when
    // there is none.
    int ComesBack(int side, int from, int at) const {
        const int id = ids[1 - side][size_t(at)];
        const auto begin = positions[side].begin() + first[side][size_t(id)];
        const auto end = positions[side].begin() + first[side][size_t(id) + 1];
        const auto found = std::lower_bound(begin, end, from);
        return found == end ? -1 : *found - from;
    }

    // As FindSimilar for line `at` of the other side, from line `from` of `side`, within the
    // similar search window. A side is filed the first time it is searched: files that differ in a
    // few places rarely are.
    int SimilarAhead(int side, int from, int at) const {
        if (!similar[side])
            similar[side] = std::make_unique<SimilarIndex>(*lines[side], *lines[1 - side]);
        const int to = SimilarSearchEnd(from, int(lines[side]->size()));
        const int found = similar[side]->FirstSimilar(*lines[side], (*lines[1 - side])[size_t(at)], from, to);
        return found < to ? found - from : -1;
    }

private:
    const Lines* lines[2];
    std::vector<int> ids[2];
    mutable std::unique_ptr<SimilarIndex> similar[2];
    std::vector<int> first[2];
    std::vector<int> positions[2];
};

constexpr int LEFT = 0;
constexpr int RIGHT = 1;

int ChooseGap(const LineIndex& index, const Lines& left, int i, const Lines& right, int j) {
    const bool leftSignificant = IsSignificant(left[size_t(i)]);
    const bool rightSignificant = IsSignificant(right[size_t(j)]);
    if (!leftSignificant && !rightSignificant)
        return -1;
    const int dL = leftSignificant ? index.ComesBack(RIGHT, j, i) : -1;
    const int dR = rightSignificant ? index.ComesBack(LEFT, i, j) : -1;
    if (const int alone = SoonerReturn(dL, dR))
        return alone;
    const int sL = index.SimilarAhead(RIGHT, j, i);
    const int sR = index.SimilarAhead(LEFT, i, j);
    if (const int alone = SoonerReturn(sL, sR))
        return alone;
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
    if (const int alone = SoonerReturn(dL, dR))
        return alone;
    const int sL = FindSimilar(l, right, j, SimilarSearchEnd(j, rightCount));
    const int sR = FindSimilar(r, left, i, SimilarSearchEnd(i, leftCount));
    if (const int alone = SoonerReturn(sL, sR))
        return alone;
    return -1;
}

void AlignLines(const std::vector<std::wstring>& left, const std::vector<std::wstring>& right,
                std::vector<DiffLine>& leftPane, std::vector<DiffLine>& rightPane) {
    const int n = int(left.size());
    const int m = int(right.size());
    const LineIndex index(left, right);
    int i = 0;
    int j = 0;
    while (i < n) {
        if (j == m) {
            for (; i < n; ++i)
                AppendPair(leftPane, rightPane, LineKind::LEFT_ONLY, &left[size_t(i)], nullptr);
            break;
        }
        const std::wstring& l = left[size_t(i)];
        const std::wstring& r = right[size_t(j)];
        if (index.Equal(i, j)) {
            AppendPair(leftPane, rightPane, LineKind::SAME, &l, &r);
            ++i, ++j;
        } else if (LinesSimilar(l, r)) {
            AppendPair(leftPane, rightPane, LineKind::CHANGED, &l, &r);
            ++i, ++j;
        } else {
            switch (ChooseGap(index, left, i, right, j)) {
            case 1:
                AppendPair(leftPane, rightPane, LineKind::LEFT_ONLY, &l, nullptr);
                ++i;
                break;
            case 2:
                AppendPair(leftPane, rightPane, LineKind::RIGHT_ONLY, nullptr, &r);
                ++j;
                break;
            default:
                AppendPair(leftPane, rightPane, LineKind::CHANGED, &l, &r);
                ++i, ++j;
                break;
            }
        }
    }
    for (; j < m; ++j)
        AppendPair(leftPane, rightPane, LineKind::RIGHT_ONLY, nullptr, &right[size_t(j)]);
}

std::vector<DiffLine> DifferingLines(const std::vector<DiffLine>& lines) {
    std::vector<DiffLine> differing;
    for (const DiffLine& line : lines)
        if (line.kind != LineKind::SAME)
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
