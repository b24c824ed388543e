/*
 * Creates screens from templates, shows them, hides them and remembers them for reuse. A panel
 * goes from OpenPanel through GetPanel to MakePanel, which needs the path table, so Init has to
 * come before the first request for a panel. A window goes through AcquireWindow, which finds or
 * builds it and pushes it on the window stack that the closing calls take it from. The two
 * families share only the canvas. A world reset clears all of this state except the path table.
 */
#include "framework/ui/UIMgr.h"

#include <algorithm>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

using namespace engine;

namespace {
constexpr std::string_view kPanelTable = "Util/UIPanelTypeJson";
// Looked up with GameObject::Find, so the scene's canvas object must carry this very name.
constexpr std::string_view kCanvasName = "UILayer";

// Whether the class of that name drives panels; asked without putting anything on an object.
bool IsPanelClass(std::string_view name) {
    // The probe is owned here and destroyed on return; a null probe counts as "not a panel class".
    std::unique_ptr<Component> probe = ComponentRegistry::Create(name);
    return probe && dynamic_cast<BasePanel*>(probe.get());
}
}  // namespace

UIMgr* UIMgr::Instance() {
    // Made on the first call and kept from then on; making it also registers the reset hook.
    static UIMgr* m = new UIMgr();
    return m;
}

UIMgr::UIMgr() {
    World::Get().AddResetHook("UIMgr", [] { Instance()->ForgetScene(); });
}

// `panelPathDict` stays, so the table need not be read again for the next scene. The `unusable`
// marks go with `panelDict`, so a name that failed before gets another try.
void UIMgr::ForgetScene() {
    canvasTransform.reset();
    panelDict.clear();
    panelStack.clear();
    windowBaseDic.clear();
    windowBaseStack.clear();
}

Transform* UIMgr::CanvasTransform() {
    // A failed search stores nothing, so the next call looks again; a canvas found once is reused
    // until its reference is empty.
    if (!canvasTransform) {
        GameObject* go = GameObject::Find(kCanvasName);
        if (!go) {
            Debug::LogError("UIMgr: no canvas object \"" + std::string(kCanvasName) + "\" in the scene");
            return nullptr;
        }
        canvasTransform = go->transform();
    }
    return canvasTransform.get();
}

// ---------------------------------------------------------------------------------------
// Panels

void UIMgr::Init() {
    Debug::Log("解析json文件");
    // Emptied first, otherwise a second Init would have its rows refused as duplicates of the
    // first.
    panelPathDict.clear();
    TextAsset* table = Resources::Load<TextAsset>(kPanelTable);
    if (!table) {
        Debug::LogError("UIMgr: the panel table \"" + std::string(kPanelTable) + "\" cannot be read");
        return;
    }
    LoadPanelTable(table->text);
}

int UIMgr::LoadPanelTable(const std::string& text) {
    // With `false` for exceptions, broken text yields a discarded value instead of a throw; the
    // next check catches it.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("panelInfoList") || !j["panelInfoList"].is_array()) {
        Debug::LogError("UIMgr: the panel table has no list \"panelInfoList\"");
        return 0;
    }
    int added = 0;
    for (const auto& row : j["panelInfoList"]) {
        // The order matters: `row` is const, and operator[] on a const json needs the key to
        // exist, so `contains` is asked first.
        if (!row.is_object() || !row.contains("panelType") || !row["panelType"].is_string() || !row.contains("path") ||
            !row["path"].is_string()) {
            Debug::LogError("UIMgr: a row of the panel table lacks \"panelType\" or \"path\": " + row.dump());
            continue;
        }
        // Counts new names only: rows A, A, B on an empty table give 2.
        if (AddPanelPath(row["panelType"].get<std::string>(), row["path"].get<std::string>())) ++added;
    }
    return added;
}

bool UIMgr::AddPanelPath(const std::string& panelType, const std::string& path) {
    if (panelPathDict.emplace(panelType, path).second) return true;
    Debug::LogError("UIMgr: the panel table lists \"" + panelType + "\" twice; the first row counts");
    return false;
}

// `parent` matters only when the panel is made in this call; an existing panel stays where it is.
BasePanel* UIMgr::GetPanel(std::string_view panelType, Transform* parent) {
    auto it = panelDict.find(panelType);
    if (it != panelDict.end()) {
        if (it->second.unusable) return nullptr;
        if (BasePanel* p = it->second.panel.get()) return p;
        // Destroyed behind our back: forget it, and make it again.
        std::erase(panelStack, it->second.panel);
        // Comes last because the erase from the stack still reads the entry through `it`.
        panelDict.erase(it);
    }
    BasePanel* p = MakePanel(panelType, parent);
    PanelEntry e;
    e.panel = p;
    // The failure is stored too, so later requests for the name return null at once, without
    // loading or logging again.
    e.unusable = p == nullptr;
    panelDict.emplace(std::string(panelType), e);
    return p;
}

