#pragma once
// The data and rules behind a screen, alive from start-up to the end whether or not the
// screen exists. LoadData runs once at UIModuleMgr.Init, LoadOtherModel once the player
// record is loaded.
#include <string_view>

// Gives a module class the name it is registered and looked up under.
#define VT_UI_MODULE(T) \
public:                 \
    static constexpr std::string_view kTypeName = #T;

class UIModuleBase {
public:
    virtual ~UIModuleBase() = default;
    virtual void LoadData() {}
    virtual void LoadOtherModel() {}
};
