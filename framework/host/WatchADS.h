#pragma once
// A UI module's rewarded-video helper. The module calls Init in LoadData with its event
// number and the pair of reward events; PlayWatch asks for a video and stores what to run
// when its result comes back.
//
// On the phone the result arrives later as "give_ads_N" / "give_no_ads_N" (whichever screen
// asked under that number); elsewhere the reward runs at once. A stored action runs at most
// once. When a video ends without reward, or none could be shown, the stored reward is
// forgotten, so a later video of another screen under the same number cannot pay it.
#include <functional>
#include <string_view>

#include "framework/core/EventCallback.h"

class WatchADS {
public:
    using Action = std::function<void(const EventArg&)>;

    WatchADS() = default;
    // Its handlers point at it: it neither moves nor copies, and leaves the bus when it goes.
    WatchADS(const WatchADS&) = delete;
    WatchADS& operator=(const WatchADS&) = delete;
    ~WatchADS();

    // Keeps the number and listens to the two events (an empty name is skipped). Calling it
    // again replaces the earlier registrations.
    void Init(int adsEventType, std::string_view typeEnd, std::string_view typeNoEnd);
    // Stores `action`, and `actionNo` when one is given (else an earlier one stays). False
    // when no video can be shown; `action` is then dropped, as nothing will be watched.
    bool PlayWatch(Action action, Action actionNo = nullptr);
    // A video is ready.
    bool IsCan();
    void OnADSEnd(const EventArg& param);
    void OnADSNoEnd(const EventArg& param);

    int loadADSType = 2;
    int adsEventType = 2;
    Action actionEnd;
    Action actionNoEnd;
};
