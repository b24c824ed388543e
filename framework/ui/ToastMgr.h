#pragma once
// A rising toast line on the event "toast" (a string argument); hidden between toasts.
#include "engine/core/MonoBehaviour.h"
#include "framework/core/EventCallback.h"

class ToastMgr : public engine::MonoBehaviour {
    VT_COMPONENT(ToastMgr)
public:
    void Start() override;
    void OnDestroy() override;
    void OnToast(const EventArg& arg);
};
