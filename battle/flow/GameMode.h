#pragma once

// Which stage table a stage is played from: NORMAL the normal table, HERO the hard one.
enum class GameMode { NORMAL = 0, HERO = 1 };
