#include "framework/ui/UIModuleMgr.h"

#include "engine/core/Application.h"
#include "screens/menu/MainMenuModule.h"
#include "screens/results/BossSettlementModule.h"
#include "screens/results/SettlementModule.h"
#include "screens/shop/ShopNodeModule.h"
#include "screens/stagemap/StageNodeModule.h"
#include "screens/upgrade/UpgradeNodeModule.h"

UIModuleMgr* UIModuleMgr::Instance() {
    static UIModuleMgr* m = new UIModuleMgr();
    return m;
}

namespace {
template <class T>
void Add(UIModuleMgr& mgr) {
    mgr.Register(std::string(T::kTypeName), std::make_unique<T>());
}
}  // namespace

void UIModuleMgr::Init() {
    moduleDict.clear();
    Add<MainMenuModule>(*this);
    Add<ShopNodeModule>(*this);
    Add<StageNodeModule>(*this);
    Add<UpgradeNodeModule>(*this);
    Add<SettlementModule>(*this);
    Add<BossSettlementModule>(*this);
    for (auto& [name, module] : moduleDict) module->LoadData();
}

void UIModuleMgr::LoadOtherModel() {
    for (auto& [name, module] : moduleDict) module->LoadOtherModel();
}

void UIModuleMgr::Register(std::string className, std::unique_ptr<UIModuleBase> module) {
    if (!module) return;
    for (auto& [name, m] : moduleDict)
        if (name == className) {
            m = std::move(module);
            return;
        }
    moduleDict.emplace_back(std::move(className), std::move(module));
}

UIModuleBase* UIModuleMgr::Find(std::string_view className) const {
    for (auto& [name, m] : moduleDict)
        if (name == className) return m.get();
    return nullptr;
}

void UIModuleMgr::LogMissing(std::string_view className) {
    engine::Debug::LogError("module not exist className:" + std::string(className));
}
