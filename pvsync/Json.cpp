/*
 * Builds JSON text in one growing string. JsonString quotes and escapes a value, while JsonWriter
 * places commas, line breaks and two-space indents as members are added. Key runs before each
 * member, Open and Close change the depth, and first tells them whether a comma is due, so the
 * caller must pair each Begin with its End.
 */
#include "pvsync/Json.h"

#include <cwchar>

std::wstring JsonString(const std::wstring& text) {
    std::wstring out = L"\"";
    for (wchar_t c : text) {
        switch (c) {
        case L'"':
            out += L"\\\"";
            break;
        case L'\\':
            out += L"\\\\";
            break;
        case L'\n':
            out += L"\\n";
            break;
        case L'\r':
            out += L"\\r";
            break;
        case L'\t':
            out += L"\\t";
            break;
        default:
            if (c < 0x20 || c > 0x7E) {
                wchar_t escape[8];
                swprintf(escape, 8, L"\\u%04x", unsigned(c));
                out += escape;
            } else {
                out += c;
            }
        }
    }
    out += L'"';
    return out;
}

void JsonWriter::Key(const wchar_t* key) {
    if (!first)
        text += L',';
    first = false;
    if (depth > 0) {
        text += L'\n';
        text.append(size_t(depth) * 2, L' ');
    }
    // Elements of an array have no key and pass null.
    if (key) {
        text += JsonString(key);
        text += L": ";
    }
}

void JsonWriter::Open(const wchar_t* key, wchar_t bracket) {
    // The outermost bracket is no member of anything: it gets no comma or indent, and a key given
    // for it is dropped.
    if (depth > 0)
        Key(key);
    text += bracket;
    first = true;
    ++depth;
}

void JsonWriter::Close(wchar_t bracket) {
    --depth;
    // With no member written, first is still true and the brackets stay together, as in {}.
    if (!first) {
        text += L'\n';
        text.append(size_t(depth) * 2, L' ');
    }
    text += bracket;
    // The container just closed is itself a member of the level around it, so the next sibling
    // needs a comma.
    first = false;
}

void JsonWriter::String(const wchar_t* key, const std::wstring& value) {
    Key(key);
    text += JsonString(value);
}

void JsonWriter::Number(const wchar_t* key, int64_t value) {
    Key(key);
    text += std::to_wstring(value);
}

void JsonWriter::Bool(const wchar_t* key, bool value) {
    Key(key);
    text += value ? L"true" : L"false";
}
