#pragma once
// The battle HUD: the stage bar with the labels of this and the next stage, the battle gold
// counter, the big skill's icon with its energy gauge and charge icons, and the pause button.
// Every dead ball flies an energy star to the gauge and a coin to the counter; the star's
// energy goes to the big skill when the star lands.
#include <functional>
#include <optional>
#include <vector>

#include "battle/flow/BattleModel.h"
#include "battle/skills/SkillEnergyPanel.h"
#include "engine/core/Coroutine.h"
#include "framework/core/EventCallback.h"
#include "framework/core/SceneObjectPool.h"
#include "framework/ui/BasePanel.h"

namespace engine {
class Slider;
class Text;
class Image;
class RectTransform;
class Button;
}  // namespace engine

class BattlePanel : public BasePanel, public SkillEnergyPanel {
    VT_COMPONENT(BattlePanel)
public:
    // The two shares of the stage progress; the battle owns them (its director zeroes them at
    // each stage start), the HUD draws and fills them.
    static inline float& ballRate = BattleModel::ballRate;
    static inline float& bossRate = BattleModel::bossRate;
    static constexpr float kFlight = 0.5f;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnReStart() override;
    void OnExit() override {}

    void OnAddEnerayAndGold(const EventArg& param);
    void OnUpdateProgress(const EventArg& param);
    void OnInitProgress(const EventArg& param);
    void OnUpdateChapter(const EventArg& param);
    void OnPause(const EventArg& param);
    void OnUpdateGoldPanel(const EventArg& param);
    void OnAddAvailableEneray() override;
    void OnReduceAvailableEneray() override;
    void OnUpdateSkillPanel() override;
    void ClickPause();

    engine::Slider* progress_ball = nullptr;
    engine::Text* text_current = nullptr;
    engine::Text* text_total = nullptr;
    engine::Image* img_total_end = nullptr;
    engine::Transform* img_skill = nullptr;
    engine::RectTransform* img_skill_CD = nullptr;
    engine::Transform* img_gold = nullptr;
    engine::Text* txt_gold = nullptr;
    engine::Transform* AvailableEnerays = nullptr;
    engine::Button* Btn_Pause = nullptr;
    engine::GameObject* skillStarTemplate = nullptr;
    engine::GameObject* goldTemplate = nullptr;
    engine::GameObject* AvailableEnerayTemplate = nullptr;
    std::optional<SceneObjectPool> skillStarPool, goldPool, availableEnerayPool;
    std::vector<engine::Ref<engine::GameObject>> AvailableEnerayStack;

private:
    void Find();
    // Flies one picture from `from` (a UI world point) to `to`; `landed` runs when it arrives.
    void Fly(SceneObjectPool& pool, const engine::Vector3& from, engine::Transform* to,
             std::function<void()> landed);
    bool found_ = false;
};
