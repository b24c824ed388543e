/*
 * Builds a window's member maps from the name endings of its children and passes the window's
 * calls on to its node views. LoadWindow walks the tree once: "_M" children go to the window,
 * "_PN" children become nodes, and "_N" children go to the node met last. OnReset, OnExit and the
 * by-name calls then work on `nodeUIBase`, so they reach nodes only after LoadWindow.
 */
#include "framework/ui/WindowBase.h"

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace {

bool EndsWith(std::string_view s, std::string_view suffix) {
    // The size is compared first, since the subtraction would wrap around for a shorter name.
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Whether the class of that name makes node views; asked without putting anything on an
// object, so a wrong name in a template changes nothing but a log line.
bool IsViewClass(std::string_view name) {
    std::unique_ptr<Component> probe = ComponentRegistry::Create(name);
    return probe && dynamic_cast<UIBase*>(probe.get());
}

// Parents come before their children, so a node is known before the members beneath it are
// reached.
void Walk(Transform* t, std::vector<Transform*>& out) {
    out.push_back(t);
    for (Transform* c : t->children()) Walk(c, out);
}

}  // namespace

// `chars` is a set of characters, not a suffix: with "_M", "Item_M" gives "Item", but "ITEM_M"
// gives "ITE".
std::string WindowBase::TrimEnd(std::string_view name, std::string_view chars) {
    size_t n = name.size();
    while (n > 0 && chars.find(name[n - 1]) != std::string_view::npos) --n;
    return std::string(name.substr(0, n));
}

void WindowBase::LoadWindow() {
    if (loaded_) return;
    // Set before the work, so a nested call from an OnLoaded returns at once.
    loaded_ = true;
    std::vector<Transform*> all;
    Walk(transform(), all);

    std::string currentNode;
    auto addMember = [this](UIBase* owner, const std::string& key, Transform* t) {
        if (key.empty()) return;
        // emplace keeps the first child under a key; a second one is only logged.
        if (!owner->allObject.emplace(key, Ref<Transform>(t)).second)
            Debug::LogError(gameObject()->name() + ": two children give the member \"" + key + "\"");
    };
    for (Transform* t : all) {
        const std::string& name = t->gameObject()->name();
        if (EndsWith(name, "_M")) {
            addMember(this, TrimEnd(name, "_M"), t);
        } else if (EndsWith(name, "_PN")) {
            std::string key = TrimEnd(name, "_PN");
            // Set even if no view can be made: the "_N" children that follow are then skipped
            // rather than given to the previous node.
            currentNode = key;
            if (GetNodeQuiet(key)) {
                Debug::LogError(gameObject()->name() + ": two children give the node \"" + key + "\"");
                continue;
            }
            UIBase* view = nullptr;
            if (IsViewClass(key)) {
                Component* c = t->gameObject()->GetComponent(key);
                if (!c) c = t->gameObject()->AddComponent(key);
                view = dynamic_cast<UIBase*>(c);
            } else {
                Debug::LogError(gameObject()->name() + ": node \"" + name + "\" has no view class named \"" + key +
                                "\"");
            }
            if (view) nodeUIBase.emplace_back(key, Ref<UIBase>(view));
        } else if (EndsWith(name, "_N")) {
            // The owner is the latest "_PN" in walk order, not the nearest parent. With A_PN
            // holding B_PN and then z_N, z goes to B.
            if (UIBase* node = GetNodeQuiet(currentNode)) addMember(node, TrimEnd(name, "_N"), t);
        }
    }

    // Runs after the whole walk, so each view finds its members complete; the window's own
    // OnLoaded comes last and can use loaded nodes.
    for (auto& [key, view] : nodeUIBase)
        if (UIBase* v = view.get()) v->OnLoaded();
    OnLoaded();
}

UIBase* WindowBase::GetNodeQuiet(std::string_view nodeName) const {
    if (nodeName.empty()) return nullptr;
    for (auto& [key, view] : nodeUIBase)
        if (key == nodeName) return view.get();
    return nullptr;
}

UIBase* WindowBase::GetNode(std::string_view nodeName) {
    UIBase* v = GetNodeQuiet(nodeName);
    if (!v) Debug::Log(gameObject()->name() + " not exist node :" + std::string(nodeName));
    return v;
}

void WindowBase::OnReset() {
    // Hidden nodes are passed over; SetNodeActive with isUpdate resets them when they are shown.
    for (auto& [key, view] : nodeUIBase)
        if (UIBase* v = view.get(); v && v->gameObject()->activeSelf()) v->OnReset();
    UpdateView();
}

void WindowBase::OnExit() {
    for (auto& [key, view] : nodeUIBase)
        if (UIBase* v = view.get(); v && v->gameObject()->activeSelf()) v->OnExit();
    // Stops the window's own slide-in, after the nodes have left.
    UIBase::OnExit();
}

void WindowBase::SetNodeActive(std::string_view nodeName, bool value, bool isUpdate) {
    UIBase* v = GetNode(nodeName);
    if (!v) return;
    // Without isUpdate only the visibility changes; with it, OnReset or OnExit follows the switch.
    v->SetActive(value);
    if (!isUpdate) return;
    if (value) v->OnReset();
    else v->OnExit();
}

void WindowBase::SetNodeActive(std::string_view nodeName, bool value, const EventArg& arg, bool isUpdate) {
    UIBase* v = GetNode(nodeName);
    if (!v) return;
    v->SetActive(value);
    if (!isUpdate) return;
    if (value) v->OnReset(arg);
    else v->OnExit();
}

void WindowBase::SetNodeExit(std::string_view nodeName) {
    // Runs the node's OnExit without hiding it.
    if (UIBase* v = GetNode(nodeName)) v->OnExit();
}

void WindowBase::OnUpdateChildAnimation(std::string_view nodeName) {
    if (UIBase* v = GetNode(nodeName)) v->OnUpdateAnimation();
}
