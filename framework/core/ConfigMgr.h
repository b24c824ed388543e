#pragma once

// The configuration lists loaded at start-up. Not built yet: InitConfig does nothing.
class ConfigMgr {
public:
    static ConfigMgr* GetInstance();
    void InitConfig();
};
