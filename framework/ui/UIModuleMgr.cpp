/*
 * Collects module classes in a sorted list, builds one module from each and finds them again by
 * name. RegisterType fills the list, and Init turns it into `moduleDict`, so a class must be
 * registered before Init to be included.
 */
#include "framework/ui/UIModuleMgr.h"

#include <algorithm>

#include "engine/core/Application.h"

UIModuleMgr* UIModuleMgr::Instance() {
    static UIModuleMgr* m = new UIModuleMgr();
    return m;
}

namespace {
struct ModuleType {
    std::string name;
    int rank;
    UIModuleMgr::Factory make;
};
std::vector<ModuleType>& Types() {
    // A local static exists from its first use, so registrars in other source files can run in any
    // order.
    static std::vector<ModuleType> types;
    return types;
}
}  // namespace

void UIModuleMgr::RegisterType(std::string className, int rank, Factory make) {
    auto& types = Types();
    for (const ModuleType& t : types)
        if (t.name == className) return;
    ModuleType t{std::move(className), rank, make};
    // Equal ranks are ordered by name, not by which file registers first: "C" of rank 10 goes
    // between "B" of rank 10 and "A" of rank 20.
    auto at = std::upper_bound(types.begin(), types.end(), t, [](const ModuleType& a, const ModuleType& b) {
        return a.rank < b.rank || (a.rank == b.rank && a.name < b.name);
    });
    types.insert(at, std::move(t));
}

void UIModuleMgr::Init() {
    // Destroys the old modules, so pointers taken from GetModule earlier end here.
    moduleDict.clear();
    for (const ModuleType& t : Types()) Register(t.name, t.make());
    // A separate loop, so LoadData can already look up any module, even one of higher rank.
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
