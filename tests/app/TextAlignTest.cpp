// How the text viewer pairs two files' lines, without any window: the line tests, and whole
// alignments of small texts and of real files with inserted, deleted and changed lines.
#include "app/TextAlign.h"
#include "base/Strings.h"
#include "fs/FilePrimitives.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <string>
#include <vector>

namespace {
using Lines = std::vector<std::wstring>;

// One facing pair as "kind left|right": "=" same, "~" changed, "<" left only, ">" right only.
std::vector<std::wstring> Align(const Lines& left, const Lines& right) {
    std::vector<DiffLine> leftPane, rightPane;
    AlignLines(left, right, leftPane, rightPane);
    // The sizes are checked with EXPECT, not ASSERT, because ASSERT returns without a value and
    // this function returns one. A mismatch is recorded and the run goes on, which is why the loop
    // below stops at the end of the shorter pane.
    EXPECT_EQ(leftPane.size(), rightPane.size());
    std::vector<std::wstring> pairs;
    for (size_t k = 0; k < leftPane.size() && k < rightPane.size(); ++k) {
        EXPECT_EQ(leftPane[k].kind, rightPane[k].kind) << "line " << k;
        // The kind's numeric value is the index here, so the enumerators must stay in the order
        // same, changed, left only, right only, starting at 0. Reordering them would change the
        // mark of each pair and fail the tables below.
        const wchar_t* marks = L"=~<>";
        // Both texts go in whatever the kind is, so "< alpha=1|" also proves that the pane facing
        // a one-sided line holds an empty text.
        pairs.push_back(std::wstring(1, marks[int(leftPane[k].kind)]) + L" " + leftPane[k].text + L"|" +
                        rightPane[k].text);
    }
    return pairs;
}

// The alignment as plain searches to the ends of both files, line by line: what the viewer must
// still show for files that differ in a few places.
std::vector<std::wstring> AlignBySearching(const Lines& left, const Lines& right) {
    const int n = int(left.size()), m = int(right.size());
    // Gives the distance from `from`, not an index, and -1 when nothing is similar. Unlike
    // ChooseGap it has no window and runs to the end of the lines.
    auto similarAhead = [](const std::wstring& line, const Lines& lines, int from) {
        for (int k = from; k < int(lines.size()); ++k)
            if (LinesSimilar(lines[size_t(k)], line))
                return k - from;
        return -1;
    };
    // Turns two distances into a step: 1 when the left line stands alone, 2 when the right one
    // does, -1 when neither comes back. The line that comes back sooner is kept for pairing and
    // the other side's lines are passed over first. On a tie, such as 1 and 1, the right line goes
    // out alone.
    auto alone = [](int backOnRight, int backOnLeft) {
        if (backOnLeft >= 0)
            return backOnRight >= 0 && backOnRight <= backOnLeft ? 2 : 1;
        return backOnRight >= 0 ? 2 : -1;
    };
    std::vector<std::wstring> pairs;
    int i = 0, j = 0;
    // Each round moves i, j or both forward by one, so the loop ends after at most n + m rounds.
    for (; i < n && j < m;) {
        const std::wstring& l = left[size_t(i)];
        const std::wstring& r = right[size_t(j)];
        // A step of -1 means that the two facing lines are paired. It stays so for equal lines,
        // for similar ones, and where neither line is significant, such as a brace against a blank
        // line.
        int step = -1;
        wchar_t mark = L'~';
        if (l == r)
            mark = L'=';
        else if (!LinesSimilar(l, r) && (IsSignificant(l) || IsSignificant(r))) {
            // An insignificant line is not searched for, since a brace or blank line turns up
            // nearly everywhere and would pull the alignment to a chance match. Equal lines are
            // tried first, and similar ones only if neither line comes back exactly.
            step = alone(IsSignificant(l) ? FindExact(l, right, j, m) : -1,
                         IsSignificant(r) ? FindExact(r, left, i, n) : -1);
            if (step < 0)
                step = alone(similarAhead(l, right, j), similarAhead(r, left, i));
        }
        if (step == 1)
            pairs.push_back(L"< " + left[size_t(i++)] + L"|");
        else if (step == 2)
            pairs.push_back(L"> |" + right[size_t(j++)]);
        else
            pairs.push_back(std::wstring(1, mark) + L" " + left[size_t(i++)] + L"|" + right[size_t(j++)]);
    }
    // At most one of these two loops does anything, because the main loop ends only when one side
    // is used up.
    for (; i < n; ++i)
        pairs.push_back(L"< " + left[size_t(i)] + L"|");
    for (; j < m; ++j)
        pairs.push_back(L"> |" + right[size_t(j)]);
    return pairs;
}

Lines FileLines(const std::wstring& path) {
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(path.c_str(), bytes));
    Lines lines;
    // The converted text is a temporary that lives until the end of this statement, so its pointer
    // holds during the split. The lines are wstrings with their own storage and stay valid
    // afterwards.
    SplitLines(TextFromBytes(bytes).c_str(), lines);
    return lines;
}
} // namespace

