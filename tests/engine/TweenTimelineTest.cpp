// Tween timing: sequences on an exact timeline, loops, delays, relative ends and time scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Steps tweens and sequences frame by frame and checks values, callback counts and callback frames
// at chosen moments. A step of 1/64 s is exact in binary floating point, so sums of steps carry no
// rounding and an event can be tied to one frame. With a linear ease, the expected value is a
// plain fraction of the elapsed time. Tweens write through captured references or a captured this,
// so their targets have to outlive the stepping.
constexpr double kDt = 1.0 / 64.0;

class TweenTimeline : public vt_test::WorldTest {
protected:
    // Keeps a reference to v and reads it through the getter, so the start value is whatever v
    // holds when the tween asks for it.
    Tween Linear(float& v, float end, float seconds) {
        return Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, end, seconds).SetEase(Ease::Linear);
    }
};

// Expected value of a linear tween: 0 before from, scale after from + length. Ramp(0.25, 0.125,
// 0.5) is 0.125 / 0.5 = 0.25.
float Ramp(float t, float from, float length, float scale = 1.0f) {
    return scale * std::clamp((t - from) / length, 0.0f, 1.0f);
}

TEST_F(TweenTimeline, SequencePlacesEveryElementAtItsTime) {
    float a = 0, b = 0, c = 0, d = 0, e = 0;
    std::vector<std::pair<const char*, int>> events;
    auto mark = [&](const char* what) {
        // what is copied into the callback because mark has returned by the time it runs; events
        // is shared by reference.
        return [&events, what] { events.push_back({what, Time::frameCount()}); };
    };

    Sequence inner = Tweens::NewSequence();
    inner.Append(Linear(e, 1.0f, 0.25f));

    Sequence s = Tweens::NewSequence();
    s.Append(Linear(a, 1.0f, 0.5f).OnStart(mark("a starts")))  // 0 .. 0.5
        .Join(Linear(b, 2.0f, 0.25f))                          // 0 .. 0.25
        .AppendInterval(0.25f)                                 // .. 0.75
        .AppendCallback(mark("callback at 0.75"))
        .Append(Linear(c, 1.0f, 0.25f))           // 0.75 .. 1
        .Insert(0.125f, Linear(d, 1.0f, 0.125f))  // 0.125 .. 0.25
        .InsertCallback(0.375f, mark("callback at 0.375"))
        .Append(inner)            // 1 .. 1.25
        .PrependInterval(0.125f)  // everything 0.125 later
        .OnComplete(mark("complete"));
    // The appended parts add up to 0.5 + 0.25 + 0.25 + 0.25, and the prepended interval adds
    // 0.125. Join, Insert and the callbacks stay inside that length and add nothing.
    EXPECT_FLOAT_EQ(s.Duration(), 1.375f);

    int startFrame = Time::frameCount();
    // The sequence ends at step 88; the remaining 12 steps show that the final values hold and no
    // event fires again.
    for (int k = 1; k <= 100; ++k) {
        Step(1, kDt);
        float t = float(k * kDt);
        // The start times here are the ones noted beside the builder calls plus the prepended
        // 0.125, so d, inserted at 0.125, begins at 0.25.
        ASSERT_NEAR(a, Ramp(t, 0.125f, 0.5f), 1e-5f) << "t=" << t;
        ASSERT_NEAR(b, Ramp(t, 0.125f, 0.25f, 2.0f), 1e-5f) << "t=" << t;
        ASSERT_NEAR(d, Ramp(t, 0.25f, 0.125f), 1e-5f) << "t=" << t;
        ASSERT_NEAR(c, Ramp(t, 0.875f, 0.25f), 1e-5f) << "t=" << t;
        ASSERT_NEAR(e, Ramp(t, 1.125f, 0.25f), 1e-5f) << "t=" << t;
    }
    // Frames are time times 64: 0.125 s is 8, 0.375 + 0.125 is 32, 0.75 + 0.125 is 56 and 1.375 is
    // 88. Order follows the timeline, so the callback inserted last comes before the one at 0.75.
    std::vector<std::pair<const char*, int>> want = {{"a starts", startFrame + 8},
                                                     {"callback at 0.375", startFrame + 32},
                                                     {"callback at 0.75", startFrame + 56},
                                                     {"complete", startFrame + 88}};
    ASSERT_EQ(events.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        // Compares the text, since equal literals need not share an address.
        EXPECT_STREQ(events[i].first, want[i].first);
        EXPECT_EQ(events[i].second, want[i].second) << want[i].first;
    }
    EXPECT_FALSE(s.IsActive()) << "auto-killed on completion";
}

