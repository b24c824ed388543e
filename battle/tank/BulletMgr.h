#pragma once
// The bullet manager. Waits for the bullets' issue: removing and clearing do nothing yet.
namespace engine {
class GameObject;
}

class BulletMgr {
public:
    static void RemoveBullet(engine::GameObject* /*bullet*/) {}
    static void ClearBullet() {}
};
