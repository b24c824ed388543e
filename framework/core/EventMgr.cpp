#include "framework/core/EventMgr.h"

#include <algorithm>
#include <map>
#include <memory>

namespace {
struct Handler {
    const void* observer;
    engine::Ref<engine::Object> obj;
    EventCallback cb;
    bool removed = false;
};
using List = std::vector<std::shared_ptr<Handler>>;
std::map<std::string, List, std::less<>>& Map() {
    static std::map<std::string, List, std::less<>> m;
    return m;
}
}  // namespace

void EventMgr::AddEventListener(std::string_view type, const engine::Object* observer, EventCallback callback, int) {
    auto it = Map().find(type);
    if (it == Map().end()) it = Map().emplace(std::string(type), List{}).first;
    it->second.push_back(std::make_shared<Handler>(Handler{observer, engine::Ref<engine::Object>(observer), std::move(callback)}));
}

void EventMgr::RemoveDialogAllEvent(const engine::Object* observer) {
    for (auto& [n, l] : Map()) {
        for (auto& h : l)
            if (h->observer == observer) h->removed = true;
        std::erase_if(l, [](const std::shared_ptr<Handler>& h) { return h->removed; });
    }
}

void EventMgr::DispachEvent(std::string_view type, const EventArg& data) {
    auto it = Map().find(type);
    if (it == Map().end()) return;
    List snapshot = it->second;
    for (auto& h : snapshot)
        if (!h->removed && h->obj) h->cb(data);
}

int EventMgr::HandlerCount(std::string_view type, const engine::Object* observer) {
    auto it = Map().find(type);
    if (it == Map().end()) return 0;
    return int(std::count_if(it->second.begin(), it->second.end(),
                             [&](const std::shared_ptr<Handler>& h) { return h->observer == observer && h->obj; }));
}

void EventMgr::ResetForTests() { Map().clear(); }
