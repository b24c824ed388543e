#pragma once

// The UI modules. Not built yet: the start-up calls do nothing.
class UIModuleMgr {
public:
    static UIModuleMgr* Instance();
    void Init();
    void LoadOtherModel();
    // The module of that type; none exists yet.
    template <class T>
    T* GetModule() {
        return nullptr;
    }
};
