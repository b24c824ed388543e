#pragma once
// Shaders by name. The engine has a small built-in set (unlit colour and texture, simple lit,
// transparent, additive, UI, copy) known under their usual names; other names are looked up
// as shader assets "Shaders/<name>.shader": a GLSL fragment body that reads the material's
// properties as uniforms of the same names (see ShaderSource in GLRenderer.cpp).
#include <string>

namespace engine {

enum class ShaderKind { UnlitColor, UnlitTexture, Lit, Transparent, Additive, UI, Copy, Custom };
enum class BlendMode { Off, Alpha, Additive };

class Shader {
public:
    std::string name;
    ShaderKind kind = ShaderKind::UnlitColor;
    BlendMode blend = BlendMode::Off;
    bool cull = true;        // back faces culled
    bool depthWrite = true;
    int queue = 2000;
    std::string source;      // fragment body of a custom shader
    bool isSupported() const { return supported_; }

    // A built-in or an asset shader; null (and a warning once per name) when neither exists.
    static Shader* Find(const std::string& name);
    // The shader a material's name stands for; unknown names draw as unlit colour.
    static const Shader& ForMaterial(const std::string& name);
    // Parses a shader asset: "#pragma blend off|alpha|additive", "#pragma cull off",
    // "#pragma queue N", "#pragma zwrite off" lines, then the GLSL body.
    static bool Parse(const std::string& name, const std::string& text, Shader& out, std::string& error);

    // Built-in set is always supported; an asset shader until the GL backend fails to compile it.
    void MarkUnsupported() { supported_ = false; }

private:
    bool supported_ = true;
};

}  // namespace engine
