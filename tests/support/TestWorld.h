#pragma once
// A fresh headless world per test: boots the engine modules once, resets the scene and
// time around each case.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/core/StaticResets.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace vt_test {

inline void BootHeadless(int platform = 11, const std::string& dataDir = {}) {
    engine::AppOptions o;
    o.headless = true;
    o.platform = platform;
    // One folder per process: ctest runs cases side by side.
    o.dataDir = dataDir.empty() ? ::testing::TempDir() + "vt-data-" + std::to_string(::getpid()) : dataDir;
    o.hasSeed = true;
    o.seed = 1234;
    engine::App::Boot(o);
}

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        BootHeadless();
        engine::App::ResetWorld();
        engine::StaticResets::ResetAll();
    }
    void TearDown() override {
        engine::App::ResetWorld();
        engine::StaticResets::ResetAll();
    }
    void Step(int frames = 1, double dt = 1.0 / 60.0) { engine::App::StepFrames(frames, dt); }
};

// Collects log lines of the engine's log stream while alive.
class LogCapture {
public:
    LogCapture() {
        id_ = engine::Application::AddLogListener(
            [this](const std::string& t, const std::string&, engine::LogType type) { lines.push_back({type, t}); });
    }
    ~LogCapture() { engine::Application::RemoveLogListener(id_); }
    int Count(engine::LogType type) const {
        int n = 0;
        for (auto& l : lines)
            if (l.first == type) ++n;
        return n;
    }
    bool Contains(const std::string& text) const {
        for (auto& l : lines)
            if (l.second.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::pair<engine::LogType, std::string>> lines;

private:
    int id_;
};

}  // namespace vt_test
