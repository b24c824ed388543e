// Every ball kind on the field at once in the real window, each told apart by its colour and
// marking, with a raised shield, a lightning bolt, fireballs and a heal's "+n".
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/balls/BallBuffMgr.h"
#include "battle/balls/BallMgr.h"
#include "battle/balls/BallType.h"
#include "battle/balls/BaseBall.h"
#include "battle/balls/FireBallView.h"
#include "battle/balls/LightningBall.h"
#include "battle/balls/ShieldBall.h"
#include "battle/balls/TreatmentBall.h"
#include "battle/flow/BattleControl.h"
#include "battle/flow/BattleModel.h"
#include "engine/core/App.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "framework/core/EventMgr.h"
#include "gui/GuiFixture.h"
#include "merge/CarObjectPool.h"

using namespace engine;

namespace {

using namespace guitest;

struct Placed {
    std::string_view kind;
    Vector3 at;
    BaseBall* ball = nullptr;
};

class BallKindsLook : public GuiFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BeginWindowTest("vt_ball_kinds_look_"));
        options.hasSeed = true;
        options.seed = 5;
        App::Boot(options);
        App::ResetWorld();
        EventMgr::ResetForTests();
        BallMgr::pool.clear();
        CarObjectPool::pool.Clear();
        OpenWindow();
    }
    void TearDown() override {
        FireBallView::EndAll();
        App::ResetWorld();
        CloseWindow();
        BallMgr::pool.clear();
        CarObjectPool::pool.Clear();
        EventMgr::ResetForTests();
    }
    Vector3 Screen(const Vector3& world) const { return Camera::main()->WorldToScreenPoint(world); }
    // Mean colour of a small square around a world point.
    Rgb Patch(const Bitmap& img, const Vector3& world, int half = 3) const {
        const Vector3 s = Screen(world);
        int r = 0, g = 0, b = 0, n = 0;
        for (int dy = -half; dy <= half; ++dy)
            for (int dx = -half; dx <= half; ++dx) {
                Rgb p = At(img, int(s.x) + dx, int(s.y) + dy);
                r += p.r;
                g += p.g;
                b += p.b;
                ++n;
            }
        return {r / n, g / n, b / n};
    }
    static Rgb MaterialRgb(const BaseBall* b) {
        const auto* mesh = b->ball->GetComponent<MeshRenderer>();
        const Color c = mesh->sharedMaterial()->color();
        return {int(c.r * 255), int(c.g * 255), int(c.b * 255)};
    }
    static double Dist(Rgb a, double f, Rgb e) {
        const double dr = a.r - f * e.r, dg = a.g - f * e.g, db = a.b - f * e.b;
        return std::sqrt(dr * dr + dg * dg + db * db);
    }
};

