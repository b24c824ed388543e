#pragma once
// A full-screen effect on a camera's picture. Enabled effects on a camera's object run in
// component order once its scene (and the canvases it draws) is drawn: each gets the picture
// so far and the image to fill (null for the last one: the camera's output), and draws with
// RenderSystem::Blit / Graphics::Blit.
#include "engine/core/MonoBehaviour.h"

namespace engine {

class RenderTexture;

class ImageEffect : public MonoBehaviour {
    VT_ABSTRACT_COMPONENT(ImageEffect)
public:
    virtual void OnRenderImage(RenderTexture* source, RenderTexture* destination) = 0;
};

}  // namespace engine
