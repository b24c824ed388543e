#pragma once
// Templates (.prefab) and scenes (.scene) are JSON:
//
//   { "name": "NormalBall", "tag": "ball", "layer": 0, "active": true,
//     "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//     "rect": { "anchorMin": [0.5, 0.5], ... },          // a rect transform instead
//     "components": [ { "type": "SphereCollider", "enabled": true, "radius": 0.5 } ],
//     "children": [ { ... } ] }
//
// A node may instead name another template: { "prefab": "Ball/Fire", "name": "fire", ... }
// (name, active, position, rotation and scale override the template's).
// A scene is { "objects": [ node, ... ] }.
// A field that refers to an object of the same template gives its child path from the
// template root ("." is the root); a component reference may be {"path": "a/b", "type": "Image"}.
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;

// Builds a hierarchy from a node. Prototype hierarchies are held by Resources and never run;
// scene hierarchies are registered in the world by the caller. Null (logged) on errors.
GameObject* BuildFromJson(const nlohmann::json& node, bool asPrototype, const std::string& fileForErrors);

}  // namespace engine
