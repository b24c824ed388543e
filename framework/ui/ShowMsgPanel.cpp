#include "framework/ui/ShowMsgPanel.h"

#include "engine/core/ComponentRegistry.h"
#include "framework/ui/UIMgr.h"

using namespace engine;

VT_REGISTER_COMPONENT(ShowMsgPanel)

void ShowMsgPanel::ShowMsg(const std::string& msg) {
    StopCoroutine(routineMsg);
    SetText("TxtMsg", msg);
    routineMsg = StartCoroutine(CloseLater());
}

Coroutine ShowMsgPanel::CloseLater() {
    co_await WaitForSeconds(1.0);
    routineMsg = {};
    // This window, wherever it is on the stack: a window opened over it meanwhile stays.
    UIMgr::Instance()->CloseWindow(this);
}
