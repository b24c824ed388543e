#include "framework/ui/UIMgr.h"

UIMgr* UIMgr::Instance() {
    static UIMgr* m = new UIMgr();
    return m;
}

void UIMgr::Init() {}

void UIMgr::OpenPanel(std::string_view, engine::Transform*) {}
