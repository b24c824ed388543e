/*
 * Answers the game's by-name calls by routing them to four methods that each take one int.
 * Vibrations are recorded and, where possible, played through SDL; videos are handed to
 * RewardedVideoOverlay, of which at most one unfinished instance is tracked. Settings are read at
 * each request, so a change applies from the next video on.
 */
#include "framework/host/SimulatedHostActivity.h"

#include <SDL2/SDL.h>

#include "engine/core/Application.h"
#include "framework/host/HostSettings.h"
#include "framework/host/RewardedVideoOverlay.h"

namespace {
bool OneInt(std::span<const HostArg> args, int& out) {
    if (args.size() != 1 || !std::holds_alternative<int>(args[0])) return false;
    out = std::get<int>(args[0]);
    return true;
}
}  // namespace

SimulatedHostActivity::~SimulatedHostActivity() {
    // The haptic subsystem stays up for the process; only the device is let go.
    if (haptic_) SDL_HapticClose(static_cast<SDL_Haptic*>(haptic_));
}

bool SimulatedHostActivity::Call(std::string_view method, std::span<const HostArg> args, bool& result) {
    result = false;
    int n = 0;
    // All four methods share the one-int signature, so wrong arguments are refused before the name
    // is looked at.
    if (!OneInt(args, n)) return false;
    if (method == "Vibrate") Vibrate(n);
    else if (method == "ShowAds") ShowAds(n);
    else if (method == "CloseAds") CloseAds(n);
    else if (method == "JudgeAdsLoad") result = JudgeAdsLoad(n);
    else return false;
    return true;
}

void SimulatedHostActivity::Vibrate(int ms) {
    vibrations_.push_back(ms);
    if (ms > 0 && !engine::Application::isHeadless()) PlayHaptic(ms);
}

void SimulatedHostActivity::PlayHaptic(int ms) {
    if (!hapticTried_) {
        // Set before the attempt, so a machine without a usable device is probed once and not at
        // every vibration.
        hapticTried_ = true;
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
        if (SDL_NumHaptics() < 1) return;
        SDL_Haptic* h = SDL_HapticOpen(0);
        if (!h) return;
        if (SDL_HapticRumbleInit(h) != 0) {
            // A device that cannot rumble is closed at once; haptic_ stays null and later calls do
            // nothing.
            SDL_HapticClose(h);
            return;
        }
        haptic_ = h;
        const char* name = SDL_HapticName(0);
        engine::Debug::Log(std::string("SimulatedHost: vibration on ") + (name ? name : "a haptic device"));
    }
    // Plays at 0.75 of full strength. Vibrate lets only positive times through; a negative one
    // would wrap to a huge unsigned length here.
    if (haptic_) SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(haptic_), 0.75f, Uint32(ms));
}

void SimulatedHostActivity::ShowAds(int adType) {
    // A finished overlay does not count as showing, so the receiver may ask for the next video
    // from within the reward message.
    if (video_ && !video_->finished()) {
        engine::Debug::Log("SimulatedHost: ShowAds(" + std::to_string(adType) + ") while a video is showing; ignored");
        return;
    }
    const HostSettingsData& s = HostSettings::Get();
    if (!s.video.ready) {
        engine::Debug::Log("SimulatedHost: ShowAds(" + std::to_string(adType) + ") with no video ready; nothing shown");
        return;
    }
    video_ = RewardedVideoOverlay::Show(adType, s.video.seconds, s.video.watchToEnd, s.receiverObject);
    ++videosShown_;
}

void SimulatedHostActivity::CloseAds(int) {
    // As the viewer's close button: the video ends without a reward.
    if (video_ && !video_->finished()) video_->Close();
}

bool SimulatedHostActivity::JudgeAdsLoad(int) const { return HostSettings::Get().video.ready; }

RewardedVideoOverlay* SimulatedHostActivity::video() const {
    RewardedVideoOverlay* v = video_.get();
    return v && !v->finished() ? v : nullptr;
}