TEST_F(TweenTimeline, LaterElementsTakeTheirStartWhenReached) {
    // The second move starts from where the first left the value, not from the value at build time.
    float x = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(Linear(x, 5.0f, 0.25f)).Append(Linear(x, 10.0f, 0.25f));
    Step(24, kDt);  // 0.375 s
    // Half way through the second move: 5 + 0.5 * (10 - 5). A start taken at build time would give
    // 5 here.
    EXPECT_NEAR(x, 7.5f, 1e-4f);
    // The elements began at 0 and 5, so undoing them has to finish with the first one's start.
    s.Rewind();
    EXPECT_FLOAT_EQ(x, 0.0f) << "rewinding restores the earliest start value";
    EXPECT_FALSE(s.IsPlaying());
    // Rewinding also pauses, so the sequence needs a Play before it runs again.
    s.Play();
    Step(32, kDt);
    EXPECT_FLOAT_EQ(x, 10.0f);
}

struct LoopCase {
    LoopType type;
    int loops;
    float atQuarterPastOne;  // value 1.25 loop lengths in
    float final;
};

TEST_F(TweenTimeline, LoopsCountStepsAndCompleteOnce) {
    // One loop is 0.5 s, so 40 steps are 1.25 loops. Yoyo is then a quarter of the way back, 1 -
    // 0.25 = 0.75, and Incremental has added a quarter to the first end, 1.25. An even Yoyo count
    // finishes at the start value, an odd one at the end value.
    const LoopCase cases[] = {
        {LoopType::Restart, 3, 0.25f, 1.0f},
        {LoopType::Yoyo, 2, 0.75f, 0.0f},
        {LoopType::Yoyo, 3, 0.75f, 1.0f},
        {LoopType::Incremental, 3, 1.25f, 3.0f},
    };
    for (const LoopCase& lc : cases) {
        float v = 0;
        int steps = 0, completes = 0;
        Tween t = Linear(v, 1.0f, 0.5f)
                      .SetLoops(lc.loops, lc.type)
                      .OnStepComplete([&] { ++steps; })
                      .OnComplete([&] { ++completes; });
        Step(40, kDt);  // 0.625 s
        EXPECT_NEAR(v, lc.atQuarterPastOne, 1e-5f) << int(lc.type) << " x" << lc.loops;
        EXPECT_EQ(t.CompletedLoops(), 1);
        // Far past the longest case of 1.5 s, so a callback that fired too often would show in the
        // counts.
        Step(200, kDt);
        EXPECT_NEAR(v, lc.final, 1e-5f) << int(lc.type) << " x" << lc.loops;
        EXPECT_EQ(steps, lc.loops);
        EXPECT_EQ(completes, 1);
        // The tween refers to locals of this pass, so it has to be finished before they go out of
        // scope.
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTimeline, IncrementalLoopsKeepGoingFromTheLastEnd) {
    GameObject* go = GameObject::Create("mover");
    go->transform()->set_localPosition({1, 0, 0});
    Tween t = Tweens::LocalMove(go->transform(), {2, 1, 0}, 0.25f)
                  .SetEase(Ease::Linear)
                  .SetLoops(-1, LoopType::Incremental);
    Step(64, kDt);  // four loops
    Vector3 p = go->transform()->localPosition();
    // Each loop adds the first loop's change of (1, 1, 0), so four loops lead from (1, 0, 0) to
    // (5, 4, 0).
    EXPECT_NEAR(p.x, 5.0f, 1e-4f);
    EXPECT_NEAR(p.y, 4.0f, 1e-4f);
    EXPECT_EQ(t.CompletedLoops(), 4);
    EXPECT_TRUE(t.IsPlaying()) << "endless";
}

TEST_F(TweenTimeline, SequenceLoopsReplayElementsAndCallbacks) {
    float v = 0;
    int calls = 0, steps = 0, completes = 0;
    Sequence s = Tweens::NewSequence();
    s.AppendCallback([&] { ++calls; })
        .Append(Linear(v, 1.0f, 0.25f))
        .SetLoops(3, LoopType::Restart)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; });
    Step(24, kDt);  // 1.5 loops
    EXPECT_NEAR(v, 0.5f, 1e-5f);
    // The callback sits at time 0 of the sequence, so it has run once for each loop begun,
    // including the unfinished second one.
    EXPECT_EQ(calls, 2);
    Step(100, kDt);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_FLOAT_EQ(v, 1.0f);

    float w = 0;
    Sequence yoyo = Tweens::NewSequence();
    yoyo.Append(Linear(w, 1.0f, 0.25f)).SetLoops(2, LoopType::Yoyo);
    Step(24, kDt);
    EXPECT_NEAR(w, 0.5f, 1e-5f) << "half way back";
    // Two loops need 32 steps; this makes 34.
    Step(10, kDt);
    EXPECT_FLOAT_EQ(w, 0.0f);
    EXPECT_FALSE(yoyo.IsActive());
}

