/*
 * Rebuilds a random zigzag between StartPosition and EndPostion in Update and passes it to the
 * line renderer found in Awake. LineOn and LineOff only switch the renderer, so the points are
 * renewed while the line is hidden too.
 */
#include "battle/skills/PlayerSkillChainLightning.h"

#include "battle/skills/SkillMath.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"

VT_REGISTER_COMPONENT(PlayerSkillChainLightning)

void PlayerSkillChainLightning::Awake() {
    lineRenderer = GetComponent<engine::LineRenderer>();
    linePosList.reserve(64);
}

void PlayerSkillChainLightning::Update() {
    // At time scale 0 the last shape stays in the renderer.
    if (engine::Time::timeScale() == 0.0f) return;
    const engine::Vector3 lift(0.0f, yOffset, 0.0f);
    linePosList.clear();
    skill_math::CollectLinPos(linePosList, StartPosition + lift, EndPostion + lift, displacement, detail,
                              [] { return engine::Random::value(); });
    // CollectLinPos leaves out the end point, so without this the line would stop one piece short.
    linePosList.push_back(EndPostion + lift);
    if (engine::LineRenderer* line = lineRenderer.get()) line->SetPositions(linePosList.data(), int(linePosList.size()));
}

void PlayerSkillChainLightning::LineOn() {
    if (engine::LineRenderer* line = lineRenderer.get()) line->set_enabled(true);
}

void PlayerSkillChainLightning::LineOff() {
    if (engine::LineRenderer* line = lineRenderer.get()) line->set_enabled(false);
}
