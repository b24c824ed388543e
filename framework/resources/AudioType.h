/*
 * Gives sound names constants, so a misspelt one in calling code fails to compile instead of
 * playing nothing. The text is what counts at run time: AudioMgr::PlayOneShot looks it up in the
 * dictionary made from the table, so changing a value here means changing the row there too. ALL
 * gathers the same constants, in the order they are declared, for code that walks through the
 * names.
 */
#pragma once
// The names of the game's sounds, each equal to its own name: the keys of the sound table
// "Util/AudioTypeJson" that AudioMgr plays.
struct AudioType {
    static constexpr const char* btnAudio = "btnAudio";
    static constexpr const char* linquAudio = "linquAudio";
    static constexpr const char* timeAudio = "timeAudio";
    static constexpr const char* dialogAudio = "dialogAudio";
    static constexpr const char* bossAudio = "bossAudio";
    static constexpr const char* choujiangAudio = "choujiangAudio";
    static constexpr const char* hechengAudio = "hechengAudio";
    static constexpr const char* huishouAudio = "huishouAudio";
    static constexpr const char* suilieAudio = "suilieAudio";
    static constexpr const char* bossDeadAudio = "bossDeadAudio";
    static constexpr const char* jiantaAudio = "jiantaAudio";
    static constexpr const char* zhadanAudio = "zhadanAudio";
    static constexpr const char* feixingAudio = "feixingAudio";
    // Differs from suilieAudio by one letter but is a separate key, so the two must not be
    // swapped.
    static constexpr const char* suiliAudio = "suiliAudio";
    static constexpr const char* dianliuAudio = "dianliuAudio";
    static constexpr const char* lashiAudio = "lashiAudio";
    static constexpr const char* tankeAudio = "tankeAudio";
    static constexpr const char* baozhaAudio = "baozhaAudio";
    static constexpr const char* daojuAudio = "daojuAudio";
    static constexpr const char* qiuluodiAudio = "qiuluodiAudio";
    static constexpr const char* shootAudio = "shootAudio";
    static constexpr const char* winAudio = "winAudio";
    static constexpr const char* loseAudio = "loseAudio";
    // The one EffectMgr::CreateExplosion plays, not baozhaAudio.
    static constexpr const char* explosionAudio = "explosionAudio";
    static constexpr const char* pickAudio = "pickAudio";
    static constexpr const char* mucusAudio = "mucusAudio";
    static constexpr const char* frozenAudio = "frozenAudio";
    static constexpr const char* repulsionAudio = "repulsionAudio";
    static constexpr const char* transferAudio = "transferAudio";
    static constexpr const char* changeAudio = "changeAudio";
    static constexpr const char* treatmentAudio = "treatmentAudio";

    // Has to match the number of names listed in ALL. Adding a name there without raising it fails
    // to compile, as there are too many initialisers; raising it without adding a name leaves a
    // null pointer at the end.
    static constexpr int COUNT = 31;
    static constexpr const char* ALL[COUNT] = {
        btnAudio, linquAudio, timeAudio, dialogAudio,
        bossAudio, choujiangAudio, hechengAudio, huishouAudio,
        suilieAudio, bossDeadAudio, jiantaAudio, zhadanAudio,
        feixingAudio, suiliAudio, dianliuAudio, lashiAudio,
        tankeAudio, baozhaAudio, daojuAudio, qiuluodiAudio,
        shootAudio, winAudio, loseAudio, explosionAudio,
        pickAudio, mucusAudio, frozenAudio, repulsionAudio,
        transferAudio, changeAudio, treatmentAudio,
    };
};
