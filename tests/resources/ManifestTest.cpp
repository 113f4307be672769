// The program's manifest asks for version 6 of the common controls, the invoking user's rights and
// the display's real resolution.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cwctype>
#include <string>

namespace {

std::string Manifest() {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC res = FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST);
    if (!res)
        return {};
    auto* data = static_cast<const char*>(LockResource(LoadResource(module, res)));
    return std::string(data, SizeofResource(module, res));
}

} // namespace

TEST(Manifest, SelectsCommonControlsSixAsInvokerAndDpiAware) {
    std::string m = Manifest();
    ASSERT_FALSE(m.empty());
    for (const char* part : {"name=\"Microsoft.Windows.Common-Controls\"", "version=\"6.0.0.0\"",
                             "level=\"asInvoker\"", "<dpiAware>true</dpiAware>"})
        EXPECT_NE(m.find(part), std::string::npos) << part;
}

TEST(Manifest, TheProcessGetsVersionSixOfTheControls) {
    // Version 6 lives in the side-by-side store; without the manifest the system folder's copy loads.
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&icc));
    HMODULE controls = GetModuleHandleW(L"comctl32.dll");
    ASSERT_NE(controls, nullptr);
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(controls, path, MAX_PATH);
    std::wstring lower(path);
    for (wchar_t& ch : lower)
        ch = static_cast<wchar_t>(towlower(ch));
    EXPECT_NE(lower.find(L"common-controls_6595b64144ccf1df_6."), std::wstring::npos);
}
