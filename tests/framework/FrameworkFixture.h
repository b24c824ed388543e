#pragma once
// A headless world with its own empty data folder, an empty event bus, and a network time
// that fails at once (a closed loopback port), so no case waits on the network.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <string>

#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/core/StaticResets.h"
#include "framework/core/EventMgr.h"
#include "framework/core/LoggerWriter.h"
#include "framework/core/NetTime.h"
#include "support/TestWorld.h"

namespace vt_test {

class FrameworkTest : public ::testing::Test {
protected:
    void Boot(int platform) {
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id keeps two builds running the same case at once apart.
        dataDir = std::filesystem::path(::testing::TempDir()) / ("vt-fw-" + name + "-" + std::to_string(::getpid())) / "data";
        std::filesystem::remove_all(dataDir.parent_path());
        std::filesystem::create_directories(dataDir);
        BootHeadless(platform, dataDir.string());
        // The desktop player's log goes beside the application's data folder: keep it here too.
        engine::Application::set_dataPath((dataDir.parent_path() / "app").string());
        std::filesystem::create_directories(dataDir.parent_path() / "app");
        engine::App::ResetWorld();
        engine::StaticResets::ResetAll();
        NetTime::SetSettings({"https://127.0.0.1:1/", ""});
    }
    void SetUp() override { Boot(11); }
    void TearDown() override {
        engine::App::ResetWorld();
        engine::StaticResets::ResetAll();
        engine::Application::set_dataPath("");
        // The writer is a process-wide listener; later cases must not write into this one's folder.
        LoggerWriter::instance().m_logPath.clear();
    }
    std::filesystem::path dataDir;
};

inline std::string ReadAll(const std::filesystem::path& p) {
    std::string s;
    engine::Resources::ReadFile(p.string(), s);
    return s;
}

}  // namespace vt_test
