/*
 * Steps an Image through SpriteFrames. Awake loads the frames, Start applies AutoPlay, and Update
 * keeps two clocks: tempTime measures the pause before a pass and mDelta the time since the last
 * step. Play, PlayReverse, Pause and Resume only set flags and continue from mCurFrame, while Stop
 * and Rewind return to frame 0.
 */
#include "framework/ui/UGUISpriteAnimation.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"

using namespace engine;

VT_REGISTER_COMPONENT(UGUISpriteAnimation)

void UGUISpriteAnimation::Fields(FieldVisitor& v) {
    MonoBehaviour::Fields(v);
    v.Field("SpriteFrames", framePaths_);
    v.Field("FPS", FPS);
    v.Field("Foward", Foward);
    v.Field("AutoPlay", AutoPlay);
    v.Field("Loop", Loop);
    v.Field("time", time);
}

void UGUISpriteAnimation::Awake() {
    ImageSource = GetComponent<Image>();
    // Frames set beforehand win over the paths, and a path that does not load is skipped.
    if (SpriteFrames.empty())
        for (const std::string& p : framePaths_)
            if (Sprite* s = Resources::Load<Sprite>(p)) SpriteFrames.push_back(s);
    // The first pass starts at once.
    tempTime = time;
}

void UGUISpriteAnimation::Start() {
    if (AutoPlay) {
        IsPlaying = true;
        Foward = true;
    } else {
        IsPlaying = false;
    }
}

void UGUISpriteAnimation::SetSprite(int index) {
    if (index < 0 || index >= FrameCount()) return;
    if (Image* img = ImageSource.get()) img->set_sprite(SpriteFrames[size_t(index)]);
}

void UGUISpriteAnimation::Update() {
    const float dt = engine::Time::deltaTime();
    // Runs even while paused, so the wait before a pass can elapse during a pause.
    tempTime += dt;
    if (tempTime < time || !IsPlaying || FrameCount() == 0) return;
    mDelta += dt;
    // At 5 FPS a step needs more than 0.2 s; the surplus is dropped, and one Update moves one
    // frame at most.
    if (!(mDelta > 1.0f / FPS)) return;
    mCurFrame += Foward ? 1 : -1;
    mDelta = 0.0f;
    if (mCurFrame >= FrameCount()) {
        if (Loop) {
            // Clearing tempTime keeps frame 0 up for at least `time` seconds before the next pass.
            mCurFrame = 0;
            tempTime = 0.0f;
            SetSprite(0);
        } else {
            // A later Play would run off the end again and stop; Rewind starts over.
            mCurFrame = FrameCount() - 1;  // kept on the last frame shown
            IsPlaying = false;
        }
    } else if (mCurFrame < 0) {
        if (Loop) {
            mCurFrame = FrameCount() - 1;
            tempTime = 0.0f;
            SetSprite(mCurFrame);
        } else {
            mCurFrame = 0;
            IsPlaying = false;
        }
    } else {
        SetSprite(mCurFrame);
    }
}

void UGUISpriteAnimation::Play() {
    IsPlaying = true;
    Foward = true;
}

void UGUISpriteAnimation::PlayReverse() {
    IsPlaying = true;
    Foward = false;
}

void UGUISpriteAnimation::Pause() { IsPlaying = false; }

void UGUISpriteAnimation::Resume() { IsPlaying = true; }

void UGUISpriteAnimation::Stop() {
    mCurFrame = 0;
    SetSprite(0);
    IsPlaying = false;
}

void UGUISpriteAnimation::Rewind() {
    mCurFrame = 0;
    SetSprite(0);
    IsPlaying = true;
    Foward = true;
}
