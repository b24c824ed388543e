#include "framework/host/AppMgr.h"

AppMgr* AppMgr::GetInstance() {
    static AppMgr* m = new AppMgr();
    return m;
}
