#pragma once
#include <string_view>

namespace engine {
class Transform;
}

// Panels and windows. Not built yet: the start-up calls do nothing.
class UIMgr {
public:
    static UIMgr* Instance();
    void Init();
    void OpenPanel(std::string_view panelType, engine::Transform* parent = nullptr);
    // A window by type, replacing the top window when closeCurrentPanel. Does nothing yet.
    template <class T>
    void OpenPanel(bool /*closeCurrentPanel*/) {}
};
