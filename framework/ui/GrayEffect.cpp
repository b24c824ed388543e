/*
 * Swaps the material on an object's own Image to grey it or restore it; a null object or one
 * without an Image is left alone.
 */
#include "framework/ui/GrayEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"

using namespace engine;

void GrayEffect::AddGray(GameObject* obj) {
    Image* img = obj ? obj->GetComponent<Image>() : nullptr;
    if (img) img->set_material(Resources::Load<Material>("Home/GrayMat"));
}

void GrayEffect::RemoveGray(GameObject* obj) {
    Image* img = obj ? obj->GetComponent<Image>() : nullptr;
    if (img) img->set_material(nullptr);
}
