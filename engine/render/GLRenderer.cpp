/*
 * Draws a frame's draw list with OpenGL 3.3. Render uploads all instances into one buffer, then
 * walks the camera passes: clear, 3D batches, canvases and image effects, with the overlay
 * canvases last. The picture is built in an off-screen image, which is copied to the window and
 * which ReadFrame reads back. GL copies of meshes and textures are made on first use, cached by
 * id, renewed when the version changes and deleted once their release is reported. Init must
 * succeed first, and the GL context must be current for every call that touches GL.
 */
#include "engine/render/GLRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/core/Application.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

namespace {

// ----- shader sources ----------------------------------------------------------------------

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iM0;
layout(location = 5) in vec4 iM1;
layout(location = 6) in vec4 iM2;
layout(location = 7) in vec4 iM3;
layout(location = 8) in vec4 iColor;
uniform mat4 uVP;
uniform mat4 uView;
uniform vec3 uCamPos;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
uniform vec3 uCamFwd;
uniform int uOrtho;
uniform int uMode;  // 0 mesh, 1 billboard, 2 line ribbon, 3 full-screen
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out float vViewDepth;
void main() {
    vUV = aUV;
    if (uMode == 3) {
        gl_Position = vec4(aPos.xy, 0.0, 1.0);
        vWorldPos = aPos;
        vNormal = vec3(0.0, 0.0, -1.0);
        vColor = aColor;
        vViewDepth = 0.0;
        return;
    }
    mat4 M = mat4(iM0, iM1, iM2, iM3);
    vec3 wp;
    vec3 n;
    if (uMode == 1) {
        vec2 off = mat2(M[0].xy, M[1].xy) * aPos.xy;
        wp = M[3].xyz + uCamRight * off.x + uCamUp * off.y;
        n = -uCamFwd;
    } else if (uMode == 2) {
        vec3 p = (M * vec4(aPos, 1.0)).xyz;
        float halfWidth = length(aNormal);
        vec3 t = mat3(M) * aNormal;
        vec3 toCam = uOrtho == 1 ? -uCamFwd : normalize(uCamPos - p);
        vec3 side = cross(t, toCam);
        float len = length(side);
        side = len > 1e-6 ? side / len : uCamUp;
        wp = p + side * halfWidth * (aUV.y * 2.0 - 1.0);
        n = toCam;
    } else {
        wp = (M * vec4(aPos, 1.0)).xyz;
        n = transpose(inverse(mat3(M))) * aNormal;
    }
    vWorldPos = wp;
    vNormal = n;
    vColor = aColor * iColor;
    vViewDepth = (uView * vec4(wp, 1.0)).z;
    gl_Position = uVP * vec4(wp, 1.0);
}
)";

// One program serves the built-in shader kinds, switched by the integer uniforms that
// ApplyMaterial sets. Fog keeps the fraction f of the colour: with a range of 0 to 300, depth 75
// gives 0.75. Additive surfaces fade to black instead of the fog colour, because adding fog colour
// would brighten what is behind them.
const char* kBuiltinFragment = R"(#version 330 core
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in float vViewDepth;
out vec4 fragColor;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform int uUseTex;
uniform int uLit;
uniform int uHasLight;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform int uAdditive;
void main() {
    vec4 c = _Color * vColor;
    if (uUseTex == 1) c *= texture(_MainTex, vUV);
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        float d = uHasLight == 1 ? max(dot(n, -uLightDir), 0.0) : 0.0;
        c.rgb *= uAmbient + uLightColor * d;
    }
    if (uFog == 1) {
        float f = clamp((uFogRange.y - vViewDepth) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
        c.rgb = mix(uAdditive == 1 ? vec3(0.0) : uFogColor, c.rgb, f);
    }
    fragColor = c;
}
)";

// What a shader asset's body can use: the varyings, the output, the source image of an
// effect and the camera's depth, and depth helpers. Material properties are uniforms the
// body declares itself, under the property names.
const char* kCustomPrefix = R"(#version 330 core
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in float vViewDepth;
out vec4 fragColor;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform sampler2D _CameraDepthTexture;
uniform vec4 _ProjectionParams;
uniform vec4 _ScreenParams;
uniform vec4 _Time;
float LinearEyeDepth(float d) {
    float n = _ProjectionParams.y, f = _ProjectionParams.z;
    return 2.0 * n * f / (f + n - (d * 2.0 - 1.0) * (f - n));
}
float Linear01Depth(float d) { return LinearEyeDepth(d) / _ProjectionParams.z; }
#line 1
)";

// Returns 0 on failure, which GL never uses as a shader name, with the compiler's message in log.
// The message is cut to the buffer's size.
GLuint Compile(GLenum type, const std::string& src, std::string& log) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        GLsizei n = 0;
        glGetShaderInfoLog(s, sizeof buf, &n, buf);
        log.assign(buf, size_t(n));
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Builds a program from two sources, or returns 0 with the log of the step that failed. Objects
// made before the failure are deleted, so the caller has nothing to free.
GLuint Link(const std::string& vs, const std::string& fs, std::string& log) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, log);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, log);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader only marks it; GL frees it together with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        GLsizei n = 0;
        glGetProgramInfoLog(p, sizeof buf, &n, buf);
        log.assign(buf, size_t(n));
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// A linked program with its uniform locations. A uniform the program does not have stays at -1,
// and GL ignores writes to -1, so the same code can set up built-in and custom programs without
// testing each one.
struct Program {
    GLuint id = 0;
    GLint vp = -1, view = -1, camPos = -1, camRight = -1, camUp = -1, camFwd = -1, ortho = -1, mode = -1;
    GLint color = -1, mainTex = -1, useTex = -1, lit = -1, hasLight = -1, lightDir = -1, lightColor = -1,
          ambient = -1, fog = -1, fogColor = -1, fogRange = -1, additive = -1;
    GLint texelSize = -1, depthTex = -1, projParams = -1, screenParams = -1, time = -1;
    std::unordered_map<std::string, GLint> named;  // material properties of custom shaders
    uint64_t passSerial = 0;                      // the pass whose uniforms it holds

