#pragma once
// The chapter result window: the tasks that progressed slide in and get their stamps, a
// victory header, three chests of which the tapped one opens on the award, then the way home.
#include <array>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "framework/ui/WindowBase.h"

class BossSettlementModule;

class BossSettlementPanel : public WindowBase {
    VT_COMPONENT(BossSettlementPanel)
public:
    static constexpr const char* kBoxSprites = "UISprite/BossSettlementPanel/Award/box";

    using WindowBase::OnReset;
    void OnLoaded() override;
    void OnReset() override;
    void OnExit() override;

    void ClickAwardBox(int index);

    BossSettlementModule* bossSettlementModule = nullptr;
    std::vector<engine::Sprite*> spriteBoxs;
    std::array<engine::Vector3, 8> awardAllPoint{};
    std::array<engine::Vector3, 3> taskPoint{engine::Vector3(-750, 128, 0), engine::Vector3(-750, 27, 0),
                                              engine::Vector3(-750, -72, 0)};
    std::array<engine::Vector3, 3> targetPoint{engine::Vector3(235, 138, 0), engine::Vector3(235, 37, 0),
                                                engine::Vector3(235, -62, 0)};
    std::array<engine::Vector3, 3> awardPoint{engine::Vector3(-200, 0, 0), engine::Vector3(0, 0, 0),
                                               engine::Vector3(200, 0, 0)};
    std::array<int, 8> corresponding{3, 4, 5, 6, 7, 0, 1, 2};

private:
    void ResetView();
    engine::Coroutine TaskRoutine();
    engine::Coroutine AwardRoutine(int index);
    engine::CoroutineHandle routine_;
};
