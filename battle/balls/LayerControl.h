#pragma once
// The per-layer cameras of the balls' render layers. It sits on the main camera's object and
// makes its cameras under it, at the origin and with the main camera's projection, so every
// layer follows the director's placement and the shakes. Camera n draws layer 9 + n only, after
// the main camera and the lower layers and before the canvas camera, clearing depth only, so a
// ball on a higher layer is drawn whole over those below it and the HUD stays on top. The main
// camera leaves layers 9 to 30 out, so each ball is drawn once.
#include <span>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/MonoBehaviour.h"

class BaseBall;
class EventArg;

class LayerControl : public engine::MonoBehaviour {
    VT_COMPONENT(LayerControl)
public:
    static constexpr int FIRST_LAYER = 9;
    static constexpr int LAST_LAYER = 30;
    static constexpr int MAX_CAMERAS = LAST_LAYER - FIRST_LAYER + 1;

    std::vector<engine::Ref<BaseBall>> ballList;  // only the two dormant handlers use it
    std::vector<engine::Ref<engine::Camera>> cameraList;
    engine::GameObject* layerCamera = nullptr;  // the template "Prefabs/Camera", held by the resources
    int layerCameraCount = 0;                   // not used

    // The first LayerControl made; later ones do nothing at creation.
    static inline engine::Ref<LayerControl> user;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Adds at most one camera: when there are fewer than layer - 8 and at most 21.
    void LayerCameraCheck(int layer);
    void RemoveBallList() { ballList.clear(); }
    // Handlers of "coincidence_enter" and "coincidence_exit", which nothing raises.
    void OnBallCoincidenceEnter(const EventArg& ball);
    void OnBallCoincidenceExit(const EventArg& ball);

    // The bits of the balls' layers in a culling mask.
    static constexpr int BallLayersMask() {
        int m = 0;
        for (int l = FIRST_LAYER; l <= LAST_LAYER; ++l) m |= 1 << l;
        return m;
    }
};
