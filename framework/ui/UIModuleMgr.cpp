#include "framework/ui/UIModuleMgr.h"

UIModuleMgr* UIModuleMgr::Instance() {
    static UIModuleMgr* m = new UIModuleMgr();
    return m;
}

void UIModuleMgr::Init() {}

void UIModuleMgr::LoadOtherModel() {}
