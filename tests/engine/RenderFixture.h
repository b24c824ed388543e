/*
 * Sets up small scenes from real game objects, has the render system turn them into a draw list,
 * and lets tests pick out the commands and instances of one camera pass. Build refills the same
 * list_ on each call, and Commands returns pointers into it, so results of an earlier Build must
 * not be used after the next. TearDown puts back the shared settings, world and resolution, so
 * that one test cannot colour another. RenderLog gathers log lines for as long as it lives.
 */
#pragma once
// Small scene helpers for the renderer's headless tests.
#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"

namespace vt_render {

using namespace engine;

class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetResolution(540, 960); }
    void TearDown() override {
        RenderSystem::SetCanvasProvider(nullptr);
        RenderSettings::Reset();
        App::ResetWorld();
        Screen::SetResolution(540, 960);
    }

    Camera* MakeCamera(const std::string& name, const Vector3& pos, float depth = 0, int mask = -1,
                       CameraClearFlags clear = CameraClearFlags::SolidColor) {
        GameObject* go = GameObject::Create(name);
        go->transform()->set_position(pos);
        auto* c = go->AddComponent<Camera>();
        c->depth = depth;
        c->cullingMask = mask;
        c->clearFlags = clear;
        return c;
    }

    MeshRenderer* MakeMesh(const std::string& name, PrimitiveType type, const Vector3& pos, Material* mat,
                           int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->set_layer(layer);
        go->transform()->set_position(pos);
        go->AddComponent<MeshFilter>()->set_sharedMesh(Mesh::Primitive(type));
        auto* r = go->AddComponent<MeshRenderer>();
        r->set_sharedMaterial(mat);
        return r;
    }

    const DrawList& Build() {
        RenderSystem::Build(list_);
        return list_;
    }

    // Commands of a pass, in submission order.
    std::vector<const DrawCommand*> Commands(const DrawList& l, size_t pass) {
        // A pass owns a contiguous run of the shared command array: firstCommand 4 with
        // commandCount 3 means commands 4, 5 and 6. A pass index out of range throws in at().
        std::vector<const DrawCommand*> out;
        const CameraPass& p = l.passes.at(pass);
        for (uint32_t i = 0; i < p.commandCount; ++i) out.push_back(&l.commands[p.firstCommand + i]);
        return out;
    }
    // Matrices are stored by column, so column 3 of the model holds the translation.
    static Vector3 InstancePos(const DrawList& l, const DrawCommand& c, uint32_t i) {
        return Vector3(l.instances[c.firstInstance + i].model[3]);
    }

    DrawList list_;
};

// Collects log lines of a test.
struct RenderLog {
    // The listener captures this, so the object must not be copied or moved, and it must be
    // removed before the vectors go.
    RenderLog() {
        id = Application::AddLogListener([this](const std::string& t, const std::string&, LogType type) {
            lines.push_back(t);
            if (type == LogType::Error) errors.push_back(t);
        });
    }
    ~RenderLog() { Application::RemoveLogListener(id); }
    bool Has(const std::string& part) const {
        for (auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    int id;
    std::vector<std::string> lines, errors;
};

}  // namespace vt_render
