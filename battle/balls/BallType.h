#pragma once
// Names of the ball kinds. A kind's name is also its template ("Ball/" + name) and its
// component class; its id is 1001 + its index in BALL_NAME.
#include <array>
#include <string_view>

struct BallType {
    static constexpr std::string_view NormalBall = "NormalBall";
    static constexpr std::string_view DropDownBall = "DropDownBall";
    static constexpr std::string_view HighSpeedBall = "HighSpeedBall";
    static constexpr std::string_view ExplodeBall = "ExplodeBall";
    static constexpr std::string_view RepulsionBall = "RepulsionBall";
    static constexpr std::string_view LightningBall = "LightningBall";
    static constexpr std::string_view FrozenBall = "FrozenBall";
    static constexpr std::string_view TransferBall = "TransferBall";
    static constexpr std::string_view GravityBall = "GravityBall";
    static constexpr std::string_view ShieldBall = "ShieldBall";
    static constexpr std::string_view TreatmentBall = "TreatmentBall";
    static constexpr std::string_view ChangeBall = "ChangeBall";
    static constexpr std::string_view MucusBall = "MucusBall";

    static constexpr std::array<std::string_view, 13> BALL_NAME = {
        NormalBall,   DropDownBall, HighSpeedBall, ExplodeBall, RepulsionBall, LightningBall, FrozenBall,
        TransferBall, GravityBall,  ShieldBall,    TreatmentBall, ChangeBall,  MucusBall,
    };
    static constexpr int FIRST_ID = 1001;
};

// A kind by its place in BALL_NAME.
enum class BALL_TYPE {
    NormalBall = 0, DropDownBall, HighSpeedBall, ExplodeBall, RepulsionBall, LightningBall, FrozenBall,
    TransferBall, GravityBall, ShieldBall, TreatmentBall, ChangeBall, MucusBall,
};
