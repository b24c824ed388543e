#pragma once

// The UI modules. Not built yet: the start-up calls do nothing.
class UIModuleMgr {
public:
    static UIModuleMgr* Instance();
    void Init();
    void LoadOtherModel();
};
