#pragma once

// The host bridge. Not built yet: GetInstance makes a bridge that does nothing.
class AppMgr {
public:
    static AppMgr* GetInstance();
    virtual ~AppMgr() = default;
    // Does nothing yet.
    virtual void Vibrate(int /*time*/) {}
};
