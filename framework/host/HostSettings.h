#pragma once
// What the game and the host agree on, in one file (assets/Settings/Host.json):
//   {
//     "activityClass":  host class with the activity calls (Vibrate, ShowAds, ...),
//     "analyticsClass": host class with the analytics calls,
//     "receiverObject": scene object the host sends its callbacks to,
//     "video": { "ready": true, "seconds": 5, "watchToEnd": true }
//   }
// "video" only drives the desktop's simulated host: whether a rewarded video is ready, how
// long it plays, and whether the viewer sits it out (reward) or it ends without one.
// A missing file, a broken file or a bad value is logged and the default is used.
#include <functional>
#include <string>

struct HostVideoSettings {
    bool ready = true;
    double seconds = 5.0;
    bool watchToEnd = true;
};

struct HostSettingsData {
    std::string activityClass = "com.volleytank.host.GameActivity";
    std::string analyticsClass = "com.volleytank.host.Analytics";
    std::string receiverObject = "GameControl";
    HostVideoSettings video;
};

class HostSettings {
public:
    // Longest simulated video, so a typo cannot park the game behind the overlay for hours.
    static constexpr double MAX_VIDEO_SECONDS = 600.0;

    // The settings in use; read from the settings file on first need.
    static const HostSettingsData& Get();
    static void Set(HostSettingsData s);
    // Reads a settings file over the defaults; false (and a log line) when it was missing or
    // broken in any part.
    static bool Load(const std::string& file);
    static std::string DefaultFile();

    // The player's vibration switch: on unless the switch source says shakeOpen is not 0.
    // The source reads PlayerModel.shakeOpen once the player record is there; without a
    // source (no record yet) vibration counts as on, as in a new record.
    static bool VibrationOn();
    static void SetShakeOpenSource(std::function<int()> source);

    // Back to "not read yet" and no switch source.
    static void ResetForTests();
};
