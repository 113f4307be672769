#pragma once
// Writing JSON text: strings with their escapes, and objects and arrays built member by member.
#include <cstdint>
#include <string>

// The text as a JSON string, quotes included; characters outside ASCII as \u escapes, so that
// the output is plain ASCII whatever reads it.
std::wstring JsonString(const std::wstring& text);

class JsonWriter {
public:
    void BeginObject(const wchar_t* key = nullptr) { Open(key, L'{'); }
    void EndObject() { Close(L'}'); }
    void BeginArray(const wchar_t* key = nullptr) { Open(key, L'['); }
    void EndArray() { Close(L']'); }
    void String(const wchar_t* key, const std::wstring& value);
    void Number(const wchar_t* key, int64_t value);
    void Bool(const wchar_t* key, bool value);
    const std::wstring& Text() const { return text; }

private:
    void Key(const wchar_t* key);
    void Open(const wchar_t* key, wchar_t bracket);
    void Close(wchar_t bracket);

    std::wstring text;
    bool first = true; // no member yet at this level
    int depth = 0;
};