TEST_F(BallKindsLook, EveryKindToldApartWithShieldBoltFireballsAndHealLabel) {
    ASSERT_TRUE(LoadScene("Scenes/Start.scene"));
    GameObject::Find("UILayer")->GetComponent<Canvas>()->set_enabled(false);
    // No start-up: it would open the first battle and clear this field.
    DestroyImmediate(GameObject::Find("GameControl"));
    ASSERT_TRUE(BallMgr::Instance());
    BattleControl::SetGameState(BattleModel::GAME_STATE::PLAYING);
    BattleModel::Instance()->MouseUping = false;

    std::vector<Placed> field;
    const float xs[] = {-3.2f, 0.0f, 3.2f};
    const float ys[] = {12.0f, 9.3f, 6.6f, 3.9f, 1.2f};
    const std::string_view kinds[] = {BallType::NormalBall,    BallType::DropDownBall,  BallType::HighSpeedBall,
                                      BallType::ExplodeBall,   BallType::RepulsionBall, BallType::LightningBall,
                                      BallType::FrozenBall,    BallType::TransferBall,  BallType::GravityBall,
                                      BallType::ShieldBall,    BallType::TreatmentBall, BallType::ChangeBall,
                                      BallType::MucusBall};
    for (size_t i = 0; i < std::size(kinds); ++i) {
        Placed p{kinds[i], Vector3(xs[i % 3], ys[i / 3], 0.0f)};
        BallData d;
        d.movingCenter = false;
        d.speedx = 0.0f;
        p.ball = BallMgr::Instance()->CreateBall(kinds[i], p.at, 2, 40, &d);
        ASSERT_NE(p.ball, nullptr) << kinds[i];
        p.ball->canMove = false;  // hold still
        field.push_back(p);
    }
    auto find = [&](std::string_view k) -> BaseBall* {
        for (auto& p : field)
            if (p.kind == k) return p.ball;
        return nullptr;
    };

    // ---- the spheres, in one lit picture ----
    Bitmap img = Frame();
    auto* shield = static_cast<ShieldBall*>(find(BallType::ShieldBall));
    ASSERT_TRUE(shield->Shielded()) << "the shield is up from the first frame";
    // Every sphere sampled at the same spot of its face (lower left, clear of the number and
    // the marking), so the light scales every colour alike.
    const Vector3 spot(-0.7f, -0.15f, -0.7f);  // world units on a level-2 ball, toward the camera
    std::vector<Rgb> seen, want;
    for (auto& p : field) {
        seen.push_back(Patch(img, p.at + spot * 1.0f));
        want.push_back(MaterialRgb(p.ball));
    }
    // The common light factor, from every kind but the shielded one.
    double num = 0, den = 0;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i].kind == BallType::ShieldBall) continue;
        num += seen[i].r * want[i].r + seen[i].g * want[i].g + seen[i].b * want[i].b;
        den += want[i].r * want[i].r + want[i].g * want[i].g + want[i].b * want[i].b;
    }
    const double f = num / den;
    EXPECT_GT(f, 0.3);
    const Rgb bubble{0x5A, 0xB4, 0xFF};
    for (size_t i = 0; i < field.size(); ++i) {
        // The shield ball is seen through its bubble.
        auto expect = [&](size_t j) {
            Rgb e = want[j];
            if (field[j].kind == BallType::ShieldBall)
                e = {int(0.63 * e.r + 0.37 * bubble.r / f), int(0.63 * e.g + 0.37 * bubble.g / f),
                     int(0.63 * e.b + 0.37 * bubble.b / f)};
            return e;
        };
        size_t nearest = 0;
        double best = 1e9;
        for (size_t j = 0; j < field.size(); ++j) {
            const bool band = j < 3;  // the three colouring kinds share the band colours
            if (band && i < 3 && j != i) continue;
            const double dist = Dist(seen[i], f, expect(j));
            if (dist < best) best = dist, nearest = j;
        }
        EXPECT_EQ(field[nearest].kind, field[i].kind)
            << field[i].kind << " looks like " << field[nearest].kind << " (" << seen[i].r << "," << seen[i].g << ","
            << seen[i].b << ")";
        EXPECT_LT(best, 45.0) << field[i].kind;
    }
    // The colouring kinds apart by their marking: a white cap on the falling ball, yellow
    // bands on the fast one, none on the plain one.
    auto isWhite = [](Rgb p) { return p.r > 170 && p.g > 170 && p.b > 170; };
    auto isYellow = [](Rgb p) { return p.r > 150 && p.g > 120 && p.b < p.g - 60; };
    const Vector3 cap(0.0f, 1.1f, -0.1f), band(0.0f, -0.6f, -0.8f);
    EXPECT_TRUE(isWhite(Patch(img, field[1].at + cap, 2))) << "falling ball's cap";
    EXPECT_FALSE(isWhite(Patch(img, field[0].at + cap, 2)));
    EXPECT_TRUE(isYellow(Patch(img, field[2].at + band, 1))) << "fast ball's band";
    EXPECT_FALSE(isYellow(Patch(img, field[0].at + band, 1)));
    // The bubble shows around the shielded ball, over the background.
    const Rgb bg = Patch(img, Vector3(-1.6f, 1.2f, 0.0f));
    const Rgb halo = Patch(img, shield->transform()->position() + Vector3(-1.2f, 0.0f, -0.5f), 2);
    EXPECT_GT(halo.b, bg.b + 25) << "a translucent blue bubble";
    EXPECT_GT(halo.g, bg.g + 20);

    // ---- the bolt ----
    auto* bolt = static_cast<LightningBall*>(find(BallType::LightningBall));
    bolt->StartSkill();
    ASSERT_TRUE(bolt->IsSkill());
    img = Frame();
    const std::vector<Vector3> pts = bolt->Line()->positions();
    ASSERT_EQ(pts.size(), 33u);
    // Points of the bolt outside both balls are drawn bright.
    int bright = 0, checked = 0;
    for (const Vector3& p : pts) {
        bool inside = false;
        for (auto& q : field)
            if (Vec3::Magnitude(p - q.at) < 1.1f) inside = true;
        if (inside) continue;
        ++checked;
        Rgb c = Patch(img, p, 1);
        if (c.r + c.g + c.b > 520) ++bright;
    }
    ASSERT_GT(checked, 3);
    EXPECT_GE(bright * 10, checked * 7) << "a bright jagged line";

    // ---- fireballs ----
    // The bomb splits first; its last pieces throw the fireballs.
    find(BallType::ExplodeBall)->OnDamage(1000, Vector3(0.0f));
    for (int round = 0; round < 3; ++round) {
        std::vector<BaseBall*> pieces;
        for (auto& r : BallMgr::Instance()->balls)
            if (r && r->type == BallType::ExplodeBall) pieces.push_back(r.get());
        for (BaseBall* b : pieces) b->OnDamage(1000, Vector3(0.0f));
    }
    for (int i = 0; i < 30; ++i) App::Step(1.0 / 60.0);  // out of the explosion
    img = Frame();
    int orange = 0, flying = 0, clear = 0;
    for (Transform* t : GameObject::Find("GameMain")->transform()->children()) {
        auto* fb = t->gameObject()->GetComponent<FireBallView>();
        if (!fb || fb->isDead) continue;
        ++flying;
        const Vector3 at = fb->transform()->position();
        bool covered = false;  // passing through a ball, which hides it
        for (auto& q : field)
            if (!q.ball->dead && Vec3::Magnitude(at - q.ball->transform()->position()) < 1.3f) covered = true;
        if (covered) continue;
        ++clear;
        Rgb c = Patch(img, at, 1);
        if (c.r > 200 && c.g > 60 && c.g < 200 && c.b < 110) ++orange;
    }
    EXPECT_GE(flying, 6) << "two stars of six, a few gone past the walls already";
    ASSERT_GE(clear, 3);
    EXPECT_GE(orange * 10, clear * 8) << "glowing orange orbs";

    // ---- the heal's label ----
    auto* heal = static_cast<TreatmentBall*>(find(BallType::TreatmentBall));
    heal->OnDamage(5, Vector3(0.0f));
    for (int i = 0; i < 150 && !heal->LabelShowing(); ++i) App::Step(1.0 / 60.0);
    ASSERT_TRUE(heal->LabelShowing());
    for (int i = 0; i < 80; ++i) App::Step(1.0 / 60.0);  // faded well in
    img = Frame();
    ASSERT_TRUE(heal->LabelShowing());
    const Vector3 label = heal->Label()->transform()->position();
    int green = 0;
    const Vector3 s = Screen(label);
    for (int dy = -14; dy <= 14; ++dy)
        for (int dx = -24; dx <= 24; ++dx) {
            Rgb p = At(img, int(s.x) + dx, int(s.y) + dy);
            if (p.g > 170 && p.g > p.r + 60 && p.g > p.b + 40) ++green;
        }
    EXPECT_GT(green, 25) << "a legible green \"+n\"";
}

}  // namespace
