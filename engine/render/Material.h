#pragma once
// A material: a shader by name, its colour and main texture, and named properties.
// Renderers share a material until someone asks for their own instance.
#include <map>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Material {
public:
    Material() = default;
    explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    std::string name;
    std::string shader = "Unlit/Color";  // Unlit/Color, Unlit/Texture, Lit, Transparent, Additive, UI
    int renderQueue = -1;                // -1: the shader's default (2000 opaque, 3000 transparent)

    // "_Color" (or "_TintColor" for particle shaders) and "_MainTex".
    Color color() const { return GetColor(ColorName()); }
    void set_color(const Color& c) { SetColor(ColorName(), c); }
    Texture2D* mainTexture() const { return GetTexture("_MainTex"); }
    void set_mainTexture(Texture2D* t) { SetTexture("_MainTex", t); }

    void SetFloat(const std::string& n, float v) { floats[n] = v; }
    float GetFloat(const std::string& n) const {
        auto it = floats.find(n);
        return it == floats.end() ? 0.0f : it->second;
    }
    void SetInt(const std::string& n, int v) { floats[n] = float(v); }
    void SetColor(const std::string& n, const Color& c) { colors[n] = c; }
    Color GetColor(const std::string& n) const {
        auto it = colors.find(n);
        return it == colors.end() ? Color::White() : it->second;
    }
    void SetVector(const std::string& n, const Vector4& v) { vectors[n] = v; }
    Vector4 GetVector(const std::string& n) const {
        auto it = vectors.find(n);
        return it == vectors.end() ? Vector4(0.0f) : it->second;
    }
    void SetMatrix(const std::string& n, const Matrix4x4& m) { matrices[n] = m; }
    void SetTexture(const std::string& n, Texture2D* t) { textures[n] = t; }
    Texture2D* GetTexture(const std::string& n) const {
        auto it = textures.find(n);
        return it == textures.end() ? nullptr : it->second;
    }
    bool HasProperty(const std::string& n) const {
        return floats.count(n) || colors.count(n) || vectors.count(n) || matrices.count(n) || textures.count(n);
    }
    bool transparent() const {
        return shader == "Transparent" || shader == "Additive" || shader == "UI" || shader.rfind("Particles", 0) == 0 ||
               shader == "Text" || shader == "Sprite";
    }
    // Takes every named property of another material; the shader and queue stay.
    void CopyPropertiesFromMaterial(const Material& o) {
        floats = o.floats;
        colors = o.colors;
        vectors = o.vectors;
        matrices = o.matrices;
        textures = o.textures;
        ++version;
    }
    Matrix4x4 GetMatrix(const std::string& n) const {
        auto it = matrices.find(n);
        return it == matrices.end() ? Matrix4x4(1.0f) : it->second;
    }
    int effectiveQueue() const { return renderQueue >= 0 ? renderQueue : (transparent() ? 3000 : 2000); }
    uint32_t version = 1;  // bumped by renderers that batch on material state

    std::map<std::string, float> floats;
    std::map<std::string, Color> colors;
    std::map<std::string, Vector4> vectors;
    std::map<std::string, Matrix4x4> matrices;
    std::map<std::string, Texture2D*> textures;

private:
    std::string ColorName() const {
        return shader.rfind("Particles", 0) == 0 || shader == "Additive" ? "_TintColor" : "_Color";
    }
};

}  // namespace engine
