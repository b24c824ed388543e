#pragma once
// Stand-in: the event names the balls use, until the framework's full list lands.
#include <string_view>

struct EventName {
    static constexpr std::string_view BALL_MOVE_STOP = "ball_move_stop";
    static constexpr std::string_view KILL_BALL = "kill_ball";
    static constexpr std::string_view BALL_HIT_GROUND = "ball_hit_ground";
    static constexpr std::string_view PLAYER_DEAD = "player_dead";
    static constexpr std::string_view BALL_DEAD = "ball_daed";
    static constexpr std::string_view EXECUTE_GUIDE = "execute_guide";
};
