#pragma once
// The overlay of the merge-board flow, over the 3D board and over its battles: the gold
// counter with its coin flight, the settings toggles, the battle bar (pause, stage numbers,
// kill progress, score, boss warning) and, on the board, the hint hands, the welfare badge
// and the free-upgrade popup. Opening it starts a battle of the current stage.
#include <string>

#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/core/EventCallback.h"
#include "framework/ui/BasePanel.h"
#include "framework/ui/CollectAnimation.h"
#include "framework/ui/TextMgr.h"

struct PlayerModel;

class HomePanel : public BasePanel {
    VT_COMPONENT(HomePanel)
public:
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::GameObject> bg_topLeft;
    engine::Ref<engine::Button> btn_setting, btn_sound, btn_music, btn_shake;
    engine::Ref<engine::GameObject> obj_sound, obj_music, obj_shake;
    engine::Ref<engine::GameObject> img_sound_on, img_sound_off, img_music_on, img_music_off, img_shake_on,
        img_shake_off;
    engine::Ref<engine::Text> main_gold;
    engine::Ref<TextMgr> gold_textMgr;
    engine::Ref<engine::GameObject> icon_gold, eff_shiqu;
    engine::Ref<engine::GameObject> HomeCenter;
    engine::Ref<engine::Text> swipe;
    engine::Ref<engine::GameObject> HomePlayingTop;
    engine::Ref<engine::Button> btn_pause;
    engine::Ref<engine::Text> text_current, text_total, text_score;
    engine::Ref<engine::Slider> progress_ball;
    engine::Ref<engine::GameObject> img_total_end;
    engine::Ref<engine::GameObject> upPanel;
    engine::Ref<engine::Text> text_carOld, text_carNew;
    engine::Ref<engine::GameObject> img_arrow;
    engine::Ref<engine::Button> btn_closeUp, btn_free;
    engine::Ref<engine::GameObject> shou_btn, shou_group;
    engine::Ref<engine::GameObject> welfare;
    engine::Ref<engine::Text> text_welfare;
    engine::Ref<engine::Image> img_welfare;
    engine::Ref<engine::GameObject> welfare_tip;
    engine::Ref<engine::Text> text_welfare_tip;
    engine::Ref<engine::GameObject> fingerTip;
    engine::Ref<engine::Image> img_finger;

    bool isShowTip = true;
    int welfareType = 0;
    float progress_welfare = 0.0f;
    float welfareTime = 60.0f;
    engine::Ref<CollectAnimation> collectAnimation;
    engine::Ref<engine::GameObject> BossComing;
    engine::Ref<engine::GameObject> img_carOld, img_carNew;

    // Where a battle's gold started: the player's gold when the battle began. Kept apart from
    // BattleModel::goldCount, which counts the gold gathered in the battle from 0.
    int battleStartGold = 0;

    static constexpr int AD_EVENT_FREE_UP = 3;
    static constexpr const char* BOSS_COMING = "Home/BossComing";

    void OnReStart() override;
    void OnExit() override {}
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ClickSetting();
    void ClickSound();
    void ClickMusic();
    void ClickShake();
    void ClickPause();
    void OnFree();
    void ShowBannerAds() {}

    void StartChapter(const EventArg& = {});
    void UpdateGold(const EventArg& = {});
    void UpdateGameState(const EventArg& = {});
    void KillBall(const EventArg& = {});
    void UpdateScore(const EventArg& = {});
    void ShowHomeAbout(const EventArg& = {});
    void HidePause(const EventArg& = {});
    void GetGoldAction(const EventArg& = {});
    void AddGold(const EventArg&);
    void PlayGoldAnim(const EventArg& = {});
    void HandClick(const EventArg&);
    void HandGroup(const EventArg&);
    void HandHide(const EventArg& = {});
    void ShowWelfare(const EventArg&);
    void HideHomeBar(const EventArg& = {});
    void ShowHomeBar(const EventArg& = {});
    void OpenFreeUp(const EventArg&);
    void GiveAdUp(const EventArg& = {});
    void GiveAdNoUp(const EventArg& = {});
    void MoveSecondBall(const EventArg& = {});
    void HideFirstTip(const EventArg& = {});

    // The texts of the welfare badge per offer type.
    static const char* WelfareText(int type) { return type == 1 ? "2 times earnings" : "2 times falling"; }

private:
    void FindParts();
    void LoginGame();
    void RefreshToggles();
    void Flip(int& stored, const engine::Ref<engine::GameObject>& on, const engine::Ref<engine::GameObject>& off);
    void ShowBossComing();
    void ShowTip(const std::string& text);
    bool CanvasPoint(const engine::Vector3& world, engine::Vector2& out) const;
    void FingerStep(const engine::Vector3& towards);
    engine::Coroutine SwipeHint();
    engine::Coroutine AddGoldLater(int amount);
    engine::Coroutine GoldIconPulse();
    engine::Coroutine FingerLoop();
    static PlayerModel* Record();

    engine::CoroutineHandle swipeCor_, fingerCor_;
    engine::Ref<engine::GameObject> firstTank_, landMark_;
    bool touchSeen_ = false;  // the first touch hid the swipe hint
    bool started_ = false;
};
