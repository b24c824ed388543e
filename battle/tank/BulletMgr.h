#pragma once
// Stand-in for the bullet manager until it lands: clearing does nothing yet.
namespace engine {
class GameObject;
}

class BulletMgr {
public:
    static void RemoveBullet(engine::GameObject* /*bullet*/) {}
    static void ClearBullet() {}
};
