/*
 * Turns a JSON text into a tree of values by recursive descent. Parse keeps a copy of the text and
 * a read position that the helpers share; on success a helper leaves the position just past what
 * it took. ParseValue picks the form from the first character and calls itself for array items and
 * object members, so a failure in a nested value fails the whole parse. The finished tree is then
 * read by key and item.
 */
#pragma once
// A small JSON parser of the test's own, to check that pvsync's output is JSON and to read it:
// the whole grammar (objects, arrays, strings with every escape, numbers, true, false, null),
// nothing after the value but white space.
#include <cstdint>
#include <cwchar>
#include <map>
#include <memory>
#include <string>
#include <vector>

// kind tells which of the other fields was filled; the rest keep their defaults, so reading the
// wrong one gives false, 0 or empty rather than an error.
struct JsonValue {
    enum Kind { NUL, BOOL, NUMBER, STRING, ARRAY, OBJECT } kind = NUL;
    bool boolean = false;
    double number = 0;
    std::wstring text;
    std::vector<JsonValue> items;
    std::map<std::wstring, JsonValue> members;

    // A missing key gives a shared empty value instead of inserting one, so lookups can be
    // chained. A missing member therefore reads like one that is false, 0 or empty; Has tells them
    // apart.
    const JsonValue& operator[](const wchar_t* key) const {
        static const JsonValue none;
        auto found = members.find(key);
        return found == members.end() ? none : found->second;
    }
    bool Has(const wchar_t* key) const { return members.count(key) != 0; }
};

class JsonParser {
public:
    // True when text is exactly one JSON value (surrounded by white space at most).
    bool Parse(const std::wstring& text, JsonValue& value) {
        s = text;
        i = 0;
        if (!ParseValue(value, 0))
            return false;
        SkipSpace();
        return i == s.size();
    }

private:
    std::wstring s;
    size_t i = 0;

    void SkipSpace() {
        while (i < s.size() && (s[i] == L' ' || s[i] == L'\t' || s[i] == L'\n' || s[i] == L'\r'))
            ++i;
    }
    // Moves on only when the word matches. No check is made of what follows it: in "nullx" the
    // null is taken, and the x then fails where the caller expects a comma, a bracket or the end.
    bool Literal(const wchar_t* word) {
        const size_t n = wcslen(word);
        if (s.compare(i, n, word) != 0)
            return false;
        i += n;
        return true;
    }
    static int Hex(wchar_t c) {
        if (c >= L'0' && c <= L'9')
            return c - L'0';
        if (c >= L'a' && c <= L'f')
            return c - L'a' + 10;
        if (c >= L'A' && c <= L'F')
            return c - L'A' + 10;
        return -1;
    }
    bool ParseString(std::wstring& out) {
        if (i >= s.size() || s[i] != L'"')
            return false;
        ++i;
        out.clear();
        while (i < s.size()) {
            wchar_t c = s[i++];
            if (c == L'"')
                return true;
            // Control characters must come escaped, so a raw line break inside a string fails the
            // parse.
            if (c < 0x20)
                return false;
            if (c != L'\\') {
                out += c;
                continue;
            }
            if (i >= s.size())
                return false;
            c = s[i++];
            switch (c) {
            case L'"':
            case L'\\':
            case L'/':
                out += c;
                break;
            case L'b':
                out += L'\b';
                break;
            case L'f':
                out += L'\f';
                break;
            case L'n':
                out += L'\n';
                break;
            case L'r':
                out += L'\r';
                break;
            case L't':
                out += L'\t';
                break;
            case L'u': {
                if (i + 4 > s.size())
                    return false;
                int code = 0;
                for (int k = 0; k < 4; ++k) {
                    const int digit = Hex(s[i++]);
                    if (digit < 0)
                        return false;
                    code = code * 16 + digit;
                }
                out += wchar_t(code);
                break;
            }
            default:
                return false;
            }
        }
        return false;
    }
    bool ParseNumber(double& out) {
        const size_t start = i;
        if (i < s.size() && s[i] == L'-')
            ++i;
        if (i >= s.size() || !iswdigit(s[i]))
            return false;
        // A leading zero stands alone: "01" gives 0 here, and the 1 left over makes the caller
        // fail.
        if (s[i] == L'0')
            ++i;
        else
            while (i < s.size() && iswdigit(s[i]))
                ++i;
        if (i < s.size() && s[i] == L'.') {
            ++i;
            if (i >= s.size() || !iswdigit(s[i]))
                return false;
            while (i < s.size() && iswdigit(s[i]))
                ++i;
        }
        if (i < s.size() && (s[i] == L'e' || s[i] == L'E')) {
            ++i;
            if (i < s.size() && (s[i] == L'+' || s[i] == L'-'))
                ++i;
            if (i >= s.size() || !iswdigit(s[i]))
                return false;
            while (i < s.size() && iswdigit(s[i]))
                ++i;
        }
        // The form is checked by hand above because wcstod alone would also take "inf",
        // hexadecimal or leading spaces.
        out = wcstod(s.substr(start, i - start).c_str(), nullptr);
        return true;
    }
    bool ParseValue(JsonValue& value, int depth) {
        // Bounds the recursion, and with it the stack: the outermost value has depth 0, and one at
        // depth 65 is refused.
        if (depth > 64)
            return false;
        SkipSpace();
        if (i >= s.size())
            return false;
        value = JsonValue();
        const wchar_t c = s[i];
        if (c == L'{') {
            value.kind = JsonValue::OBJECT;
            ++i;
            SkipSpace();
            if (i < s.size() && s[i] == L'}') {
                ++i;
                return true;
            }
            for (;;) {
                SkipSpace();
                std::wstring key;
                if (!ParseString(key))
                    return false;
                SkipSpace();
                if (i >= s.size() || s[i++] != L':')
                    return false;
                // The count must come first, since members[key] creates the entry. A repeated key
                // is refused.
                if (value.members.count(key) || !ParseValue(value.members[key], depth + 1))
                    return false;
                SkipSpace();
                if (i < s.size() && s[i] == L',') {
                    ++i;
                    continue;
                }
                return i < s.size() && s[i++] == L'}';
            }
        }
        if (c == L'[') {
            value.kind = JsonValue::ARRAY;
            ++i;
            SkipSpace();
            if (i < s.size() && s[i] == L']') {
                ++i;
                return true;
            }
            for (;;) {
                value.items.emplace_back();
                // After a comma another item is required, so "[1,]" fails here on the bracket.
                if (!ParseValue(value.items.back(), depth + 1))
                    return false;
                SkipSpace();
                if (i < s.size() && s[i] == L',') {
                    ++i;
                    continue;
                }
                return i < s.size() && s[i++] == L']';
            }
        }
        if (c == L'"') {
            value.kind = JsonValue::STRING;
            return ParseString(value.text);
        }
        if (Literal(L"true") || Literal(L"false")) {
            value.kind = JsonValue::BOOL;
            // Literal has moved past the word, so these are its last two letters: "ue" for true,
            // "se" for false.
            value.boolean = s[i - 1] == L'e' && s[i - 2] == L'u';
            return true;
        }
        if (Literal(L"null"))
            return true;
        value.kind = JsonValue::NUMBER;
        // Whatever matched nothing above ends here, and a stray character fails at the first digit
        // check.
        return ParseNumber(value.number);
    }
};