TEST(TextAlign, LinesSimilarWhenMoreThanHalfMatchesAtOneEnd) {
    // The match is measured against the shorter line and must exceed half: "value = 1" is 9 of 11
    // characters, and "1234" is 4 of 6, while 2 of 4 is not enough. Two empty lines have nothing
    // matching, so they are not similar although they are equal.
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        bool similar;
    } cases[] = {
        {L"value = 10;", L"value = 12;", true}, // prefix 9 of 11
        {L"abcd", L"abxy", false},              // exactly half at the start, nothing at the end
        {L"abcd", L"xycd", false},              // exactly half at the end
        {L"abcd", L"abcx", true},
        {L"xx1234", L"yy1234", true}, // only the end matches
        {L"abc", L"abcdefgh", true},  // the shorter line counts: all of it
        {L"", L"", false},
        {L"a", L"", false},
        {L"a", L"b", false},
    };
    for (const Case& c : cases) {
        // Both orders are tried, since the answer must not depend on which file a line comes from.
        EXPECT_EQ(LinesSimilar(c.a, c.b), c.similar) << c.a << " / " << c.b;
        EXPECT_EQ(LinesSimilar(c.b, c.a), c.similar) << c.b << " / " << c.a;
    }
}

TEST(TextAlign, SignificantLinesHaveMoreThanThreeLettersDigitsOrEquals) {
    // The characters need not stand together: "a=b=" reaches four with its equals signs, while "12
    // 3" has only three because the space does not count. Accented letters do not count either, so
    // four of them are still not significant.
    struct Case {
        const wchar_t* line;
        bool significant;
    } cases[] = {
        {L"abc", false},  {L"abcd", true},   {L"a=b=", true},
        {L"12 3", false}, {L"1234", true},   {L"{ };", false},
        {L"\t}", false},  {L"x-y-z", false}, {L"\x00e9\x00e9\x00e9\x00e9", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSignificant(c.line), c.significant) << c.line;
}

TEST(TextAlign, FindExactCountsFromTheStartAndStopsBeforeTheEnd) {
    const Lines lines = {L"a", L"b", L"c", L"b"};
    EXPECT_EQ(FindExact(L"b", lines, 0, 4), 1);
    EXPECT_EQ(FindExact(L"b", lines, 2, 4), 1); // the second "b", one after from
    // The end is exclusive: "c" stands at index 2, just outside the range 0 to 2.
    EXPECT_EQ(FindExact(L"c", lines, 0, 2), -1);
    EXPECT_EQ(FindExact(L"B", lines, 0, 4), -1); // case counts
    EXPECT_EQ(FindExact(L"a", lines, 4, 4), -1);
}

TEST(TextAlign, ChooseGapTable) {
    // The results mean the same as the steps in AlignBySearching: 1 for the left line alone, 2 for
    // the right line alone, -1 for pairing them. In the case where both come back, each is one
    // line ahead, so the tie gives 2.
    struct Case {
        const char* what;
        Lines left, right;
        int result;
    } cases[] = {
        {"neither significant", {L"b"}, {L"x"}, -1},
        {"right line comes back on the left", {L"alpha=1", L"beta=2"}, {L"beta=2"}, 1},
        {"left line comes back on the right", {L"beta=2"}, {L"new line", L"beta=2"}, 2},
        {"both come back, the left one sooner", {L"one1", L"two2"}, {L"two2", L"one1"}, 2},
        {"a similar line later on the right", {L"value = 10;"}, {L"inserted", L"value = 12;"}, 2},
        {"a similar line later on the left", {L"removed", L"value = 10;"}, {L"value = 12;"}, 1},
        {"nothing alike", {L"first line"}, {L"other text"}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseGap(c.left, 0, int(c.left.size()), c.right, 0, int(c.right.size())), c.result)
            << c.what;
}

TEST(TextAlign, AlignmentTable) {
    // In the inserted line case, "int second;" faces the comment and is found one line ahead on
    // the right, so the comment goes out alone. "Value = 1;" pairs as changed because 9 of its 10
    // characters match at the end.
    struct Case {
        const char* what;
        Lines left, right;
        std::vector<std::wstring> pairs;
    } cases[] = {
        {"single characters pair as changed",
         {L"a", L"b", L"c", L"d"},
         {L"a", L"x", L"c", L"d"},
         {L"= a|a", L"~ b|x", L"= c|c", L"= d|d"}},
        {"a first line only on the left",
         {L"alpha=1", L"beta=2", L"gamma=3"},
         {L"beta=2", L"gamma=3"},
         {L"< alpha=1|", L"= beta=2|beta=2", L"= gamma=3|gamma=3"}},
        {"similar lines", {L"value = 10;"}, {L"value = 12;"}, {L"~ value = 10;|value = 12;"}},
        // Equality counts case: another capital is a change, not an equal line.
        {"a line in other capitals is changed",
         {L"int a;", L"Value = 1;", L"int b;"},
         {L"int a;", L"value = 1;", L"int b;"},
         {L"= int a;|int a;", L"~ Value = 1;|value = 1;", L"= int b;|int b;"}},
        {"an inserted line on the right",
         {L"int first;", L"int second;"},
         {L"int first;", L"// a new comment", L"int second;"},
         {L"= int first;|int first;", L"> |// a new comment", L"= int second;|int second;"}},
        {"left longer", {L"same", L"more1", L"more2"}, {L"same"}, {L"= same|same", L"< more1|", L"< more2|"}},
        {"right longer", {L"same"}, {L"same", L"more"}, {L"= same|same", L"> |more"}},
        {"empty left", {}, {L"a", L"b"}, {L"> |a", L"> |b"}},
        {"empty right", {L"a"}, {}, {L"< a|"}},
        {"both empty", {}, {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Align(c.left, c.right), c.pairs) << c.what;
}

TEST(TextAlign, EqualFilesHaveNoDifferingLines) {
    std::vector<DiffLine> leftPane, rightPane;
    // The blank line matters: LinesSimilar says false for two empty lines, so equality has to be
    // tested before similarity for it to come out as the same.
    const Lines lines = {L"one", L"two", L"", L"three"};
    AlignLines(lines, lines, leftPane, rightPane);
    ASSERT_EQ(leftPane.size(), 4u);
    for (const DiffLine& line : leftPane)
        EXPECT_EQ(line.kind, LineKind::SAME);
    EXPECT_TRUE(DifferingLines(leftPane).empty());
}

TEST(TextAlign, RealFilesWithInsertedDeletedAndChangedLines) {
    TempDir dir;
    // Windows line ends on the left, Unix ones on the right: the lines are the same.
    ASSERT_TRUE(dir.WriteFile(L"left.c", "#include <stdio.h>\r\n"
                                         "int counter = 0;\r\n"
                                         "int removed_one = 1;\r\n"
                                         "int removed_two = 2;\r\n"
                                         "void run(void)\r\n"
                                         "{\r\n"
                                         "\tcounter = counter + 10;\r\n"
                                         "}\r\n"));
    ASSERT_TRUE(dir.WriteFile(L"right.c", "#include <stdio.h>\n"
                                          "int counter = 0;\n"
                                          "void run(void)\n"
                                          "{\n"
                                          "\tprintf(\"start\");\n"
                                          "\tcounter = counter + 12;\n"
                                          "}\n"));
    // "void run(void)" is found two lines ahead on the left, then one, so both removed lines go
    // out alone. The counter line has no exact match, but a similar one follows the printf line,
    // which is therefore right only. The line end after the last brace starts no further line.
    const std::vector<std::wstring> expected = {
        L"= #include <stdio.h>|#include <stdio.h>",
        L"= int counter = 0;|int counter = 0;",
        L"< int removed_one = 1;|",
        L"< int removed_two = 2;|",
        L"= void run(void)|void run(void)",
        L"= {|{",
        L"> |\tprintf(\"start\");",
        L"~ \tcounter = counter + 10;|\tcounter = counter + 12;",
        L"= }|}",
    };
    EXPECT_EQ(Align(FileLines(dir / L"left.c"), FileLines(dir / L"right.c")), expected);
}

// Source-like files of some thousand lines with a few changed, inserted, deleted and moved lines,
// among them a block that comes back farther ahead than similar lines are looked for: the viewer
// pairs them exactly as searching both files to their ends does.
TEST(TextAlign, FilesWithFewDifferencesAlignAsSearchingToTheEnds) {
    Lines base;
    unsigned seed = 12345;
    // The fixed seed gives the same sequence of numbers on each run, so a failure can be repeated.
    // Unsigned arithmetic wraps without undefined behaviour, and the high bits are used because
    // the low bits of such a generator repeat in short cycles.
    auto next = [&seed](unsigned range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    const wchar_t* shapes[] = {L"    total_%u = compute(value_%u, %u);",
                               L"    if (flag_%u > %u) {",
                               L"        log(\"step %u of %u\");",
                               L"    }",
                               L"",
                               L"// part %u, %u"};
    for (int k = 0; k < 6000; ++k) {
        wchar_t line[96];
        // All shapes get three numbers; printf-style functions evaluate surplus arguments and
        // ignore them. Shapes without a number produce many identical lines, which tempt the
        // alignment to wrong matches.
        swprintf(line, 96, shapes[next(6)], next(90000), next(90000), next(90000));
        base.push_back(line);
    }
    struct Case {
        const char* what;
        std::function<void(Lines&, Lines&)> edit;
    } cases[] = {
        {"changed lines",
         [](Lines&, Lines& right) {
             // Text added at the end leaves the old line whole as a prefix, so a line that was not
             // blank stays similar to its counterpart.
             for (size_t k = 100; k < right.size(); k += 700)
                 right[k] += L" // changed";
         }},
        {"inserted and deleted lines",
         [](Lines& left, Lines& right) {
             right.insert(right.begin() + 300, {L"    added_line = 1;", L"    }", L"    another_one = 2;"});
             right.erase(right.begin() + 2500, right.begin() + 2510);
             left.erase(left.begin() + 4000);
             left.insert(left.begin() + 5000, L"    only_on_the_left(3);");
         }},
        {"a block moved farther than the similar search",
         [](Lines&, Lines& right) {
             // The block is copied before the erase, which would otherwise destroy it. The right
             // file then has 5940 lines, so the insert position, 1700 plus SIMILAR_SEARCH_LINES,
             // must not exceed that if the constant is raised.
             const Lines block(right.begin() + 200, right.begin() + 260);
             right.erase(right.begin() + 200, right.begin() + 260);
             right.insert(right.begin() + 200 + SIMILAR_SEARCH_LINES + 1500, block.begin(), block.end());
         }},
        {"an inserted line before one changed at its start",
         [](Lines& left, Lines& right) {
             // Going from the highest position down keeps the smaller ones unmoved by the inserts,
             // so left[k] and right[k] still come from the same base line.
             for (int k = 5150; k >= 150; k -= 1000) {
                 // The shared ending is far longer than the differing start, which makes the two
                 // lines similar. With the number last, lines made for different k share only
                 // "150" at their ends and do not match each other.
                 const std::wstring tail =
                     L" is said with the same long ending on both sides, " + std::to_wstring(k);
                 left[size_t(k)] = L"first words" + tail;
                 right[size_t(k)] = L"other start" + tail;
                 right.insert(right.begin() + k, L"#define EXTRA_SETTING " + std::to_wstring(k));
             }
         }},
        {"the right file cut short", [](Lines&, Lines& right) { right.resize(4321); }},
    };
    for (const Case& c : cases) {
        // Each case edits fresh copies, so no edit carries over to the next case.
        Lines left = base, right = base;
        c.edit(left, right);
        EXPECT_EQ(Align(left, right), AlignBySearching(left, right)) << c.what;
    }
}

// Two wholly different files: a line similar to an unmatched one is not looked for beyond the
// search window, so such files open without a search through both of them for every line.
TEST(TextAlign, SimilarLinesAreLookedForOnlyWithinTheWindow) {
    // The similar line stands at offset `distance`, after that many unrelated ones. The first
    // value puts it at the last offset still searched, the second one past it, where the lines are
    // paired as changed instead.
    for (const int distance : {SIMILAR_SEARCH_LINES - 1, SIMILAR_SEARCH_LINES}) {
        Lines left = {L"value = 10;"};
        Lines right(size_t(distance), L"unrelated text");
        right.push_back(L"value = 12;");
        const int expected = distance < SIMILAR_SEARCH_LINES ? 2 : -1;
        EXPECT_EQ(ChooseGap(left, 0, 1, right, 0, int(right.size())), expected) << distance;
        EXPECT_EQ(Align(left, right).front()[0], expected == 2 ? L'>' : L'~') << distance;
    }
    // An equal line is found however far ahead it comes back.
    Lines left = {L"first line", L"gamma=3"};
    Lines right(50000, L"other text");
    right.push_back(L"first line");
    EXPECT_EQ(ChooseGap(left, 0, 2, right, 0, int(right.size())), 2);
    const std::vector<std::wstring> pairs = Align(left, right);
    // The total is 50000 right-only lines, the equal pair, and "gamma=3" left over on the left.
    ASSERT_EQ(pairs.size(), 50002u);
    EXPECT_EQ(pairs[50000], L"= first line|first line");
}

TEST(TextAlign, BytesAfterAZeroAreNotShownAndHighBytesKeepTheirValue) {
    // The length is given because a string built from the bare literal would end at the zero, and
    // the test needs bytes after it. The expected text keeps its line end, since splitting is a
    // separate step, and byte E9 becomes the character 00E9.
    const std::string bytes("caf\xe9\r\nend\0hidden", 15);
    EXPECT_EQ(TextFromBytes(bytes), std::wstring(L"caf\x00e9\r\nend"));
    // A two-byte encoding shows only its first character.
    EXPECT_EQ(TextFromBytes(std::string("a\0b\0", 4)), L"a");
}
