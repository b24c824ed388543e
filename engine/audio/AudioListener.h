#pragma once
// The ears of the scene. Sounds are not placed in space, so the listener only carries the
// master volume and the global pause.
#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Behaviour {
    VT_COMPONENT(AudioListener)
public:
    AudioListener() = default;
    AudioListener(const AudioListener&) = default;
    bool WantsFrameCalls() const override { return false; }

    static float volume();
    static void set_volume(float v);
    static bool pause();
    static void set_pause(bool p);
};

}  // namespace engine
