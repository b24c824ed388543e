/*
 * Collects the list types that registrars announce, then loads them in one pass. InitConfig fills
 * lists_, which Get reads. It drops the earlier rows first, so references from Get must not be
 * kept across it.
 */
#include "framework/core/ConfigMgr.h"

#include <algorithm>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Resources.h"

namespace {
// A local static is made on first use, so registrars may run during static initialisation in any
// order.
std::map<std::string, ConfigMgr::ListType, std::less<>>& Types() {
    static std::map<std::string, ConfigMgr::ListType, std::less<>> types;
    return types;
}
}  // namespace

ConfigMgr* ConfigMgr::Instance() {
    static ConfigMgr instance;
    return &instance;
}

const std::map<std::string, ConfigMgr::ListType, std::less<>>& ConfigMgr::ListTypes() { return Types(); }

void ConfigMgr::Register(ListType type) {
    // Copied first because `type` is moved in the same call; a second registration of a name is
    // ignored.
    std::string name = type.name;
    Types().try_emplace(std::move(name), std::move(type));
}

void ConfigMgr::InitConfig() {
    lists_.clear();
    std::vector<const ListType*> order;
    for (const auto& [name, type] : Types()) order.push_back(&type);
    // The map yields names in order and the sort is stable: B 0, A 1, C 0 load as B, C, A.
    std::stable_sort(order.begin(), order.end(), [](const ListType* a, const ListType* b) { return a->rank < b->rank; });
    for (const ListType* type : order) {
        const std::string path = "config/" + type->name;
        lists_[type->name] = nullptr;
        engine::TextAsset* asset = engine::Resources::TryLoad<engine::TextAsset>(path);
        if (!asset) {
            engine::Debug::LogError("配置表缺失: " + path);
            continue;
        }
        lists_[type->name] = type->load(SerializeMgr::AsBytes(asset->bytes()));
    }
}