// Path, class and template are checked before Instantiate, so a failed check leaves no object in
// the scene.
BasePanel* UIMgr::MakePanel(std::string_view panelType, Transform* parent) {
    const std::string name(panelType);
    auto path = panelPathDict.find(panelType);
    if (path == panelPathDict.end()) {
        Debug::LogError("UIMgr: no panel named \"" + name + "\" in the panel table");
        return nullptr;
    }
    if (!IsPanelClass(panelType)) {
        Debug::LogError("UIMgr: \"" + name + "\" is not a panel class; the panel is not opened");
        return nullptr;
    }
    GameObject* proto = Resources::Load<GameObject>(path->second);
    if (!proto) {
        Debug::LogError("UIMgr: the template \"" + path->second + "\" of the panel \"" + name + "\" cannot be loaded");
        return nullptr;
    }
    GameObject* go = Instantiate(proto, parent ? parent : CanvasTransform(), false);
    go->set_name(name);
    // A template may carry its panel component already, with fields set on it.
    Component* c = go->GetComponent(panelType);
    if (!c) c = go->AddComponent(panelType);
    return dynamic_cast<BasePanel*>(c);
}

void UIMgr::OpenPanel(std::string_view panelType, Transform* parent) {
    BasePanel* p = GetPanel(panelType, parent);
    if (!p) return;
    if (std::find(panelStack.begin(), panelStack.end(), Ref<BasePanel>(p)) == panelStack.end()) {
        panelStack.emplace_back(p);
        // A first opening ends here without OnReStart. The entry stays after closing, so the code
        // below serves both a hidden panel and one still showing.
        return;
    }
    p->gameObject()->SetActive(true);
    p->OnReStart();
    p->transform()->SetAsLastSibling();
}

void UIMgr::ClosePanel(std::string_view panelType) {
    if (panelStack.empty()) return;
    BasePanel* p = GetPanel(panelType, nullptr);
    if (!p) return;
    // A panel that was never opened is not on the stack and is left as it is.
    if (std::find(panelStack.begin(), panelStack.end(), Ref<BasePanel>(p)) == panelStack.end()) return;
    // Hidden before OnExit, the reverse of the order used for windows.
    p->gameObject()->SetActive(false);
    p->OnExit();
}

// ---------------------------------------------------------------------------------------
// Windows

WindowBase* UIMgr::OpenWindow(std::string_view typeName, bool closeCurrentPanel) {
    // If the top window is the very one asked for, it is exited and hidden here, then shown and
    // pushed again by AcquireWindow.
    if (closeCurrentPanel) ClosePanel();
    const std::string name(typeName);
    WindowBase* w = AcquireWindow(typeName, [&name](GameObject* go) -> WindowBase* {
        if (auto* win = dynamic_cast<WindowBase*>(go->AddComponent(name))) return win;
        // Null tells AcquireWindow that the class is no window, and it then destroys the new
        // object.
        return nullptr;
    });
    if (w) w->OnReset();
    return w;
}

WindowBase* UIMgr::AcquireWindow(std::string_view typeName, const AddFn& add) {
    WindowBase* w = nullptr;
    auto it = windowBaseDic.find(typeName);
    if (it != windowBaseDic.end()) {
        // Null when the window was destroyed meanwhile; its entry is then erased and the window
        // built afresh below.
        w = it->second.get();
        if (w) w->gameObject()->SetActive(true);
        else windowBaseDic.erase(it);
    }
    if (!w) {
        // A type named Foo loads "UIViews/Foo".
        const std::string path = std::string(uiTemplatePath) + std::string(typeName);
        GameObject* proto = Resources::Load<GameObject>(path);
        if (!proto) {
            Debug::LogError("UIMgr: the window template \"" + path + "\" cannot be loaded");
            return nullptr;
        }
        GameObject* go = Instantiate(proto, CanvasTransform(), false);
        w = add(go);
        if (!w) {
            Debug::LogError("UIMgr: \"" + std::string(typeName) + "\" is not a window class");
            // The copy already hangs under the canvas and would stay there without its window
            // component.
            Destroy(go);
            return nullptr;
        }
        // Fills the members and runs OnLoaded before the caller's OnReset, which may rely on both.
        // A reused window skips this.
        w->LoadWindow();
        windowBaseDic[std::string(typeName)] = w;
    }
    windowBaseStack.emplace_back(w);
    return w;
}

void UIMgr::ClosePanel() {
    if (windowBaseStack.empty()) return;
    Ref<WindowBase> top = windowBaseStack.back();
    // Popped before OnExit runs, so an OnExit that opens or closes windows works on a stack
    // without this entry. `top` is a copy because pop_back ends the element.
    windowBaseStack.pop_back();
    if (WindowBase* w = top.get()) {
        w->OnExit();
        w->gameObject()->SetActive(false);
    }
}

void UIMgr::CloseWindow(WindowBase* window) {
    if (!window) return;
    size_t before = windowBaseStack.size();
    // Removes every entry: for A, the stack A, B, A becomes B.
    std::erase(windowBaseStack, Ref<WindowBase>(window));
    // An unchanged size means the window was not on the stack, for instance already popped by
    // ClosePanel, so OnExit does not run a second time.
    if (windowBaseStack.size() == before) return;
    window->OnExit();
    window->gameObject()->SetActive(false);
}

// A pure lookup: an unknown, destroyed or hidden window gives null, with nothing made or logged.
WindowBase* UIMgr::ActiveWindow(std::string_view typeName) {
    auto it = windowBaseDic.find(typeName);
    if (it == windowBaseDic.end()) return nullptr;
    WindowBase* w = it->second.get();
    return w && w->gameObject()->activeSelf() ? w : nullptr;
}
