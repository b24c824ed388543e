#pragma once
// The receiver of host callbacks, on the scene object the host addresses (a setting shared
// with the host; start-up adds it to "GameControl" on the phone). The host calls its
// methods by name through the fixed table in Methods():
//   GiveReward()            the video was watched: "give_ads_N" for adsEventType N in 1..4
//   NoGiveReward()          the video was not finished: "give_no_ads_N" likewise
//   DealAdState(msg)        two integers "a,b": read, not used
//   DealAdsClose(msg)       one integer: read, not used
// Other numbers raise nothing; texts that are not what they should be are logged and
// change nothing.
#include <span>
#include <string>
#include <string_view>

#include "engine/core/MonoBehaviour.h"

class AndroidCallGame : public engine::MonoBehaviour {
    VT_COMPONENT(AndroidCallGame)
public:
    // The receiver on the scene, stored when it is created.
    static inline engine::Ref<AndroidCallGame> instance;
    // The scene's one manager; null while there is none.
    static AndroidCallGame* Instance() { return instance.get(); }
    // The number of the reward event the next finished video raises; set by whoever asks
    // for the video.
    static inline int adsEventType = 0;

    void Awake() override;
    void OnDestroy() override;

    void GiveReward();
    void NoGiveReward();
    void DealAdState(const std::string& msg);
    void DealAdsClose(const std::string& msg);

    std::span<const engine::MethodEntry> Methods() const override;

    // The event a finished video of that number raises, "" when it raises none.
    static std::string_view RewardEvent(int number, bool rewarded);
    // Raises the event of adsEventType. Needs no receiver on the scene: the editor's plain
    // bridge grants its videos through it.
    static void RaiseReward(bool rewarded);
};
