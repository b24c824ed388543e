#pragma once
// Creates the six UI modules at start-up and hands them out by type.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/ui/UIModuleBase.h"

class UIModuleMgr {
public:
    static UIModuleMgr* Instance();
    // Makes MainMenuModule, ShopNodeModule, StageNodeModule, UpgradeNodeModule,
    // SettlementModule and BossSettlementModule, in that order, then LoadData on each.
    // A second call starts over with fresh modules.
    void Init();
    // LoadOtherModel on each module, in registration order.
    void LoadOtherModel();

    // The module registered under T's class name; null, with a logged error, when none is.
    template <class T>
    T* GetModule() {
        T* m = dynamic_cast<T*>(Find(T::kTypeName));
        if (!m) LogMissing(T::kTypeName);
        return m;
    }
    // Registers `module` under `className`, in place of a module already registered under it
    // (keeping its place in the order), else last.
    void Register(std::string className, std::unique_ptr<UIModuleBase> module);
    const std::vector<std::pair<std::string, std::unique_ptr<UIModuleBase>>>& Modules() const { return moduleDict; }

private:
    UIModuleBase* Find(std::string_view className) const;
    static void LogMissing(std::string_view className);

    std::vector<std::pair<std::string, std::unique_ptr<UIModuleBase>>> moduleDict;
};
