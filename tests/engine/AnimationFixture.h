#pragma once
// Templates written to a scratch resources folder, so animation components are read through
// the real template path (fields, JSON, copies).
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "support/TestWorld.h"

namespace vt_test {

class AnimationTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        dir_ = ::testing::TempDir() + "vt-anim-" + std::to_string(::getpid());
        std::filesystem::create_directories(dir_ + "/Resources/A");
        engine::Application::set_assetsPath(dir_);
        engine::Resources::ClearCache();
    }
    void TearDown() override {
        engine::SetAnimationMaterialResolver(nullptr);
        engine::Resources::ClearCache();
        engine::Application::set_assetsPath(std::string(VT_SOURCE_DIR) + "/assets");
        std::filesystem::remove_all(dir_);
        WorldTest::TearDown();
    }
    // Writes A/<name>.prefab and returns a copy of it in the scene.
    engine::GameObject* Spawn(const std::string& name, const std::string& json) {
        std::ofstream(dir_ + "/Resources/A/" + name + ".prefab") << json;
        auto* proto = engine::Resources::Load<engine::GameObject>("A/" + name);
        return proto ? engine::Instantiate(proto) : nullptr;
    }
    static constexpr double kDt = 1.0 / 64.0;

private:
    std::string dir_;
};

}  // namespace vt_test
