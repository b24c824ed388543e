#pragma once

// Where a stage's waves stand: NORMAL waves to come, BOSS the last wave has started and the
// boss is to come, NULL_ nothing more (NULL itself is taken by the C library's macro).
enum class WaveState { NORMAL = 0, BOSS = 1, NULL_ = 2 };
