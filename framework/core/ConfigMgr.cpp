#include "framework/core/ConfigMgr.h"

ConfigMgr* ConfigMgr::GetInstance() {
    static ConfigMgr* m = new ConfigMgr();
    return m;
}

void ConfigMgr::InitConfig() {}
