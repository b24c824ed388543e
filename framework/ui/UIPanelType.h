/*
 * Gives the panel names as compile-time constants, for use as the `panelType` argument of UIMgr's
 * by-name calls, and gathers them in one array for code that goes through them all.
 */
#pragma once
// Names of the panels opened by name. Each is also the class of the panel's component and
// the key of its row in "Util/UIPanelTypeJson".
#include <array>
#include <string_view>

struct UIPanelType {
    // UIMgr compares names letter for letter, so a change to a string here needs the same change
    // in the table row and the class name.
    static constexpr std::string_view LoadingPanel = "LoadingPanel";
    static constexpr std::string_view OfflinePanel = "OfflinePanel";
    static constexpr std::string_view HomePanel = "HomePanel";
    static constexpr std::string_view TimePanel = "TimePanel";
    static constexpr std::string_view CarShopPanel = "CarShopPanel";
    static constexpr std::string_view EvaPanel = "EvaPanel";
    static constexpr std::string_view FailPanel = "FailPanel";
    static constexpr std::string_view WinPanel = "WinPanel";
    static constexpr std::string_view GroupGuidePanel = "GroupGuidePanel";
    static constexpr std::string_view PausePanel = "PausePanel";
    static constexpr std::string_view WelfarePanel = "WelfarePanel";
    static constexpr std::string_view GmPanel = "GmPanel";
    static constexpr std::string_view FirestMeetBossSkillPanel = "FirestMeetBossSkillPanel";
    static constexpr std::string_view MaxUpPanel = "MaxUpPanel";
    static constexpr std::string_view ComboPanel = "ComboPanel";
    static constexpr std::string_view TestPanel = "TestPanel";
    static constexpr std::string_view BattlePanel = "BattlePanel";
    static constexpr std::string_view GuidePanel = "GuidePanel";

    // The size is written out by hand. A new panel needs its constant, its entry here and a higher
    // count: too low a count does not compile, too high a one leaves empty names at the end.
    static constexpr std::array<std::string_view, 18> All = {
        LoadingPanel, OfflinePanel, HomePanel, TimePanel, CarShopPanel, EvaPanel,
        FailPanel, WinPanel, GroupGuidePanel, PausePanel, WelfarePanel, GmPanel,
        FirestMeetBossSkillPanel, MaxUpPanel, ComboPanel, TestPanel, BattlePanel, GuidePanel,
    };
};