    // Needs id to be a linked program.
    void Locate() {
        auto u = [&](const char* n) { return glGetUniformLocation(id, n); };
        vp = u("uVP");
        view = u("uView");
        camPos = u("uCamPos");
        camRight = u("uCamRight");
        camUp = u("uCamUp");
        camFwd = u("uCamFwd");
        ortho = u("uOrtho");
        mode = u("uMode");
        color = u("_Color");
        mainTex = u("_MainTex");
        useTex = u("uUseTex");
        lit = u("uLit");
        hasLight = u("uHasLight");
        lightDir = u("uLightDir");
        lightColor = u("uLightColor");
        ambient = u("uAmbient");
        fog = u("uFog");
        fogColor = u("uFogColor");
        fogRange = u("uFogRange");
        additive = u("uAdditive");
        texelSize = u("_MainTex_TexelSize");
        depthTex = u("_CameraDepthTexture");
        projParams = u("_ProjectionParams");
        screenParams = u("_ScreenParams");
        time = u("_Time");
    }
    // Looks up a material property once per program. Misses are cached as -1 too, so a property
    // the shader does not use costs no further GL query.
    GLint Named(const std::string& n) {
        auto it = named.find(n);
        if (it != named.end()) return it->second;
        GLint l = glGetUniformLocation(id, n.c_str());
        named.emplace(n, l);
        return l;
    }
};

// The GL copy of a mesh. All sub-meshes share one index buffer, and subs tells where each begins
// and how many indices it has.
struct GLMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint32_t version = 0;
    std::vector<std::pair<uint32_t, uint32_t>> subs;  // first index, count
    uint32_t vertexCount = 0;
};

// The GL copy of a texture, with the version, size and sampling last sent, so TextureOf can tell
// what is out of date.
struct GLTex {
    GLuint tex = 0;
    uint32_t version = 0;
    int w = 0, h = 0;
    bool point = false, repeat = false;
};

// An image that can be drawn into. Colour and depth are both textures, so effects can sample them;
// depth is 0 when there is none.
struct GLTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int w = 0, h = 0;
};

// The instance buffer holds DrawInstance as it lies in memory, so a change to that struct must be
// matched by the attribute setup in DrawCommands.
constexpr GLuint kInstanceStride = sizeof(DrawInstance);
constexpr int kVertexFloats = 12;  // position 3, normal 3, uv 2, colour 4

// Works on the texture bound to the active unit. The minifying filter must be set because GL's
// default expects mipmaps, and these textures have none.
void SetSampling(bool point, bool repeat) {
    GLint f = point ? GL_NEAREST : GL_LINEAR;
    GLint w = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
}

}  // namespace

// All GL state of the renderer. Meshes, textures and targets are keyed by id, while custom
// programs are keyed by the shader's address, which therefore has to stay the same.
struct GLRenderer::Impl {
    bool ready = false;
    Program builtin;
    std::unordered_map<const Shader*, Program> custom;
    // Shaders that failed to build, remembered so they are not compiled and logged again on each
    // draw.
    std::set<const Shader*> broken;
    std::unordered_map<uint64_t, GLMesh> meshes;
    std::unordered_map<uint64_t, GLTex> textures;
    std::unordered_map<uint64_t, GLTarget> targets;
    // The off-screen picture of the whole window. It keeps its contents after Render, for
    // ReadFrame.
    GLTarget frame;
    GLuint instanceVbo = 0;
    size_t instanceCapacity = 0;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    size_t uiVboCap = 0, uiIboCap = 0;
    GLuint quadVao = 0, quadVbo = 0;
    GLuint white = 0;
    // The scratch vectors are reused between mesh uploads to save allocations; their contents mean
    // nothing outside MeshOf.
    std::vector<float> scratch;
    std::vector<uint32_t> scratchIdx;
    std::vector<uint64_t> released;
    // Goes up whenever the camera values in ps change. A program with an older number must get
    // them again; counting on across frames makes the first use in a new frame refresh as well.
    uint64_t passSerial = 0;
    int drawCalls = 0;
    int width = 0, height = 0;
    bool warnedUi = false;

    // Per-pass values, handed to each program when it is first used in the pass.
    struct PassState {
        Matrix4x4 vp{1.0f}, view{1.0f};
        Vector3 pos{0.0f}, right{1, 0, 0}, up{0, 1, 0}, fwd{0, 0, 1};
        bool ortho = false;
        float nearClip = 0.3f, farClip = 1000.0f;
        float vw = 1, vh = 1;
    } ps;
    // Set only while Render runs. Use and ApplyMaterial read the environment through it, so they
    // must not be called outside a frame.
    const DrawList* list = nullptr;

