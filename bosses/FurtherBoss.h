#pragma once
// Pieces the dragon-claw, jack, giant-stone and beltway bosses share: their stage's row of a
// list, the ball quota, the balls they spawn, their hit and death effects.
#include <vector>

#include "bosses/BossConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

class BaseBall;

namespace further_boss {

// The first row whose `level` is `stage`, or null.
template <class Row>
const Row* RowForStage(const std::vector<Row>& rows, int stage) {
    for (const Row& r : rows)
        if (r.level == stage) return &r;
    return nullptr;
}

// The quota of live balls: the `ballCount` at index (stage / 5) - 1 of `rows`; past the end
// of the list the stage's own row (`own`), else 0.
int BallQuota(int stage, const std::vector<BossConfig>& rows, const BossConfig* own);
// The same from the loaded list and the battle's own boss row.
int BallQuota();

int LiveBalls();
// A "NormalBall" at `pos`: a level in [levelMin, levelMax], hit points from the battle's
// range (maximum excluded), sideways speed 0.03 to a random side.
BaseBall* SpawnBall(const engine::Vector3& pos, int levelMin, int levelMax);

// Slerp of two directions with their lengths lerped; from `a` to `b` the short way round.
engine::Vector3 Slerp(const engine::Vector3& a, const engine::Vector3& b, float t);

// The hit effect under the boss, stopped: (0, -1, 0), turned (-270, 0, 0), at `scale`.
engine::GameObject* MakeHitEffect(engine::Transform* boss, float scale);
// The death blast as a child of the boss, scaled 3 with every part not named "xin".
engine::GameObject* DeathBlast(engine::Transform* boss);
// Music off and the death sound.
void DeathSounds(bool stopMusic);
void PlaySound(const char* name);

}  // namespace further_boss
