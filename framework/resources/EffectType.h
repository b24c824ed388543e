/*
 * Lists the effect names twice: as single constants for code that wants one effect, and as the
 * array ALL for code that goes through the whole set. They are plain C strings, so two names are
 * compared by their text, not by pointer.
 */
#pragma once
// The names of the visual effects, each equal to its own name: the keys of the effect table
// "Util/EffectTypeJson" and the names of the effect templates.
struct EffectType {
    static constexpr const char* eff_recycle = "eff_recycle";
    static constexpr const char* eff_frostEnchant = "eff_frostEnchant";
    static constexpr const char* eff_frostProjectileTiny = "eff_frostProjectileTiny";
    static constexpr const char* eff_synthetic = "eff_synthetic";
    static constexpr const char* eff_hitGround = "eff_hitGround";
    static constexpr const char* eff_frozen = "eff_frozen";
    static constexpr const char* eff_firehit = "eff_firehit";
    static constexpr const char* eff_SmokeWhite = "eff_SmokeWhite";
    static constexpr const char* eff_healOnce = "eff_healOnce";
    static constexpr const char* ball_Debris = "ball_Debris";
    static constexpr const char* eff_change = "eff_change";
    static constexpr const char* eff_repulsion = "eff_repulsion";
    static constexpr const char* RocketMuzzleFire = "RocketMuzzleFire";
    static constexpr const char* MagicSoftExplosionBlue = "MagicSoftExplosionBlue";
    static constexpr const char* SpikyExplosionFire = "SpikyExplosionFire";

    // Must equal the number of names in ALL: a larger value fills the end of the array with null
    // pointers, a smaller one does not compile.
    static constexpr int COUNT = 15;
    static constexpr const char* ALL[COUNT] = {
        eff_recycle, eff_frostEnchant, eff_frostProjectileTiny, eff_synthetic,
        eff_hitGround, eff_frozen, eff_firehit, eff_SmokeWhite,
        eff_healOnce, ball_Debris, eff_change, eff_repulsion,
        RocketMuzzleFire, MagicSoftExplosionBlue, SpikyExplosionFire,
    };
};
