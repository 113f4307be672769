// The manual holds to the program where a page names what the program has: every toolbar button's
// tooltip on the page about the window, every pvsync option and exit code on pvsync's page. The
// lists come from the program's own tables, so a button, option or code added later must be told
// in the manual too.
#include "app/ToolbarButtons.h"
#include "base/Strings.h"
#include "pvsync/Options.h"
#include "pvsync/Report.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cwctype>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The page's text as a reader sees it: tags gone, the few entities the pages use read, and every
// run of white space one blank.
std::wstring PageText(const char* page) {
    std::ifstream file(std::string(PV_HELP_FOLDER) + "/" + page, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    const std::wstring html = FromUtf8(bytes.str());
    std::wstring text;
    bool inTag = false;
    for (wchar_t c : html) {
        if (c == L'<')
            inTag = true;
        else if (c == L'>')
            inTag = false;
        else if (!inTag)
            text += iswspace(c) ? L' ' : c;
    }
    for (const auto& entity : {std::make_pair(L"&quot;", L"\""), std::make_pair(L"&lt;", L"<"),
                               std::make_pair(L"&gt;", L">"), std::make_pair(L"&amp;", L"&")})
        for (size_t at = text.find(entity.first); at != std::wstring::npos; at = text.find(entity.first, at))
            text.replace(at, wcslen(entity.first), entity.second);
    std::wstring single;
    for (wchar_t c : text)
        if (c != L' ' || (!single.empty() && single.back() != L' '))
            single += c;
    return single;
}

// The name stands in the text as itself, not as the start of a longer option ("--list" in
// "--list-versions").
bool NamesOption(const std::wstring& text, const std::wstring& name) {
    for (size_t at = text.find(name); at != std::wstring::npos; at = text.find(name, at + 1)) {
        const size_t end = at + name.size();
        if (end == text.size() || !(iswalnum(text[end]) || text[end] == L'-'))
            return true;
    }
    return false;
}

std::string Narrow(const std::wstring& text) {
    return ToUtf8(text);
}

} // namespace

TEST(Manual, TheWindowPageNamesEveryToolbarButtonByItsTooltip) {
    const std::wstring page = PageText("window.html");
    ASSERT_FALSE(page.empty()) << "help/window.html could not be read";
    for (const ToolbarButtons* bar : {&fileBarButtons, &itemBarButtons, &syncBarButtons, &optionsBarButtons}) {
        for (size_t i = 0; i < bar->count; ++i) {
            const ToolButton& button = bar->buttons[i];
            if (button.command == 0)
                continue;
            EXPECT_NE(page.find(button.text), std::wstring::npos)
                << "help/window.html does not name the button \"" << Narrow(button.text) << "\"";
        }
    }
}

TEST(Manual, ThePvsyncPageTellsEveryOptionAndExitCode) {
    const std::wstring page = PageText("pvsync.html");
    ASSERT_FALSE(page.empty()) << "help/pvsync.html could not be read";
    for (const std::wstring& option : KnownOptions())
        EXPECT_TRUE(NamesOption(page, option))
            << "help/pvsync.html does not tell the option " << Narrow(option);
    // The page's table of exit codes: the code alone in its cell, then what it means.
    const std::wstring html = [] {
        std::ifstream file(std::string(PV_HELP_FOLDER) + "/pvsync.html", std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        return FromUtf8(bytes.str());
    }();
    for (ExitCode code : EXIT_CODES)
        EXPECT_NE(html.find(L"<tr><td>" + std::to_wstring(int(code)) + L"</td>"), std::wstring::npos)
            << "help/pvsync.html has no row for the exit code " << int(code);
}
