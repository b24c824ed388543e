#pragma once

// NORMAL: won by clearing the balls; BOSS: the last level of a chapter key, won by the boss.
enum class ChapterType { NORMAL = 0, BOSS = 1 };
