#pragma once
// A one-line message window (member "TxtMsg") opened over whatever is open. It closes itself
// one second after the last message it was given.
#include <string>

#include "framework/ui/WindowBase.h"

class ShowMsgPanel : public WindowBase {
    VT_COMPONENT(ShowMsgPanel)
public:
    engine::CoroutineHandle routineMsg;

    // Shows msg; a message within the second replaces the text and restarts the second.
    void ShowMsg(const std::string& msg);

private:
    engine::Coroutine CloseLater();
};
