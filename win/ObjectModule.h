#pragma once
// A wrapper that offers one of the Sys control interfaces: its six object operations are those of
// Win::Module.
#include "win/ControlInterfaces.h"
#include "win/Module.h"

namespace Win {

template <class Interface> class ObjectModule : public Module, public Interface {
public:
    using Module::GetText;
    using Module::SetText;
    std::wstring& GetText() override { return Module::GetText(); }
    void SetText(const std::wstring& newText) override { Module::SetText(newText); }
    void Show(int showCommand) override { Module::Show(showCommand); }
    bool IsVisible() override { return Module::IsVisible(); }
    void Enable(bool enable) override { Module::Enable(enable); }
    bool IsEnabled() override { return Module::IsEnabled(); }
};

} // namespace Win
