#pragma once
// Serialised fields of components. A component lists its fields once, in Fields(), through
// a visitor; the same list reads a template's JSON, copies references when an object is
// cloned, and lets tools read values by name.
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Component;

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Field(std::string_view name, float& v) = 0;
    virtual void Field(std::string_view name, double& v) = 0;
    virtual void Field(std::string_view name, int& v) = 0;
    virtual void Field(std::string_view name, int64_t& v) = 0;
    virtual void Field(std::string_view name, bool& v) = 0;
    virtual void Field(std::string_view name, std::string& v) = 0;
    virtual void Field(std::string_view name, Vector2& v) = 0;
    virtual void Field(std::string_view name, Vector3& v) = 0;
    virtual void Field(std::string_view name, Vector4& v) = 0;
    virtual void Field(std::string_view name, Color& v) = 0;
    virtual void Field(std::string_view name, std::vector<float>& v) = 0;
    virtual void Field(std::string_view name, std::vector<int>& v) = 0;
    virtual void Field(std::string_view name, std::vector<std::string>& v) = 0;
    virtual void Field(std::string_view name, std::vector<Vector3>& v) = 0;
    virtual void Field(std::string_view name, std::vector<Color>& v) = 0;
    // An object of the same template, named by its child path from the template root
    // ("" is the root itself).
    virtual void Field(std::string_view name, Ref<GameObject>& v) = 0;
    virtual void Field(std::string_view name, std::vector<Ref<GameObject>>& v) = 0;
    // A component of an object of the same template: {"path": "a/b", "type": "Image"}
    // or just the child path (the first component castable to the field's type).
    virtual void ComponentField(std::string_view name, uint32_t& slot, uint32_t& gen,
                                Component* (*cast)(Component*)) = 0;
    // An asset by resource path; the visitor loads it through Resources with its type.
    virtual void AssetField(std::string_view name, const std::type_info& type, void** asset) = 0;
    // A free-form JSON value (animation clips, state machines); visitors that do not read
    // templates leave it alone.
    virtual void Json(std::string_view name, nlohmann::json& v) {
        (void)name;
        (void)v;
    }

    template <class T>
    void Field(std::string_view name, Ref<T>& r) requires(!std::is_same_v<T, GameObject>) {
        uint32_t s = r.raw_slot(), g = r.raw_gen();
        ComponentField(name, s, g, [](Component* c) -> Component* { return dynamic_cast<T*>(c); });
        r = Ref<T>(static_cast<T*>(static_cast<Object*>(Object::Resolve(s, g))));
    }
    template <class T>
    void Asset(std::string_view name, T*& asset) {
        void* p = asset;
        AssetField(name, typeid(T), &p);
        asset = static_cast<T*>(p);
    }
};

// A visitor that does nothing for every field; subclasses override what they need.
class NullFieldVisitor : public FieldVisitor {
public:
    void Field(std::string_view, float&) override {}
    void Field(std::string_view, double&) override {}
    void Field(std::string_view, int&) override {}
    void Field(std::string_view, int64_t&) override {}
    void Field(std::string_view, bool&) override {}
    void Field(std::string_view, std::string&) override {}
    void Field(std::string_view, Vector2&) override {}
    void Field(std::string_view, Vector3&) override {}
    void Field(std::string_view, Vector4&) override {}
    void Field(std::string_view, Color&) override {}
    void Field(std::string_view, std::vector<float>&) override {}
    void Field(std::string_view, std::vector<int>&) override {}
    void Field(std::string_view, std::vector<std::string>&) override {}
    void Field(std::string_view, std::vector<Vector3>&) override {}
    void Field(std::string_view, std::vector<Color>&) override {}
    void Field(std::string_view, Ref<GameObject>&) override {}
    void Field(std::string_view, std::vector<Ref<GameObject>>&) override {}
    void ComponentField(std::string_view, uint32_t&, uint32_t&, Component* (*)(Component*)) override {}
    void AssetField(std::string_view, const std::type_info&, void**) override {}
    using FieldVisitor::Field;
};

}  // namespace engine
