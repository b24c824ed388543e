// A light placed by a template or scene reads its kind without clashing with the
// component's class name.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/render/Light.h"
#include "support/TestWorld.h"

namespace {

class LightTemplate : public vt_test::WorldTest {};

TEST_F(LightTemplate, KindColourAndIntensityFromJson) {
    // The capture must exist before the build, so that errors logged while reading the JSON are
    // counted.
    vt_test::LogCapture logs;
    auto node = nlohmann::json::parse(R"({"name": "lamp", "components": [
        {"type": "Light", "lightType": 2, "color": "#FF8000", "intensity": 0.5}]})");
    // The key type picks the component class, so the light's kind is read from lightType and ends
    // up in the field called type. The green byte 80 hex is 128, giving 128 / 255.
    engine::GameObject* proto = engine::BuildFromJson(node, true, "test");
    ASSERT_NE(proto, nullptr);
    auto* l = proto->GetComponent<engine::Light>();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->type, engine::LightType::Point);
    EXPECT_FLOAT_EQ(l->intensity, 0.5f);
    EXPECT_FLOAT_EQ(l->color.g, 128.0f / 255.0f);
    EXPECT_EQ(logs.Count(engine::LogType::Error), 0);

    // With no lightType given the light stays Directional; the class name must not be read as a
    // kind.
    auto plain = nlohmann::json::parse(R"({"name": "sun", "components": [{"type": "Light"}]})");
    engine::GameObject* sun = engine::BuildFromJson(plain, true, "test");
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->GetComponent<engine::Light>()->type, engine::LightType::Directional);
    EXPECT_EQ(logs.Count(engine::LogType::Error), 0) << "no complaint about the class name";
    // The test frees both objects itself, after the last use of the light found inside proto.
    delete proto;
    delete sun;
}

}  // namespace
