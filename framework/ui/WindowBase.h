#pragma once
// A screen opened by type through UIMgr. When its component is put on a fresh copy of its
// template, LoadWindow walks the copy and collects the marked children:
//   "<key>_M"   a member of the window;
//   "<key>_PN"  a node: the child gets the view component of class <key>, and the node
//               becomes the current one;
//   "<key>_N"   a member of the current node (ignored before any node);
// where <key> is the name with every trailing '_' and suffix letter removed ("BtnM_M" is the
// member "Btn"). Then OnLoaded runs on the nodes in the order found, and last on the window.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/ui/UIBase.h"

class WindowBase : public UIBase {
    VT_ABSTRACT_COMPONENT(WindowBase)
public:
    // Node name -> its view, in the order the nodes were found.
    std::vector<std::pair<std::string, engine::Ref<UIBase>>> nodeUIBase;

    using UIBase::OnReset;
    // OnReset on every active node, in node order, then the window's own UpdateView.
    void OnReset() override;
    // OnExit on every active node, then the window's own exit.
    void OnExit() override;

    // Shows or hides a node; with isUpdate, then its OnReset (shown) or OnExit (hidden).
    void SetNodeActive(std::string_view nodeName, bool value, bool isUpdate);
    void SetNodeActive(std::string_view nodeName, bool value, const EventArg& arg, bool isUpdate);
    void SetNodeExit(std::string_view nodeName);
    void OnUpdateChildAnimation(std::string_view nodeName);
    // The node view of that name; logs and returns null when the window has none.
    UIBase* GetNode(std::string_view nodeName);

    // Collects members and nodes of a fresh copy and runs OnLoaded. UIMgr calls it once.
    void LoadWindow();
    bool loaded() const { return loaded_; }

    // Removes every trailing character found in `chars`.
    static std::string TrimEnd(std::string_view name, std::string_view chars);

private:
    UIBase* GetNodeQuiet(std::string_view nodeName) const;
    bool loaded_ = false;
};
