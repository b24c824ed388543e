/*
 * Turns shader names into Shader objects. Built-in names are looked up first, so an asset cannot
 * replace one; other names go to Resources, whose loader, registered here, reads the file and runs
 * Shader::Parse. Find and ForMaterial share that path but differ on failure: Find returns null,
 * while ForMaterial always yields something to draw with and remembers its answer.
 */
#include "engine/render/Shader.h"

#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {
struct Alias {
    const char* name;
    ShaderKind kind;
};
// Names may share a kind, yet each gets its own Shader object, so marking "Sprite" unsupported
// leaves "Text" as it was.
const Alias kAliases[] = {
    {"Unlit/Color", ShaderKind::UnlitColor},
    {"Unlit/Texture", ShaderKind::UnlitTexture},
    {"Lit", ShaderKind::Lit},
    {"Transparent", ShaderKind::Transparent},
    {"Text", ShaderKind::Transparent},
    {"Sprite", ShaderKind::Transparent},
    {"Particles/Transparent", ShaderKind::Transparent},
    {"Additive", ShaderKind::Additive},
    {"Particles/Additive", ShaderKind::Additive},
    {"UI", ShaderKind::UI},
    {"Copy", ShaderKind::Copy},
};

Shader MakeBuiltin(const std::string& name, ShaderKind kind) {
    Shader s;
    s.name = name;
    s.kind = kind;
    switch (kind) {
        case ShaderKind::Transparent:
        case ShaderKind::UI:
            // These match what Parse sets for a blended asset shader, except for culling, which
            // Parse leaves on unless the asset turns it off.
            s.blend = BlendMode::Alpha;
            s.cull = false;
            s.depthWrite = false;
            s.queue = 3000;
            break;
        case ShaderKind::Additive:
            s.blend = BlendMode::Additive;
            s.cull = false;
            s.depthWrite = false;
            s.queue = 3000;
            break;
        case ShaderKind::Copy:
            s.cull = false;
            s.depthWrite = false;
            break;
        // The remaining kinds keep the class defaults: no blending, back faces culled, depth
        // written, queue 2000.
        default:
            break;
    }
    return s;
}

// Built on the first call, so it does not depend on the order of static initialisation. The map
// owns the shaders through pointers, and callers keep plain pointers to them.
std::map<std::string, std::unique_ptr<Shader>>& Builtins() {
    static std::map<std::string, std::unique_ptr<Shader>> m = [] {
        std::map<std::string, std::unique_ptr<Shader>> out;
        for (auto& a : kAliases) out[a.name] = std::make_unique<Shader>(MakeBuiltin(a.name, a.kind));
        return out;
    }();
    return m;
}

// The constructor of the global g_shaderLoader does the registration during static initialisation,
// so no explicit call is needed.
struct ShaderLoaderInstaller {
    ShaderLoaderInstaller() {
        Resources::RegisterLoader(typeid(Shader), {".shader"},
                                  [](const std::string& full, const std::string& res) -> std::shared_ptr<void> {
                                      std::string text;
                                      if (!Resources::ReadFile(full, text)) return nullptr;
                                      auto s = std::make_shared<Shader>();
                                      std::string err;
                                      // Strips the 8 characters of the folder prefix, so
                                      // "Shaders/Fx/Glow" gets the name "Fx/Glow", the same one
                                      // that Find is given.
                                      std::string name = res.rfind("Shaders/", 0) == 0 ? res.substr(8) : res;
                                      if (!Shader::Parse(name, text, *s, err)) {
                                          Debug::LogError(full + ": bad shader: " + err);
                                          return nullptr;
                                      }
                                      // Shaders stay for the process even when the asset cache is
                                      // cleared: draws and caches keep pointing at them.
                                      static auto* keep = new std::vector<std::shared_ptr<Shader>>();
                                      keep->push_back(s);
                                      return s;
                                  });
    }
} g_shaderLoader;
}  // namespace

bool Shader::Parse(const std::string& name, const std::string& text, Shader& out, std::string& error) {
    out = Shader();
    out.name = name;
    out.kind = ShaderKind::Custom;
    std::istringstream in(text);
    std::string line, body;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string word, key, value;
        ls >> word;
        if (word == "#pragma") {
            ls >> key >> value;
            if (key == "blend") {
                if (value == "off") out.blend = BlendMode::Off;
                else if (value == "alpha") out.blend = BlendMode::Alpha;
                else if (value == "additive") out.blend = BlendMode::Additive;
                else {
                    error = "unknown blend \"" + value + "\"";
                    return false;
                }
                if (out.blend != BlendMode::Off) {
                    out.depthWrite = false;
                    out.queue = 3000;
                }
                continue;
            }
            if (key == "cull") {
                // Any value other than "off", even a missing one, turns culling on; zwrite below
                // works the same way.
                out.cull = value != "off";
                continue;
            }
            if (key == "zwrite") {
                out.depthWrite = value != "off";
                continue;
            }
            if (key == "queue") {
                try {
                    // The conversion throws for a missing value, for text that is not a number and
                    // for a number out of range; all three end as a parse error.
                    out.queue = std::stoi(value);
                } catch (...) {
                    error = "bad queue \"" + value + "\"";
                    return false;
                }
                continue;
            }
        }
        body += line;
        body += '\n';
    }
    // Only a text search: GLSL errors pass here and show up when the backend compiles the shader.
    if (body.find("void main") == std::string::npos) {
        error = "no \"void main\" in the body";
        return false;
    }
    out.source = std::move(body);
    return true;
}

Shader* Shader::Find(const std::string& name) {
    auto& b = Builtins();
    auto it = b.find(name);
    if (it != b.end()) return it->second.get();
    if (auto* s = Resources::TryLoad<Shader>("Shaders/" + name)) return s;
    static std::set<std::string> warned;
    // The insert succeeds only the first time a name is seen, which limits the warning to one per
    // name. The lookup itself is repeated on each call.
    if (warned.insert(name).second) Debug::LogWarning("Shader.Find: no shader named \"" + name + "\"");
    return nullptr;
}

const Shader& Shader::ForMaterial(const std::string& name) {
    // Asked every frame for every draw: answers come from a cache after the first time.
    static std::map<std::string, const Shader*, std::less<>> cache;
    auto c = cache.find(name);
    if (c != cache.end()) return *c->second;
    auto& b = Builtins();
    const Shader* found = nullptr;
    auto it = b.find(name);
    if (it != b.end()) found = it->second.get();
    else if (auto* s = Resources::TryLoad<Shader>("Shaders/" + name)) found = s;
    else {
        Debug::LogWarning("Material shader \"" + name + "\" is unknown; drawn as Unlit/Color");
        found = b.at("Unlit/Color").get();
    }
    // The fallback is cached too, so the warning comes once per name, and a shader asset added
    // later under that name is not picked up by this function while the process runs.
    cache[name] = found;
    return *found;
}

}  // namespace engine
