#pragma once
// Stand-in for the tank manager until it lands: no tank is made yet.
class BasePlayer;

class PlayerMgr {
public:
    static BasePlayer* Player() { return nullptr; }
    static void CreatePlayer() {}
    static void OnReset() {}
};
