/*
 * Gathers the object tags as compile-time strings; comparing them is case-sensitive, and Player
 * alone starts with a capital, so spelling must match exactly.
 */
#pragma once
// Object tags the game compares against.
#include <string_view>

struct TagType {
    static constexpr std::string_view ball = "ball";
    static constexpr std::string_view bullet = "bullet";
    static constexpr std::string_view shield = "shield";
    static constexpr std::string_view Player = "Player";
    static constexpr std::string_view boss = "boss";
    static constexpr std::string_view enemy = "enemy";
    static constexpr std::string_view bossSkill = "bossSkill";
};