TEST_F(TweenTimeline, DelayAndRelative) {
    float v = 2;
    int started = 0;
    // Relative makes 3 an offset from the start value, so the end is 2 + 3 = 5.
    Linear(v, 3.0f, 0.5f).SetDelay(0.25f).SetRelative().OnStart([&] { ++started; });
    Step(16, kDt);
    EXPECT_FLOAT_EQ(v, 2.0f);
    EXPECT_EQ(started, 1) << "starts exactly when the delay is over";
    Step(16, kDt);
    // Half of the 0.5 s move after the delay: 2 + 1.5.
    EXPECT_NEAR(v, 3.5f, 1e-5f);
    Step(16, kDt);
    EXPECT_FLOAT_EQ(v, 5.0f);
}

// A tween started in Update ends in the same frame as a delayed call of the same length.
class Starter : public MonoBehaviour {
    VT_COMPONENT(Starter)
public:
    float value = 0;
    // -1 stands for not finished yet, which no recorded frame can be confused with.
    int tweenDone = -1, invokeDone = -1;
    bool begun = false;
    void Update() override {
        if (begun) return;
        begun = true;
        Tweens::To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f).OnComplete([this] {
            tweenDone = Time::frameCount();
        });
        // The call goes by name, so Mark has to be listed in Methods.
        Invoke("Mark", 1.0f);
    }
    void Mark() { invokeDone = Time::frameCount(); }
    std::span<const MethodEntry> Methods() const override {
        // Static, because the returned span refers to the array after the function has ended.
        static const MethodEntry m[] = {VT_METHOD(Starter, Mark)};
        return m;
    }
};

TEST_F(TweenTimeline, ClockStartsInTheFrameThatMadeTheTween) {
    auto* s = GameObject::Create("starter")->AddComponent<Starter>();
    Step(120);
    // Without this, two calls that never happened would compare equal at -1.
    ASSERT_GT(s->invokeDone, 0);
    EXPECT_EQ(s->tweenDone, s->invokeDone);
    EXPECT_FLOAT_EQ(s->value, 1.0f);
}

TEST_F(TweenTimeline, ATweenStartedFromACompletionRunsItsFullLength) {
    // Rise, then on completion the next move: the two take exactly their summed time.
    float y = 0;
    int second = -1, begun = Time::frameCount();
    Linear(y, 3.0f, 0.5f).OnComplete([&] {
        // Made inside the callback of the first move, when y is 3, so it covers 6 units in 0.75 s.
        // Half of that, 24 steps, gives 6.
        Linear(y, 9.0f, 0.75f).OnComplete([&] { second = Time::frameCount(); });
    });
    Step(32, kDt);
    EXPECT_FLOAT_EQ(y, 3.0f);
    Step(24, kDt);
    EXPECT_NEAR(y, 6.0f, 1e-4f);
    Step(100, kDt);
    // 32 steps for the first move and 48 for the second, with no frame lost or gained between
    // them.
    EXPECT_EQ(second - begun, 80);
    EXPECT_FLOAT_EQ(y, 9.0f);
}

TEST_F(TweenTimeline, TimeScaleZeroFreezesAllButIndependentTweens) {
    float scaled = 0, unscaled = 0;
    Linear(scaled, 1.0f, 1.0f);
    Linear(unscaled, 1.0f, 1.0f).SetTimeScaleIndependent();
    Step(16, kDt);
    Time::set_timeScale(0.0f);
    Step(16, kDt);
    EXPECT_NEAR(scaled, 0.25f, 1e-5f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-5f);
    Time::set_timeScale(0.5f);
    Step(16, kDt);
    // The frozen steps add nothing, and 16 steps at half speed add 0.125 to the earlier 0.25.
    EXPECT_NEAR(scaled, 0.375f, 1e-5f);
    EXPECT_NEAR(unscaled, 0.75f, 1e-5f);
}

TEST_F(TweenTimeline, ValueKindsThroughGettersAndSetters) {
    int count = 9;
    std::vector<int> seen;
    Tweens::To([&] { return count; }, [&](int v) { count = v; }, 0, 9.0f).SetEase(Ease::Linear).OnUpdate([&] {
        // Many frames share one whole number, so a value is stored when it changes. The final
        // comparison then proves that no number is skipped or revisited.
        if (seen.empty() || seen.back() != count) seen.push_back(count);
    });
    Color col = Color::White();
    Tweens::To([&] { return col; }, [&](Color c) { col = c; }, Color(1, 0, 0, 0), 1.0f).SetEase(Ease::Linear);
    Vector2 v2(0, 0);
    Tweens::To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2(4, -4), 1.0f).SetEase(Ease::Linear);
    Step(32, kDt);
    EXPECT_NEAR(col.g, 0.5f, 1e-5f);
    EXPECT_NEAR(col.a, 0.5f, 1e-5f);
    EXPECT_NEAR(v2.x, 2.0f, 1e-5f);
    EXPECT_NEAR(v2.y, -2.0f, 1e-5f);
    // Together with the first half second this is 9.5 s, enough for the 9 s countdown to finish.
    Step(9 * 64, kDt);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(seen, (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
}

}  // namespace
