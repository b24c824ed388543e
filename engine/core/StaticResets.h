#pragma once
// Process-wide stores that outlive a scene (pools, buses, bridges, the battle model) register
// how to return to their first state, each from its own source file. A test starts from a
// fresh process state with one call, without listing them.
namespace engine {

class StaticResets {
public:
    using Fn = void (*)();
    // Adds a reset; resets run in the order they were added.
    static bool Add(Fn reset);
    static void ResetAll();
};

}  // namespace engine

#define VT_STATIC_RESET_JOIN2(a, b) a##b
#define VT_STATIC_RESET_JOIN(a, b) VT_STATIC_RESET_JOIN2(a, b)
// In a store's own source file: `fn` (a function of no arguments) puts the store back.
#define VT_STATIC_RESET(fn) \
    static const bool VT_STATIC_RESET_JOIN(vt_static_reset_, __LINE__) = ::engine::StaticResets::Add(fn)
