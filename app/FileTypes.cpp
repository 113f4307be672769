/*
 * Holds two separate tables keyed by extension: one gives the icon index, the other tells which
 * files count as text. Neither is derived from the other: dtd is text but has no icon entry, while
 * pdf has an icon and is not text. Both are matched exactly, so extensions must arrive in lower
 * case and without the dot.
 */
#include "app/FileTypes.h"

#include <algorithm>
#include <cwchar>
#include <iterator>

namespace {

struct ExtensionIcon {
    const wchar_t* extension;
    int icon;
};

// Several extensions may share an icon, as png and jpg share 21. No entry uses 0, because a lookup
// answers 0 for an extension that is not listed.
const ExtensionIcon extensionTable[] = {
    {L"css", 1},       {L"cs", 2},       {L"sql", 3},  {L"dat", 3},     {L"pdb", 3},      {L"sdf", 3},
    {L"opensdf", 3},   {L"suo", 3},      {L"bin", 3},  {L"mdf", 3},     {L"vsix", 3},     {L"db", 3},
    {L"xml", 4},       {L"wxs", 4},      {L"cdr", 5},  {L"cpt", 6},     {L"clk", 7},      {L"cpp", 8},
    {L"c", 9},         {L"m", 10},       {L"qev", 11}, {L"zaw", 12},    {L"zom", 13},     {L"jep", 14},
    {L"dll", 15},      {L"js", 15},      {L"obj", 15}, {L"wuk", 16},    {L"csv", 17},     {L"exe", 18},
    {L"lib", 18},      {L"h", 19},       {L"htm", 20}, {L"html", 20},   {L"mht", 20},     {L"bmp", 21},
    {L"png", 21},      {L"jpg", 21},     {L"gif", 21}, {L"emf", 21},    {L"tif", 21},     {L"svg", 21},
    {L"pcx", 21},      {L"tga", 21},     {L"xls", 22}, {L"xlsx", 22},   {L"ppt", 23},     {L"pptx", 23},
    {L"doc", 24},      {L"docx", 24},    {L"sln", 25}, {L"vcproj", 25}, {L"vcxproj", 25}, {L"dsw", 25},
    {L"manifest", 25}, {L"filters", 25}, {L"pdf", 26}, {L"rc", 27},     {L"bat", 28},     {L"txt", 28},
    {L"tex", 28},      {L"log", 28},     {L"ini", 28}, {L"gwu", 29},    {L"chm", 30},     {L"zip", 31},
    {L"gzip", 31},     {L"gz", 31},      {L"tar", 31}, {L"rar", 31},    {L"java", 32},    {L"class", 32},
    {L"vi", 33},       {L"ai", 34},      {L"psd", 35}, {L"pvn", 36},    {L"wav", 37},     {L"mp3", 37},
    {L"flv", 38},      {L"avi", 38},     {L"mp4", 38}, {L"json", 39},   {L"mij", 40},     {L"eps", 41},
    {L"ps", 41},       {L"bex", 42},     {L"nuq", 43}, {L"ico", 44},
};

const wchar_t* const textTypes[] = {
    L"txt",   L"html", L"htm", L"css",      L"js",      L"c",       L"h",     L"cpp", L"rc",  L"cs",
    L"java",  L"xml",  L"sln", L"manifest", L"vcxproj", L"filters", L"users", L"dtd", L"xsl", L"vsz",
    L"vsdir", L"sql",  L"bat", L"json",     L"tex",     L"log",     L"ini",   L"wxs",
};

} // namespace

void FillExtensionIcons(ExtensionIconMap& icons) {
    // emplace keeps an entry that is already there, so an extension put in the map beforehand
    // keeps its icon.
    for (const ExtensionIcon& entry : extensionTable)
        icons.emplace(entry.extension, entry.icon);
}

bool IsTextType(const std::wstring& extension) {
    // The whole string is compared by content, so an empty extension matches nothing and is not
    // text.
    return std::any_of(std::begin(textTypes), std::end(textTypes),
                       [&](const wchar_t* type) { return extension == type; });
}
