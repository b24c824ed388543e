#pragma once
// Stand-in for the host bridge until it lands: vibration does nothing yet.
class AppMgr {
public:
    static AppMgr* GetInstance() {
        static AppMgr m;
        return &m;
    }
    virtual ~AppMgr() = default;
    virtual void Vibrate(int /*time*/) {}
};
