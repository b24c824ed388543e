#pragma once
// Render layers of touching balls. Waits for its issue: contacts do not move layers yet.
class BaseBall;

class LayerMgr {
public:
    static LayerMgr& Instance() {
        static LayerMgr m;
        return m;
    }
    int ReSetLayerUp(BaseBall* ball, BaseBall* my);
    int ReSetLayerDown(BaseBall* ball, BaseBall* my);
};
