#pragma once
// The one manager of the screens. Two families live side by side:
// - panels (BasePanel), opened and closed by name; the name gives the template through the
//   panel table "Util/UIPanelTypeJson" and is also the class of the panel's component;
// - windows (WindowBase), opened by type from the template "UIViews/<type>", kept on a stack
//   so that ClosePanel() closes the window on top.
// Both are created on first use under the canvas "UILayer" and kept for reuse: closing only
// hides them. Main thread only.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "framework/core/EventCallback.h"
#include "framework/ui/BasePanel.h"
#include "framework/ui/WindowBase.h"

class UIMgr {
public:
    static UIMgr* Instance();

    // ---- panels ----
    // Reads the panel table (name -> template path). Called once at start-up.
    void Init();
    // Adds the rows of a panel table text to the known panels; returns how many were added.
    // A broken table or row is logged and skipped; a name already known keeps its first path.
    int LoadPanelTable(const std::string& text);
    bool AddPanelPath(const std::string& panelType, const std::string& path);
    // The panel of that name, made on first need under `parent` (the canvas when null).
    // Null, with a logged error, when the name has no table row or template, or its class is
    // not a panel class; such a name stays without a panel.
    BasePanel* GetPanel(std::string_view panelType, engine::Transform* parent = nullptr);
    // First opening: pushed, shown as authored. Later openings: shown, OnReStart, drawn on top.
    void OpenPanel(std::string_view panelType, engine::Transform* parent = nullptr);
    // Hides a panel that was opened before and calls its OnExit. Panels stay in the stack.
    void ClosePanel(std::string_view panelType);

    // ---- windows ----
    // The window of type T, shown (made on first need), pushed on the window stack; a window
    // already on the stack is pushed again.
    template <class T>
    T* GetUIPanel() {
        return dynamic_cast<T*>(AcquireWindow(T::kTypeName, &AddWindow<T>));
    }
    // Opens T on top of the stack, or in place of the top window when closeCurrentPanel.
    template <class T>
    void OpenPanel(bool closeCurrentPanel) {
        if (closeCurrentPanel) ClosePanel();
        if (T* w = GetUIPanel<T>()) w->OnReset();
    }
    // The same, handing the window an argument (OnReset with it instead of OnReset()).
    template <class T, class A>
    void OpenPanel(A arg, bool closeCurrentPanel) {
        if (closeCurrentPanel) ClosePanel();
        if (T* w = GetUIPanel<T>()) w->OnReset(EventArg(arg));
    }
    // The same by class name, for code below the screens that cannot name the window's type.
    // Null, with a logged error, when the name is not a window class or has no template.
    WindowBase* OpenWindow(std::string_view typeName, bool closeCurrentPanel);
    // Pops the top window, calls its OnExit and hides it; nothing on an empty stack.
    void ClosePanel();
    // Takes every entry of `window` off the stack and, if it had any, calls its OnExit and
    // hides it: for windows that close themselves whatever has been opened over them since.
    void CloseWindow(WindowBase* window);
    // The window of type T when it exists and is shown, else null.
    template <class T>
    T* GetActiveUIPanel() {
        return dynamic_cast<T*>(ActiveWindow(T::kTypeName));
    }
    template <class T, class F>
    void CallUIPanel(F&& action) {
        if (T* w = GetActiveUIPanel<T>()) action(w);
    }
    template <class T>
    static std::string GetUIPath() {
        return std::string(uiTemplatePath) + std::string(T::kTypeName);
    }

    // State, for the screens' own checks and for tests.
    const std::vector<engine::Ref<BasePanel>>& PanelStack() const { return panelStack; }
    const std::vector<engine::Ref<WindowBase>>& WindowStack() const { return windowBaseStack; }
    const std::map<std::string, std::string, std::less<>>& PanelPaths() const { return panelPathDict; }
    engine::Transform* CanvasTransform();

    static constexpr std::string_view uiTemplatePath = "UIViews/";

private:
    UIMgr();
    using AddFn = std::function<WindowBase*(engine::GameObject*)>;
    template <class T>
    static WindowBase* AddWindow(engine::GameObject* go) {
        return go->AddComponent<T>();
    }
    WindowBase* AcquireWindow(std::string_view typeName, const AddFn& add);
    WindowBase* ActiveWindow(std::string_view typeName);
    BasePanel* MakePanel(std::string_view panelType, engine::Transform* parent);
    // Everything tied to the scene goes with it.
    void ForgetScene();

    struct PanelEntry {
        engine::Ref<BasePanel> panel;
        bool unusable = false;  // the name has no usable class or template: never made
    };

    engine::Ref<engine::Transform> canvasTransform;
    std::map<std::string, std::string, std::less<>> panelPathDict;
    std::map<std::string, PanelEntry, std::less<>> panelDict;
    std::vector<engine::Ref<BasePanel>> panelStack;
    std::map<std::string, engine::Ref<WindowBase>, std::less<>> windowBaseDic;
    std::vector<engine::Ref<WindowBase>> windowBaseStack;
};
