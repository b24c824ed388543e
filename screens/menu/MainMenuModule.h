#pragma once
// The main menu's module: the player's gold and diamonds, and the three switches. Every
// module that pays or awards goes through it. Nothing here saves; callers raise "save_game"
// when they want a save.
#include "framework/ui/UIModuleBase.h"

struct PlayerModel;

class MainMenuModule : public UIModuleBase {
    VT_UI_MODULE(MainMenuModule)
public:
    int GetGoldNum() const;
    // gold += value (either sign, no bound); the menu's counter follows while it is shown.
    void AddGold(int value);
    int GetDiamondNum() const;
    void AddDiamond(int value);

    // 0 on, anything else off.
    int GetShakeOpen() const;
    int GetMusicOpen() const;
    int GetSoundOpen() const;
    void SetShakeOpen(int value);
    void SetMusicOpen(int value);
    void SetSoundOpen(int value);

private:
    // The live record; null before it is read (the operations then do nothing, read 0).
    static PlayerModel* Record();
};
