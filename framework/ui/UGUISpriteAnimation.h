#pragma once
// Frame-by-frame animation of an image's sprite: FPS frames a second, a pause of `time`
// seconds before each pass, forwards or backwards, looping or not.
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

class UGUISpriteAnimation : public engine::MonoBehaviour {
    VT_COMPONENT(UGUISpriteAnimation)
public:
    engine::Ref<engine::Image> ImageSource;
    std::vector<engine::Sprite*> SpriteFrames;  // resources live for the process
    int mCurFrame = 0;
    float mDelta = 0.0f;
    float FPS = 5.0f;
    bool IsPlaying = false;
    bool Foward = true;
    bool AutoPlay = false;
    bool Loop = false;
    float time = 2.0f;
    float tempTime = 0.0f;

    int FrameCount() const { return int(SpriteFrames.size()); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& v) override;

    void Play();
    void PlayReverse();
    void Pause();
    void Resume();
    void Stop();
    void Rewind();

private:
    void SetSprite(int index);
    std::vector<std::string> framePaths_;  // the template's sprite paths
};