    bool Init(std::string& error) {
        // The version comes as ten times major plus minor, so 31 is reported as 3.1.
        if (epoxy_gl_version() < 33) {
            error = "OpenGL 3.3 is needed, the context has " + std::to_string(epoxy_gl_version() / 10) + "." +
                    std::to_string(epoxy_gl_version() % 10);
            return false;
        }
        std::string log;
        builtin.id = Link(kVertex, kBuiltinFragment, log);
        if (!builtin.id) {
            error = "the engine's shader does not build: " + log;
            return false;
        }
        builtin.Locate();
        glGenBuffers(1, &instanceVbo);
        glGenVertexArrays(1, &uiVao);
        glGenBuffers(1, &uiVbo);
        glGenBuffers(1, &uiIbo);
        // Canvas vertices: position, uv, colour; normals fixed.
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        // The index buffer binding is stored in the vertex array, so it has to be bound while
        // uiVao is.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(UIVertex), (void*)offsetof(UIVertex, position));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex), (void*)offsetof(UIVertex, uv));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(UIVertex), (void*)offsetof(UIVertex, color));
        glBindVertexArray(0);
        // The full-screen quad of image effects.
        const float quad[] = {-1, -1, 0, 0, 0, -1, 1, 0, 0, 1, 1, -1, 0, 1, 0, 1, 1, 0, 1, 1};
        // Each corner is x, y, z, u, v in strip order: bottom left, bottom right, top left, top
        // right. Texture coordinates start at the bottom left as GL's do, so a copied image stays
        // upright.
        glGenVertexArrays(1, &quadVao);
        glGenBuffers(1, &quadVbo);
        glBindVertexArray(quadVao);
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float), (void*)(3 * sizeof(float)));
        glBindVertexArray(0);
        // A single white texel stands in wherever a texture is missing, as multiplying by white
        // leaves the colour unchanged.
        const uint8_t px[4] = {255, 255, 255, 255};
        glGenTextures(1, &white);
        glBindTexture(GL_TEXTURE_2D, white);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        SetSampling(true, true);
        // Starts the release lists that DrainReleases empties at the start of each frame.
        Mesh::TrackReleases(true);
        Texture2D::TrackReleases(true);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Set last, so Shutdown, Render and ReadFrame do nothing after a failed Init.
        ready = true;
        return true;
    }

    void Shutdown() {
        // Makes a second call harmless, as when the owner shuts down first and the destructor
        // follows.
        if (!ready) return;
        Mesh::TrackReleases(false);
        Texture2D::TrackReleases(false);
        for (auto& [id, m] : meshes) FreeMesh(m);
        meshes.clear();
        for (auto& [id, t] : textures) glDeleteTextures(1, &t.tex);
        textures.clear();
        for (auto& [id, t] : targets) FreeTarget(t);
        targets.clear();
        FreeTarget(frame);
        for (auto& [s, p] : custom) glDeleteProgram(p.id);
        custom.clear();
        glDeleteProgram(builtin.id);
        glDeleteBuffers(1, &instanceVbo);
        glDeleteVertexArrays(1, &uiVao);
        glDeleteBuffers(1, &uiVbo);
        glDeleteBuffers(1, &uiIbo);
        glDeleteVertexArrays(1, &quadVao);
        glDeleteBuffers(1, &quadVbo);
        glDeleteTextures(1, &white);
        ready = false;
    }

    static void FreeMesh(GLMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    // Resets the record as well, so a freed target is seen as absent and MakeTarget builds it
    // anew.
    static void FreeTarget(GLTarget& t) {
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
        if (t.color) glDeleteTextures(1, &t.color);
        if (t.depth) glDeleteTextures(1, &t.depth);
        t = GLTarget();
    }

    // Deletes the GL copies of meshes and textures that were released since the last frame.
    // Releases arrive as ids, so nothing here touches the released object itself. An id that was
    // never drawn has no entry and is passed over.
    void DrainReleases() {
        Mesh::TakeReleased(released);
        for (uint64_t id : released) {
            auto it = meshes.find(id);
            if (it != meshes.end()) {
                FreeMesh(it->second);
                meshes.erase(it);
            }
        }
        Texture2D::TakeReleased(released);
        for (uint64_t id : released) {
            auto it = textures.find(id);
            if (it != textures.end()) {
                glDeleteTextures(1, &it->second.tex);
                textures.erase(it);
            }
            // Render textures use the same ids as ordinary textures, but their GL images live in
            // targets, so both maps are searched.
            auto t = targets.find(id);
            if (t != targets.end()) {
                FreeTarget(t->second);
                targets.erase(t);
            }
        }
        released.clear();
    }

    // ----- resources -----------------------------------------------------------------------

    bool MakeTarget(GLTarget& t, int w, int h, bool depth) {
        // Nothing is rebuilt while the size and the presence of depth stay the same. Any
        // difference frees the old images, and their contents with them.
        if (t.fbo && t.w == w && t.h == h && (t.depth != 0) == depth) return true;
        FreeTarget(t);
        t.w = w;
        t.h = h;
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        // The null pointer only reserves storage; the contents are undefined until something
        // clears or draws the target.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        SetSampling(false, false);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        if (depth) {
            glGenTextures(1, &t.depth);
            glBindTexture(GL_TEXTURE_2D, t.depth);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
            // Depth is read without filtering, since a blend of near and far depth at an edge
            // would match neither surface.
            SetSampling(true, false);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
        }
        bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (!ok) Debug::LogError("Render: cannot make a " + std::to_string(w) + "x" + std::to_string(h) + " image");
        return ok;
    }

    GLTarget* TargetOf(RenderTexture* rt) {
        // The first request for an id adds an empty record, which MakeTarget then fills.
        GLTarget& t = targets[rt->id()];
        if (!MakeTarget(t, rt->width, rt->height, rt->depth() > 0)) return nullptr;
        return &t;
    }

    // Returns the GL texture for an engine texture, uploading it when needed, or the white texel
    // when there is nothing usable. An upload binds to the active unit, so callers choose the unit
    // first and bind the result afterwards.
    GLuint TextureOf(const Texture2D* t) {
        if (!t) return white;
        // A render texture has its picture on the GPU only. Until something has asked for its
        // target, it reads as white.
        if (t->isRenderTexture()) {
            auto it = targets.find(t->id());
            return it != targets.end() ? it->second.color : white;
        }
        // GL would read past the end of a short pixel array. At four bytes per pixel, a 2x2
        // texture needs 16.
        if (t->width <= 0 || t->height <= 0 || t->pixels.size() < size_t(t->width) * size_t(t->height) * 4) return white;
        GLTex& g = textures[t->id()];
        if (!g.tex) glGenTextures(1, &g.tex);
        glBindTexture(GL_TEXTURE_2D, g.tex);
        // A new record has size 0x0, so the first use uploads whatever the version is.
        if (g.version != t->version || g.w != t->width || g.h != t->height) {
            // With the same size the existing storage is overwritten; otherwise it is allocated
            // again.
            if (g.w == t->width && g.h == t->height)
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->width, t->height, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels.data());
            else
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                             t->pixels.data());
            g.version = t->version;
            g.w = t->width;
            g.h = t->height;
            g.point = !t->filterPoint;  // forces the sampling below
        }
        if (g.point != t->filterPoint || g.repeat != t->wrapRepeat) {
            SetSampling(t->filterPoint, t->wrapRepeat);
            g.point = t->filterPoint;
            g.repeat = t->wrapRepeat;
        }
        return g.tex;
    }

    // Returns the GL copy of a mesh, uploading all of it when the version differs. On a hit the
    // vertex array is not bound, so the caller has to bind it before drawing.
    GLMesh* MeshOf(const Mesh* m) {
        GLMesh& g = meshes[m->id()];
        if (g.vao && g.version == m->version()) return &g;
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            // Recorded in the vertex array bound just above, so drawing later needs only that
            // array.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
            // Twelve floats make 48 bytes per vertex, with the normal at byte 12, uv at 24 and
            // colour at 32.
            const GLsizei stride = kVertexFloats * sizeof(float);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)(3 * sizeof(float)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)(6 * sizeof(float)));
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, (void*)(8 * sizeof(float)));
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
            // Attributes 4 to 7 are the matrix columns and 8 the colour, each advancing once per
            // instance. Their pointers are left to DrawCommands, because every batch starts at a
            // different place in the instance buffer.
            for (int k = 0; k < 5; ++k) {
                glEnableVertexAttribArray(GLuint(4 + k));
                glVertexAttribDivisor(GLuint(4 + k), 1);
            }
        } else {
            glBindVertexArray(g.vao);
        }
        size_t n = m->vertices.size();
        scratch.resize(n * kVertexFloats);
        for (size_t i = 0; i < n; ++i) {
            float* v = &scratch[i * kVertexFloats];
            const Vector3& p = m->vertices[i];
            // Attribute lists shorter than the positions are filled up: normal towards -z, uv at
            // zero, colour white.
            Vector3 nn = i < m->normals.size() ? m->normals[i] : Vector3(0, 0, -1);
            Vector2 uv = i < m->uv.size() ? m->uv[i] : Vector2(0.0f);
            Color c = i < m->colors.size() ? m->colors[i] : Color::White();
            v[0] = p.x, v[1] = p.y, v[2] = p.z, v[3] = nn.x, v[4] = nn.y, v[5] = nn.z, v[6] = uv.x, v[7] = uv.y;
            v[8] = c.r, v[9] = c.g, v[10] = c.b, v[11] = c.a;
        }
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch.size() * sizeof(float)), scratch.data(), GL_STATIC_DRAW);
        std::vector<uint32_t>& all = scratchIdx;
        all.clear();
        g.subs.clear();
        for (int s = 0; s < m->subMeshCount(); ++s) {
            const auto& t = m->GetTriangles(s);
            // Sub-meshes of 36 and 12 indices are recorded as (0, 36) and (36, 12).
            g.subs.emplace_back(uint32_t(all.size()), uint32_t(t.size()));
            all.insert(all.end(), t.begin(), t.end());
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(all.size() * sizeof(uint32_t)), all.data(), GL_STATIC_DRAW);
        g.version = m->version();
        g.vertexCount = uint32_t(n);
        return &g;
    }

    // Picks the program for a shader: the built-in one for the engine's own kinds, a compiled one
    // for custom shaders. The pointer stays valid when more programs are added, because the map
    // does not move its elements.
    Program* ProgramOf(const Shader& s) {
        if (s.kind != ShaderKind::Custom || broken.count(&s)) return &builtin;
        auto it = custom.find(&s);
        if (it != custom.end()) return &it->second;
        std::string log;
        // The prefix resets the line count at its end, so compile errors point into the shader's
        // own text.
        GLuint id = Link(kVertex, std::string(kCustomPrefix) + s.source, log);
        if (!id) {
            Debug::LogError("Shader \"" + s.name + "\" does not build; drawn as Unlit/Color: " + log);
            // From now on the test at the top sends this shader to the built-in program.
            broken.insert(&s);
            const_cast<Shader&>(s).MarkUnsupported();
            return &builtin;
        }
        Program& p = custom[&s];
        p.id = id;
        p.Locate();
        return &p;
    }

    // ----- state ---------------------------------------------------------------------------

    void Use(Program& p) {
        glUseProgram(p.id);
        // The camera and light uniforms stay in the program, so they are sent once per pass
        // however many draws use it. Changing ps without raising passSerial would leave old values
        // in place.
        if (p.passSerial == passSerial) return;
        p.passSerial = passSerial;
        const Environment& env = list->environment;
        glUniformMatrix4fv(p.vp, 1, GL_FALSE, &ps.vp[0][0]);
        glUniformMatrix4fv(p.view, 1, GL_FALSE, &ps.view[0][0]);
        glUniform3fv(p.camPos, 1, &ps.pos.x);
        glUniform3fv(p.camRight, 1, &ps.right.x);
        glUniform3fv(p.camUp, 1, &ps.up.x);
        glUniform3fv(p.camFwd, 1, &ps.fwd.x);
        glUniform1i(p.ortho, ps.ortho ? 1 : 0);
        glUniform1i(p.hasLight, env.hasLight ? 1 : 0);
        glUniform3f(p.lightDir, env.lightDirection.x, env.lightDirection.y, env.lightDirection.z);
        glUniform3f(p.lightColor, env.lightColor.r, env.lightColor.g, env.lightColor.b);
        glUniform3f(p.ambient, env.ambient.r, env.ambient.g, env.ambient.b);
        glUniform3f(p.fogColor, env.fogColor.r, env.fogColor.g, env.fogColor.b);
        glUniform2f(p.fogRange, env.fogStart, env.fogEnd);
        // y and z hold the near and far planes, which LinearEyeDepth in the custom prefix reads.
        glUniform4f(p.projParams, 1.0f, ps.nearClip, ps.farClip, 1.0f / std::max(ps.farClip, 1e-6f));
        // A view 800 wide gives 1.00125 in z. The sizes must not be zero, which SetPass and the
        // callers of SetScreenSpace ensure with a minimum of 1.
        glUniform4f(p.screenParams, ps.vw, ps.vh, 1.0f + 1.0f / ps.vw, 1.0f + 1.0f / ps.vh);
        // Unit 0 is the main texture and unit 1 the camera's depth; other material textures start
        // at 2.
        glUniform1i(p.mainTex, 0);
        glUniform1i(p.depthTex, 1);
    }

    // Sets every one of these states on each call, so no draw depends on what the one before it
    // left behind.
    void Blend(BlendMode b, bool depthWrite, bool cull, bool depthTest) {
        if (b == BlendMode::Off) glDisable(GL_BLEND);
        else {
            glEnable(GL_BLEND);
            // Alpha has its own factors so that coverage adds up properly: 0.5 drawn over an
            // opaque 1 stays 1, where the colour factors would give 0.75. Additive drawing leaves
            // the stored alpha as it is.
            if (b == BlendMode::Alpha) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        }
        glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
        if (cull) glEnable(GL_CULL_FACE);
        else glDisable(GL_CULL_FACE);
        if (depthTest) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
    }

    // Material properties: fixed meanings for the built-in set, by name for asset shaders.
    void ApplyMaterial(Program& p, const Shader& s, const Material* m, const Texture2D* texOverride, int mode,
                       bool fogAllowed) {
        const Environment& env = list->environment;
        glUniform1i(p.mode, mode);
        Color col = m ? m->color() : Color::White();
        glUniform4f(p.color, col.r, col.g, col.b, col.a);
        // The draw's own texture wins over the material's, so sprites and glyph pages can share
        // one material.
        const Texture2D* tex = texOverride ? texOverride : (m ? m->mainTexture() : nullptr);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureOf(tex));
        if (p.texelSize >= 0 && tex)
            glUniform4f(p.texelSize, 1.0f / float(std::max(1, tex->width)), 1.0f / float(std::max(1, tex->height)),
                        float(tex->width), float(tex->height));
        // The plain colour kind ignores a texture even when the material has one.
        bool useTex = tex && s.kind != ShaderKind::UnlitColor;
        glUniform1i(p.useTex, useTex ? 1 : 0);
        glUniform1i(p.lit, s.kind == ShaderKind::Lit ? 1 : 0);
        // Needs the caller's consent, fog in the scene and a kind other than UI; canvases and
        // blits pass false.
        glUniform1i(p.fog, fogAllowed && env.fog && s.kind != ShaderKind::UI ? 1 : 0);
        glUniform1i(p.additive, s.blend == BlendMode::Additive ? 1 : 0);
        // The built-in program knows only the fixed properties set above, so the named ones are
        // for custom shaders.
        if (s.kind != ShaderKind::Custom || !m) return;
        for (auto& [n, v] : m->floats)
            if (GLint l = p.Named(n); l >= 0) glUniform1f(l, v);
        for (auto& [n, c] : m->colors)
            if (GLint l = p.Named(n); l >= 0) glUniform4f(l, c.r, c.g, c.b, c.a);
        for (auto& [n, v] : m->vectors)
            if (GLint l = p.Named(n); l >= 0) glUniform4f(l, v.x, v.y, v.z, v.w);
        for (auto& [n, mat] : m->matrices)
            if (GLint l = p.Named(n); l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, &mat[0][0]);
        // Units 2 to 15 leave room for 14 more textures, within the 16 that GL 3.3 guarantees a
        // fragment shader.
        int unit = 2;
        for (auto& [n, t] : m->textures) {
            // The main texture already sits on unit 0. Textures past the last unit are left out.
            if (n == "_MainTex" || unit > 15) continue;
            GLint l = p.Named(n);
            if (l < 0) continue;
            glActiveTexture(GLenum(GL_TEXTURE0 + unit));
            glBindTexture(GL_TEXTURE_2D, TextureOf(t));
            glUniform1i(l, unit);
            ++unit;
        }
        // Later code binds the main texture without choosing a unit, so unit 0 has to be active
        // again.
        glActiveTexture(GL_TEXTURE0);
    }

    // Loads a camera's values into ps; programs pick them up on their next Use.
    void SetPass(const CameraPass& pass) {
        ps.vp = pass.projection * pass.view;
        ps.view = pass.view;
        ps.pos = pass.position;
        ps.right = pass.right;
        ps.up = pass.up;
        ps.fwd = pass.forward;
        ps.ortho = pass.orthographic;
        ps.nearClip = pass.nearClip;
        ps.farClip = pass.farClip;
        // The minimum of 1 protects the division in Use from an empty viewport.
        ps.vw = std::max(1.0f, pass.viewport.width);
        ps.vh = std::max(1.0f, pass.viewport.height);
        ++passSerial;
    }

    // Switches to a flat projection in which (x, y) is the lower left corner and (x + w, y + h)
    // the upper right, for canvases given in screen pixels. The camera's position, axes and clip
    // planes stay in ps, so a camera draw afterwards needs SetPass again.
    void SetScreenSpace(float x, float y, float w, float h) {
        ps.vp = glm::ortho(x, x + w, y, y + h, -1.0f, 1.0f);
        ps.view = Matrix4x4(1.0f);
        ps.ortho = true;
        ps.vw = w;
        ps.vh = h;
        ++passSerial;
    }

    // ----- drawing -------------------------------------------------------------------------

    void DrawCommands(const DrawList& l, const CameraPass& pass) {
        // Draws the pass's commands in list order. That order was settled when the list was built,
        // so it must not be changed here, above all for blended surfaces.
        for (uint32_t i = 0; i < pass.commandCount; ++i) {
            const DrawCommand& c = l.commands[pass.firstCommand + i];
            if (!c.mesh || c.instanceCount == 0) continue;
            // A command without a material is drawn with the Lit shader.
            const Shader& s = Shader::ForMaterial(c.material ? c.material->shader : std::string("Lit"));
            Program* p = ProgramOf(s);
            Use(*p);
            bool billboardOrLine = c.kind != DrawKind::Mesh;
            // Billboards and ribbons are turned towards the camera in the vertex shader, so their
            // winding is not used for culling.
            Blend(s.blend, s.depthWrite, s.cull && !billboardOrLine, true);
            // In line mode the vertex normal carries the ribbon's direction, and its length is
            // half the width. A uv.y of 0 or 1 picks the side: length 0.2 moves the vertex by -0.2
            // or +0.2.
            int mode = c.kind == DrawKind::Billboard ? 1 : c.kind == DrawKind::Line ? 2 : 0;
            GLMesh* g = MeshOf(c.mesh);
            ApplyMaterial(*p, s, c.material, c.texture, mode, true);
            // A sub-mesh index outside the mesh skips the draw.
            if (c.subMesh < 0 || size_t(c.subMesh) >= g->subs.size()) continue;
            auto [first, count] = g->subs[size_t(c.subMesh)];
            if (count == 0) continue;
            glBindVertexArray(g->vao);
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
            // GL 3.3 has no draw call with a first instance, so the instance attributes are
            // pointed at the batch's first element before each draw.
            size_t base = size_t(c.firstInstance) * kInstanceStride;
            for (int k = 0; k < 4; ++k)
                glVertexAttribPointer(GLuint(4 + k), 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                                      (void*)(base + size_t(k) * sizeof(Vector4)));
            glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, kInstanceStride, (void*)(base + offsetof(DrawInstance, color)));
            // The offset is in bytes at four per index: a sub-mesh that starts at index 36 begins
            // at byte 144.
            glDrawElementsInstanced(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT, (void*)(size_t(first) * 4),
                                    GLsizei(c.instanceCount));
            ++drawCalls;
        }
        glBindVertexArray(0);
    }

    // Draws one canvas with the projection set by SetScreenSpace. The scale and offset serve only
    // the clip rectangles, because scissoring works in pixels of the target and is not affected by
    // the projection.
    void DrawCanvas(const UIDrawList& ui, float scaleX, float scaleY, float offX, float offY) {
        if (ui.vertices.empty() || ui.indices.empty()) return;
        uint32_t nv = uint32_t(ui.vertices.size());
        // An index past the vertices would make the GPU read outside the buffer, so the whole
        // canvas is left out and the error is logged once.
        for (uint32_t idx : ui.indices)
            if (idx >= nv) {
                if (!warnedUi) Debug::LogError("Render: a canvas draw list has an index past its vertices; not drawn");
                warnedUi = true;
                return;
            }
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        size_t vb = ui.vertices.size() * sizeof(UIVertex), ib = ui.indices.size() * sizeof(uint32_t);
        // Growing to twice the need keeps a slowly growing canvas from allocating each time. The
        // buffer never shrinks before shutdown.
        if (vb > uiVboCap) {
            uiVboCap = vb * 2;
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(uiVboCap), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vb), ui.vertices.data());
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
        if (ib > uiIboCap) {
            uiIboCap = ib * 2;
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(uiIboCap), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(ib), ui.indices.data());
        // No instance arrays here: the instance attributes take constant values.
        const float id[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
        for (int k = 0; k < 4; ++k) glVertexAttrib4fv(GLuint(4 + k), id[k]);
        glVertexAttrib4f(8, 1, 1, 1, 1);
        glVertexAttrib3f(1, 0, 0, -1);
        for (const UIDrawCmd& c : ui.commands) {
            // The sum is taken in size_t, so a huge first index cannot wrap around and pass the
            // test.
            if (c.indexCount == 0 || size_t(c.firstIndex) + c.indexCount > ui.indices.size()) continue;
            const Shader& s = Shader::ForMaterial(c.material ? c.material->shader : std::string("UI"));
            Program* p = ProgramOf(s);
            Use(*p);
            // Canvas parts blend even if their shader is opaque. Depth is neither tested nor
            // written, so the order of commands decides what is on top.
            Blend(s.blend == BlendMode::Off ? BlendMode::Alpha : s.blend, false, false, false);
            // The widget's texture wins over the material's, as a picture on a shared material does.
            ApplyMaterial(*p, s, c.material, c.texture ? c.texture : nullptr, 0, false);
            if (!c.texture && !(c.material && c.material->mainTexture())) {
                glBindTexture(GL_TEXTURE_2D, white);
                glUniform1i(p->useTex, 0);
            } else if (s.kind == ShaderKind::UnlitColor) {
                glUniform1i(p->useTex, 1);
            }
            if (c.clip) {
                glEnable(GL_SCISSOR_TEST);
                // For a viewport at x 100, 400 wide, drawn into an image 200 wide, the scale is
                // 0.5 and the offset -50, so a clip at x 300 lands on pixel 100.
                glScissor(GLint(c.clipRect.x * scaleX + offX), GLint(c.clipRect.y * scaleY + offY),
                          GLsizei(std::max(0.0f, c.clipRect.width * scaleX)),
                          GLsizei(std::max(0.0f, c.clipRect.height * scaleY)));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            glDrawElements(GL_TRIANGLES, GLsizei(c.indexCount), GL_UNSIGNED_INT, (void*)(size_t(c.firstIndex) * 4));
            ++drawCalls;
        }
        // Scissoring left on would also cut later clears, draws and the final copy.
        glDisable(GL_SCISSOR_TEST);
        glBindVertexArray(0);
    }

    // Runs one image-effect step by drawing the full-screen quad through the material. passTarget
    // is the camera's own image and supplies the depth for the effect; the last four numbers are
    // the camera's rectangle in the frame, used when the step has no destination.
    void DrawBlit(const BlitCommand& b, const GLTarget* passTarget, int vx, int vy, int vw, int vh) {
        // Destination: another image, or the camera's place in the frame.
        if (b.destination) {
            GLTarget* t = TargetOf(b.destination);
            if (!t) return;
            glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
            glViewport(0, 0, t->w, t->h);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, frame.fbo);
            // The quad fills the viewport, so the effect's result covers just this camera's part
            // of the window.
            glViewport(vx, vy, vw, vh);
        }
        const Shader& s = b.material ? Shader::ForMaterial(b.material->shader) : *Shader::Find("Copy");
        Program* p = ProgramOf(s);
        Use(*p);
        // The result replaces what is in the destination; depth plays no part.
        Blend(BlendMode::Off, false, false, false);
        ApplyMaterial(*p, s, b.material, nullptr, 3, false);
        // The source is always the effect's "_MainTex".
        glActiveTexture(GL_TEXTURE0);
        // Comes after ApplyMaterial on purpose, because that call has just bound the material's
        // own main texture to this unit.
        glBindTexture(GL_TEXTURE_2D, TextureOf(b.source));
        // Overrides the choices ApplyMaterial made, so the built-in program always samples the
        // source and never lights it.
        glUniform1i(p->useTex, 1);
        glUniform1i(p->lit, 0);
        glUniform4f(p->color, 1, 1, 1, 1);
        // The built-in program tints the copy with the material's colour. A custom shader gets
        // white here.
        if (b.material && s.kind != ShaderKind::Custom) {
            Color c = b.material->color();
            glUniform4f(p->color, c.r, c.g, c.b, c.a);
        }
        if (b.source)
            glUniform4f(p->texelSize, 1.0f / float(std::max(1, b.source->width)),
                        1.0f / float(std::max(1, b.source->height)), float(b.source->width), float(b.source->height));
        glActiveTexture(GL_TEXTURE1);
        // Reads as white when the camera's image has no depth.
        glBindTexture(GL_TEXTURE_2D, passTarget && passTarget->depth ? passTarget->depth : white);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(quadVao);
        // The quad has no colour array, so attribute 3 takes this constant value.
        glVertexAttrib4f(3, 1, 1, 1, 1);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        ++drawCalls;
        glBindVertexArray(0);
    }

    // Clears the bound target within the scissor rectangle. Flags other than Nothing and Depth
    // fill with the background colour, Skybox included.
    void Clear(CameraClearFlags f, const Color& bg) {
        if (f == CameraClearFlags::Nothing) return;
        // GL leaves depth alone when the mask is off, as canvas drawing leaves it.
        glDepthMask(GL_TRUE);
        // Keeps the colours, so this camera draws over the picture of the cameras before it.
        if (f == CameraClearFlags::Depth) {
            glClear(GL_DEPTH_BUFFER_BIT);
            return;
        }
        glClearColor(bg.r, bg.g, bg.b, bg.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    void Render(const DrawList& l, int w, int h) {
        if (!ready) return;
        list = &l;
        drawCalls = 0;
        // A minimised window can report 0x0, which could not back an image.
        width = std::max(1, w);
        height = std::max(1, h);
        // Done before any drawing, so that a frame starts with the copies of released objects
        // gone.
        DrainReleases();
        MakeTarget(frame, width, height, true);
        glBindFramebuffer(GL_FRAMEBUFFER, frame.fbo);
        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);
        // The previous frame may have ended with depth writes off, and then the clear below would
        // not reach the depth buffer.
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFrontFace(GL_CW);  // our front faces run clockwise on screen
        glCullFace(GL_BACK);

        size_t bytes = l.instances.size() * sizeof(DrawInstance);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        if (bytes > instanceCapacity) {
            // Room for twice the need with a floor: 1000 bytes get 4096, and 5000 get 10000.
            instanceCapacity = std::max(bytes * 2, size_t(4096));
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity), nullptr, GL_STREAM_DRAW);
        } else {
            // Asking for fresh storage lets the driver keep the old one for draws still running,
            // so the upload need not wait for them.
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity), nullptr, GL_STREAM_DRAW);  // orphan
        }
        if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), l.instances.data());

        float sw = float(std::max(1, l.screenWidth)), sh = float(std::max(1, l.screenHeight));
        // The list is laid out for its own screen size, which can differ from the drawable for a
        // frame around a resize; these factors stretch one to the other.
        float sx = float(width) / sw, sy = float(height) / sh;
        for (const CameraPass& pass : l.passes) {
            // Rounded to the nearest pixel: at a scale of 1.25, x 403 is 503.75 and becomes 504.
            int vx = int(pass.viewport.x * sx + 0.5f), vy = int(pass.viewport.y * sy + 0.5f);
            int vw = std::max(1, int(pass.viewport.width * sx + 0.5f)), vh = std::max(1, int(pass.viewport.height * sy + 0.5f));
            // Cameras with image effects draw into their own image first; the others go straight
            // into the frame.
            GLTarget* target = pass.target ? TargetOf(pass.target) : nullptr;
            if (target) {
                glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
                glViewport(0, 0, target->w, target->h);
                glDisable(GL_SCISSOR_TEST);
            } else {
                glBindFramebuffer(GL_FRAMEBUFFER, frame.fbo);
                glViewport(vx, vy, vw, vh);
                // A clear ignores the viewport, so without the scissor it would wipe the other
                // cameras' parts too.
                glEnable(GL_SCISSOR_TEST);
                glScissor(vx, vy, vw, vh);
            }
            Clear(pass.clear, pass.background);
            glDisable(GL_SCISSOR_TEST);
            SetPass(pass);
            DrawCommands(l, pass);
            if (pass.canvasCount) {
                // Canvases are in screen pixels; in the camera's own image they shift by its corner.
                if (target) {
                    glViewport(0, 0, target->w, target->h);
                    // The projection starts at the viewport's corner, so a widget at that corner
                    // lands in the corner of the camera's image.
                    SetScreenSpace(pass.viewport.x, pass.viewport.y, std::max(1.0f, pass.viewport.width),
                                   std::max(1.0f, pass.viewport.height));
                    // The negative offset moves clip rectangles by the same corner, in pixels of
                    // the target.
                    for (uint32_t i = 0; i < pass.canvasCount; ++i)
                        DrawCanvas(*l.canvases[pass.firstCanvas + i], float(target->w) / std::max(1.0f, pass.viewport.width),
                                   float(target->h) / std::max(1.0f, pass.viewport.height),
                                   -pass.viewport.x * float(target->w) / std::max(1.0f, pass.viewport.width),
                                   -pass.viewport.y * float(target->h) / std::max(1.0f, pass.viewport.height));
                } else {
                    // These canvases are laid out over the whole screen, so the viewport is
                    // widened from the camera's part.
                    glViewport(0, 0, width, height);
                    SetScreenSpace(0, 0, sw, sh);
                    for (uint32_t i = 0; i < pass.canvasCount; ++i) DrawCanvas(*l.canvases[pass.firstCanvas + i], sx, sy, 0, 0);
                }
            }
            if (target) {
                // The canvases may have replaced the camera's values with a flat projection, and
                // the effects need the camera's again.
                SetPass(pass);
                for (uint32_t i = 0; i < pass.blitCount; ++i)
                    DrawBlit(l.blits[pass.firstBlit + i], target, vx, vy, vw, vh);
            }
        }
        // Drawn after every camera, so overlays also cover the results of image effects.
        if (l.overlayCount) {
            glBindFramebuffer(GL_FRAMEBUFFER, frame.fbo);
            glViewport(0, 0, width, height);
            SetScreenSpace(0, 0, sw, sh);
            for (uint32_t i = 0; i < l.overlayCount; ++i) DrawCanvas(*l.canvases[l.firstOverlay + i], sx, sy, 0, 0);
        }
        // The sizes are equal, so this copies pixel for pixel into the window's back buffer;
        // showing it is left to the buffer swap.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, frame.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // Reads one error code per frame, and only the first one is logged in a run, as a lasting
        // fault would otherwise fill the log.
        GLenum err = glGetError();
        static bool warned = false;
        if (err != GL_NO_ERROR && !warned) {
            warned = true;
            Debug::LogError("Render: GL error " + std::to_string(err) + " in the frame");
        }
        list = nullptr;
    }

    // Copies the last rendered frame out as RGBA, with the bottom row first as GL delivers it.
    // Returns false before the first Render and after Shutdown. The GPU has to finish its work
    // first, so it is too slow for every frame.
    bool ReadFrame(Bitmap& out) {
        if (!ready || !frame.fbo) return false;
        out.width = frame.w;
        out.height = frame.h;
        out.pixels.resize(size_t(frame.w) * size_t(frame.h) * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, frame.fbo);
        glReadPixels(0, 0, frame.w, frame.h, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        // The stored alpha is left over from blending; the picture is meant to be opaque.
        for (size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
        return true;
    }
};

// Defined here because Impl is complete only in this place.
GLRenderer::GLRenderer() : impl_(std::make_unique<Impl>()) {}
// Frees the GL objects if Shutdown was not called before, so the context must still exist then.
GLRenderer::~GLRenderer() { impl_->Shutdown(); }
bool GLRenderer::Init(std::string& error) { return impl_->Init(error); }
void GLRenderer::Render(const DrawList& list, int width, int height) { impl_->Render(list, width, height); }
bool GLRenderer::ReadFrame(Bitmap& out) { return impl_->ReadFrame(out); }
void GLRenderer::Shutdown() { impl_->Shutdown(); }
// Set to zero when Render starts and raised by each batch, canvas command and blit that is really
// drawn.
int GLRenderer::drawCallsLastFrame() const { return impl_->drawCalls; }

}  // namespace engine
