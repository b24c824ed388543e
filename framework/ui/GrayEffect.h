#pragma once
// The grey look of a control that cannot be used: the material "Home/GrayMat" on its image.
namespace engine {
class GameObject;
}

struct GrayEffect {
    static void AddGray(engine::GameObject* obj);
    // Back to the default look (no material).
    static void RemoveGray(engine::GameObject* obj);
};
