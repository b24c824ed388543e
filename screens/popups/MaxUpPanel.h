#pragma once
// The board's reward popup for a new top tank level: the two old tanks merge into the new
// one, its speed, power and online income count up with their gain, and gold is given, or
// twice the gold when a rewarded video is asked for (ad event 7).
#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/EventCallback.h"
#include "framework/ui/BasePanel.h"

class MaxUpPanel : public BasePanel {
    VT_COMPONENT(MaxUpPanel)
public:
    engine::Ref<engine::GameObject> before, after;
    engine::Ref<engine::GameObject> old_car1, old_car2, new_car;
    engine::Ref<engine::Image> light;
    engine::Ref<engine::Button> btn_close, btn_video, btn_get;
    engine::Ref<engine::GameObject> speed, power, online;
    engine::Ref<engine::Text> text_speed, text_power, text_online, text_video, text_get;
    engine::Sequence act;
    int addGold = 50;
    float nowSpeed = 0, totalSpeed = 0, addSpeed = 0;
    float nowPower = 0, totalPower = 0, addPower = 0;
    float nowOnline = 0, totalOnline = 0, addOnline = 0;
    bool showSpeed = false, showPower = false, showOnline = false;

    static constexpr int AD_EVENT = 7;
    static constexpr const char* GAIN_OPEN = "<color=#39FD77> (+";
    static constexpr const char* GAIN_CLOSE = ") </color>";

    void OnReStart() override { InitData(); }
    void OnExit() override {}
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void InitData();
    void OnClose();
    void OnGet();
    void OnVideo();
    void GiveReward(const EventArg& = {});
    void GiveNoReward(const EventArg& = {}) {}

    // Frames a count-up of `total` lasts: 30 up to 20, else 60.
    static int CountFrames(float total) { return total <= 20.0f ? 30 : 60; }
    // The final text of a row: the total and its gain over the previous level in green.
    static std::string GainText(int total, int gain);

private:
    // One counting row. The value is counted in whole frames so the last frame lands on the
    // total exactly, whatever the float steps would add up to.
    struct Row {
        int total = 0, gain = 0, frames = 0, frame = 0;
    };
    void StartShow();
    void StartCounting();
    bool Tick(Row& r, float& now, bool& counting, engine::Text* text);
    void Leave();
    void Pay(int gold);
    engine::GameObject* MakeCar(int level, engine::GameObject* parent, engine::Vector2 at, float scale);
    static int GlobalLevels();
    Row rowSpeed_, rowPower_, rowOnline_;
    bool started_ = false;
};
