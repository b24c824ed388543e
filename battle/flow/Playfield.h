#pragma once
// Fixed facts of the playfield that several parts of the battle share, each stated once here.
// (The side bounds, the ground and the visible top are BattleModel's: the director fits them to
// the camera.)

// Gravity on balls, coins and items, in units per frame squared (negative: down).
inline constexpr float PLAYFIELD_GRAVITY = -0.0035f;
// Above this height balls turn back down and bullets leave play.
inline constexpr float PLAYFIELD_TOP = 15.0f;
