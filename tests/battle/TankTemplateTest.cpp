// The tank and bullet templates carry what the code finds in them by name.
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class TankTemplateTest : public vt_test::WorldTest {};

TEST_F(TankTemplateTest, TankTemplateHasTheNamedChildren) {
    // Capturing starts before the load, so errors from both loading and instantiating the template
    // are counted.
    vt_test::LogCapture log;
    auto* proto = Resources::Load<GameObject>("Player/Player101");
    ASSERT_NE(proto, nullptr);
    GameObject* tank = Instantiate(proto);
    EXPECT_EQ(log.Count(LogType::Error), 0) << (log.lines.empty() ? "" : log.lines.front().second);
    // Paths are relative to the tank's root, so renaming or moving one of these children in the
    // template breaks the lookup.
    for (const char* path : {"caterpillar", "player", "caterpillar/gun", "caterpillar/lun/Dummy03",
                             "caterpillar/lun/Dummy04", "caterpillar/gun/fireEffect", "player/NPC"})
        EXPECT_NE(tank->transform()->Find(path), nullptr) << path;
    GameObject* body = tank->transform()->Find("caterpillar")->gameObject();
    EXPECT_EQ(body->tag(), "Player") << "the balls know the tank by this tag";
    auto* trigger = body->GetComponent<BoxCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger);
    // Looked up by class name, so this test needs no header for the collider script.
    EXPECT_NE(body->GetComponent("PlayerCollider"), nullptr);
    for (const char* path : {"player", "caterpillar/gun"}) {
        auto* a = tank->transform()->Find(path)->gameObject()->GetComponent<Animator>();
        ASSERT_NE(a, nullptr) << path;
        // Writing 1 and reading it back shows that the animator really keeps an integer under that
        // name.
        a->SetInteger("status", 1);
        EXPECT_EQ(a->GetInteger("status"), 1) << path << " has the int parameter \"status\"";
    }
    EXPECT_NE(tank->transform()->Find("caterpillar/gun/fireEffect")->gameObject()->GetComponent<ParticleSystem>(),
              nullptr);
    auto* skin = tank->transform()->Find("player/NPC")->gameObject()->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(skin, nullptr);
    ASSERT_NE(skin->sharedMaterial(), nullptr);
    // Compares pointers, so it relies on Load handing back the same texture object for the same
    // path as the material uses.
    EXPECT_EQ(skin->sharedMaterial()->mainTexture(), Resources::Load<Texture2D>("Player/Texture/101_idle"));
    // The template itself shows only the idle face, so the other three would not be missed by the
    // check above and are loaded by path here.
    for (const char* face : {"101_idle", "101_skill", "101_win", "101_lose"})
        EXPECT_NE(Resources::Load<Texture2D>(std::string("Player/Texture/") + face), nullptr) << face;
}

// Covers the bullet prefab together with the materials and textures that are loaded by path rather
// than reached through it.
TEST_F(TankTemplateTest, BulletTemplateAndItsMaterials) {
    vt_test::LogCapture log;
    auto* proto = Resources::Load<GameObject>("Bullet/NormalBullet");
    ASSERT_NE(proto, nullptr);
    GameObject* b = Instantiate(proto);
    EXPECT_EQ(log.Count(LogType::Error), 0) << (log.lines.empty() ? "" : log.lines.front().second);
    EXPECT_EQ(b->tag(), "bullet") << "the receivers know a bullet by this tag";
    auto* trigger = b->GetComponent<BoxCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger);
    // The renderer may sit on the bullet itself or on a child, so the search covers both.
    EXPECT_NE(b->GetComponentInChildren<MeshRenderer>(), nullptr);
    // Starting from all zeros means the first material must not be fully transparent black.
    Color last{0, 0, 0, 0};
    // The number is part of the material's path, so the four must be named with 1 to 4 and no gap.
    // Each colour is compared only with the one before it: 2 with 1, 3 with 2, 4 with 3.
    for (int m = 1; m <= 4; ++m) {
        auto* mat = Resources::Load<Material>("Bullet/Materials/NormalBullet_" + std::to_string(m));
        // Stops the test at a missing material, since the next line reads its colour.
        ASSERT_NE(mat, nullptr) << m;
        EXPECT_NE(mat->color(), last) << "each multiple looks different";
        last = mat->color();
    }
    for (const char* t : {"Bullet/bullet_1", "Bullet/bullet_1_2"}) EXPECT_NE(Resources::Load<Texture2D>(t), nullptr);
}

}  // namespace
