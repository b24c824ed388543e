/*
 * Turns the registered renderers, the cameras and the UI canvases into one DrawList per frame.
 * RenderFrame steps the particles, calls Build and passes the list to the submit hook if one is
 * set. For each enabled camera, Build lets the renderers add draws through a shared collector,
 * sorts and merges them into instanced commands, then appends the camera's canvases and the blits
 * of its image effects. Everything works on one State whose buffers are reused without locks, so
 * calls must stay on one thread.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cstring>

#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/animation/AnimationClip.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderCollector.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/ui/CanvasRegistry.h"

namespace engine {

namespace {

// Opaque queues up to this one are drawn front to back and batched; later ones back to front.
constexpr int kLastOpaqueQueue = 2500;

// Slot of the open-addressed table in GroupOf. It counts as filled only while its stamp equals
// State::stamp, so raising that number empties the whole table at once.
struct GroupSlot {
    const void* mesh = nullptr;
    const void* material = nullptr;
    const void* texture = nullptr;
    int subMesh = 0;
    int kind = 0;
    int queue = 0;
    uint32_t group = 0;
    uint32_t stamp = 0;
};

// Buffers kept between frames to save allocations. items, scratch and order hold one camera's
// draws at a time. A built DrawList points into canvases, so those pointers last only until the
// next Build. building and blitPass are set only while RunEffects runs.
struct State {
    std::vector<Renderer*> renderers;
    DrawList list;
    std::vector<UIDrawList> canvases;
    RenderSystem::CanvasProvider provider;
    RenderSystem::SubmitHook submit;
    std::vector<DrawItem> items;
    std::vector<DrawInstance> scratch;
    std::vector<uint32_t> order;
    std::vector<GroupSlot> slots;
    uint32_t stamp = 0;
    std::vector<float> groupDepth;
    std::vector<uint32_t> groupOrder, groupRank;
    std::vector<int> groupQueue;
    std::vector<uint32_t> canvasOrder;
    std::vector<ImageEffect*> effects;
    RenderCollector collector;
    DrawList* building = nullptr;
    CameraPass* blitPass = nullptr;
    bool warnedBlit = false;
};

// Created on first use, so renderers or hooks can arrive during static initialisation.
State& S() {
    static auto* s = new State();  // lives for the process; renderers may outlive static teardown
    return *s;
}

// Folds one more value into the hash; shifting h makes the result depend on the order of the
// values.
uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

// Batch group of an opaque item: same mesh, sub-mesh, material, texture, kind and queue.
uint32_t GroupOf(State& s, const DrawItem& it, uint32_t& groups) {
    // The masking below needs a power of two, and the search needs a free slot to end; SortAndEmit
    // sizes the table for both.
    size_t cap = s.slots.size();
    uint64_t h = Mix(Mix(Mix(Mix(uint64_t(reinterpret_cast<uintptr_t>(it.mesh)), reinterpret_cast<uintptr_t>(it.material)),
                             reinterpret_cast<uintptr_t>(it.texture)),
                         uint64_t(it.subMesh) * 31 + uint64_t(it.kind)),
                     uint64_t(uint32_t(it.queue)));
    size_t i = size_t(h) & (cap - 1);
    for (;;) {
        GroupSlot& g = s.slots[i];
        // A slot with an old stamp is free: the key was not seen in this round, so it gets the
        // next group number.
        if (g.stamp != s.stamp) {
            g = {it.mesh, it.material, it.texture, it.subMesh, int(it.kind), it.queue, groups++, s.stamp};
            return g.group;
        }
        // Different keys can share a hash, so the full key is compared.
        if (g.mesh == it.mesh && g.material == it.material && g.texture == it.texture && g.subMesh == it.subMesh &&
            g.kind == int(it.kind) && g.queue == it.queue)
            return g.group;
        // Linear probing that wraps: in a table of 16, slot 15 is followed by slot 0.
        i = (i + 1) & (cap - 1);
    }
}

// Depth and sortingOrder are left out on purpose: the items are already sorted, and joined
// neighbours keep that order as instances of one command.
bool SameState(const DrawItem& a, const DrawItem& b) {
    return a.mesh == b.mesh && a.material == b.material && a.texture == b.texture && a.subMesh == b.subMesh &&
           a.kind == b.kind && a.queue == b.queue;
}

// Copies the camera's values as they are during Build. The ranges of commands, canvases and blits
// are filled in later.
void FillPass(CameraPass& p, Camera* cam) {
    p.camera = cam;
    p.depth = cam->depth;
    p.view = cam->worldToCameraMatrix();
    p.projection = cam->projectionMatrix();
    Transform* t = cam->transform();
    p.position = t->position();
    p.right = t->right();
    p.up = t->up();
    p.forward = t->forward();
    p.orthographic = cam->orthographic;
    p.nearClip = cam->nearClipPlane;
    p.farClip = cam->farClipPlane;
    p.viewport = cam->pixelRect();
    p.clear = cam->clearFlags;
    p.background = cam->backgroundColor;
    p.depthTexture = cam->depthTextureMode != DepthTextureMode::None;
}

// Makes one command from s.order[from, to), whose items must share their state. Instances lie in
// scratch in order of submission and are copied here in draw order, which makes them contiguous:
// items of 1, 3 and 2 instances appended at 10 give firstInstance 10 and instanceCount 6.
void EmitCommand(DrawList& out, CameraPass& pass, State& s, size_t from, size_t to) {
    const DrawItem& first = s.items[s.order[from]];
    DrawCommand c;
    c.mesh = first.mesh;
    c.subMesh = first.subMesh;
    c.material = first.material;
    c.texture = first.texture;
    c.kind = first.kind;
    c.queue = first.queue;
    c.firstInstance = uint32_t(out.instances.size());
    c.trianglesPerInstance = first.triangles;
    for (size_t k = from; k < to; ++k) {
        const DrawItem& it = s.items[s.order[k]];
        out.instances.insert(out.instances.end(), s.scratch.begin() + it.firstInstance,
                             s.scratch.begin() + it.firstInstance + it.instanceCount);
    }
    c.instanceCount = uint32_t(out.instances.size()) - c.firstInstance;
    if (c.instanceCount == 0) return;
    out.commands.push_back(c);
    pass.commandCount++;
    pass.stats.batches++;
    pass.stats.drawCalls++;
    pass.stats.instances += int(c.instanceCount);
    // Widened before multiplying: 100000 triangles times 50000 instances is 5 billion, more than
    // 32 bits hold.
    pass.stats.triangles += int64_t(c.trianglesPerInstance) * c.instanceCount;
    // Counts the whole mesh's vertices, whichever sub-mesh is drawn.
    pass.stats.vertices += int64_t(c.mesh ? c.mesh->vertices.size() : 0) * c.instanceCount;
}

// Sorts indices and leaves the items in place. Queue 2500 still goes to the opaque part, 2501 to
// the later one.
void SortAndEmit(DrawList& out, CameraPass& pass, State& s) {
    size_t n = s.items.size();
    s.order.clear();
    for (uint32_t i = 0; i < n; ++i) s.order.push_back(i);
    // Opaque first (batch groups, nearest group first), then the rest far to near.
    auto opaqueEnd = std::partition(s.order.begin(), s.order.end(),
                                    [&](uint32_t i) { return s.items[i].queue <= kLastOpaqueQueue; });
    // The partition does not keep the order of submission, so both parts are sorted below with seq
    // as the last tie-break.
    size_t nOpaque = size_t(opaqueEnd - s.order.begin());
    if (nOpaque) {
        // Doubling from 16 keeps the size a power of two and at least twice the item count: 20
        // items need 40, so cap becomes 64. At most half the slots fill, so probing in GroupOf
        // ends.
        size_t cap = 16;
        while (cap < nOpaque * 2) cap <<= 1;
        if (s.slots.size() < cap) s.slots.resize(cap);
        // When the counter wraps to 0, slots from long ago could match again, so they are wiped
        // and counting restarts at 1. Zero stays reserved for unused slots.
        if (++s.stamp == 0) {
            for (auto& g : s.slots) g.stamp = 0;
            s.stamp = 1;
        }
        uint32_t groups = 0;
        s.groupDepth.clear();
        // Submission order keeps the group numbers the same from run to run.
        std::sort(s.order.begin(), opaqueEnd, [&](uint32_t a, uint32_t b) { return s.items[a].seq < s.items[b].seq; });
        for (size_t k = 0; k < nOpaque; ++k) {
            DrawItem& it = s.items[s.order[k]];
            it.group = GroupOf(s, it, groups);
            // Group numbers are handed out as 0, 1, 2 and so on, so a new group always equals the
            // current size and push_back puts its depth at the right index.
            if (it.group >= s.groupDepth.size()) s.groupDepth.push_back(it.depth);
            else s.groupDepth[it.group] = std::min(s.groupDepth[it.group], it.depth);
        }
        s.groupOrder.clear();
        for (uint32_t g = 0; g < groups; ++g) s.groupOrder.push_back(g);
        s.groupRank.assign(groups, 0);
        auto& groupQueue = s.groupQueue;
        groupQueue.assign(groups, 0);
        // The queue is part of the group key, so every member writes the same value.
        for (size_t k = 0; k < nOpaque; ++k) groupQueue[s.items[s.order[k]].group] = s.items[s.order[k]].queue;
        // Queue outranks distance: a group in queue 1000 at depth 50 comes before one in queue
        // 2000 at depth 2, which comes before another in 2000 at depth 5.
        std::sort(s.groupOrder.begin(), s.groupOrder.end(), [&](uint32_t a, uint32_t b) {
            if (groupQueue[a] != groupQueue[b]) return groupQueue[a] < groupQueue[b];
            if (s.groupDepth[a] != s.groupDepth[b]) return s.groupDepth[a] < s.groupDepth[b];
            return a < b;
        });
        // Inverts the order into a rank for each group: groupOrder {2, 0, 1} gives groupRank {1,
        // 2, 0}.
        for (uint32_t r = 0; r < groups; ++r) s.groupRank[s.groupOrder[r]] = r;
        // Ranks are unique, so each group becomes one unbroken run, nearest item first.
        // sortingOrder plays no part for opaque items.
        std::sort(s.order.begin(), opaqueEnd, [&](uint32_t a, uint32_t b) {
            const DrawItem &x = s.items[a], &y = s.items[b];
            if (s.groupRank[x.group] != s.groupRank[y.group]) return s.groupRank[x.group] < s.groupRank[y.group];
            if (x.depth != y.depth) return x.depth < y.depth;
            return x.seq < y.seq;
        });
        size_t start = 0;
        // Runs one step past the last item to emit the final group; the end test comes first so
        // that s.order is not read there.
        for (size_t k = 1; k <= nOpaque; ++k)
            if (k == nOpaque || s.items[s.order[k]].group != s.items[s.order[start]].group) {
                EmitCommand(out, pass, s, start, k);
                start = k;
            }
    }
    if (nOpaque < n) {
        // Queue and then sortingOrder outrank distance, so a far item with a higher sortingOrder
        // is still drawn over a near one.
        std::sort(opaqueEnd, s.order.end(), [&](uint32_t a, uint32_t b) {
            const DrawItem &x = s.items[a], &y = s.items[b];
            if (x.queue != y.queue) return x.queue < y.queue;
            if (x.sortingOrder != y.sortingOrder) return x.sortingOrder < y.sortingOrder;
            if (x.depth != y.depth) return x.depth > y.depth;
            return x.seq < y.seq;
        });
        // Neighbours that share everything draw as one: the order on screen stays the same.
        size_t start = nOpaque;
        // Only direct neighbours are joined: A A B A gives three commands, as pulling the last A
        // forward would draw it before B.
        for (size_t k = nOpaque + 1; k <= n; ++k)
            if (k == n || !SameState(s.items[s.order[k]], s.items[s.order[start]])) {
                EmitCommand(out, pass, s, start, k);
                start = k;
            }
    }
}

// Commands without indices are not counted as draws. Vertices are added once per list, not per
// command.
void AddCanvasStats(RenderStats& st, const UIDrawList& l) {
    for (auto& c : l.commands) {
        if (c.indexCount == 0) continue;
        st.uiDrawCalls++;
        st.drawCalls++;
        st.triangles += c.indexCount / 3;
    }
    st.vertices += int64_t(l.vertices.size());
}

// The camera count is not summed; Build raises it itself, so overlay stats can pass through here
// without counting as a camera.
void Accumulate(RenderStats& total, const RenderStats& p) {
    total.renderers += p.renderers;
    total.culled += p.culled;
    total.instances += p.instances;
    total.batches += p.batches;
    total.uiDrawCalls += p.uiDrawCalls;
    total.blits += p.blits;
    total.drawCalls += p.drawCalls;
    total.triangles += p.triangles;
    total.vertices += p.vertices;
}

// Chains the camera's enabled effects in component order. With three effects the images go from
// pass.target to a first temporary, then to a second, then to null, which marks the final
// destination. Without effects pass.target is left alone.
void RunEffects(DrawList& out, CameraPass& pass, State& s) {
    Camera* cam = pass.camera;
    // Gathered before any effect runs, because the last one must be known in advance and
    // OnRenderImage may change the component list.
    s.effects.clear();
    for (auto& c : cam->gameObject()->components())
        if (auto* e = dynamic_cast<ImageEffect*>(c.get()))
            if (e->isActiveAndEnabled()) s.effects.push_back(e);
    if (s.effects.empty()) return;
    // An empty or sub-pixel viewport still gets a target of at least 1 by 1.
    int w = std::max(1, int(pass.viewport.width)), h = std::max(1, int(pass.viewport.height));
    pass.target = RenderTexture::GetTemporary(w, h, 24);
    pass.firstBlit = uint32_t(out.blits.size());
    s.building = &out;
    s.blitPass = &pass;
    RenderTexture* src = pass.target;
    for (size_t i = 0; i < s.effects.size(); ++i) {
        RenderTexture* dst = i + 1 == s.effects.size() ? nullptr : RenderTexture::GetTemporary(w, h, 0);
        // An exception is logged and the loop goes on, so the later effects run and the two
        // pointers below are still cleared.
        try {
            s.effects[i]->OnRenderImage(src, dst);
        } catch (const std::exception& e) {
            Debug::LogException(e);
        } catch (...) {
            Debug::LogError("OnRenderImage threw an unknown exception");
        }
        src = dst;
    }
    // From here Blit refuses calls again. The pass pointer must not be kept, as adding the next
    // camera's pass can move the passes.
    s.building = nullptr;
    s.blitPass = nullptr;
}

}  // namespace

// ----- collector -------------------------------------------------------------------------

void RenderCollector::Begin(const CameraPass* pass, std::vector<DrawItem>* items, std::vector<DrawInstance>* instances) {
    pass_ = pass;
    items_ = items;
    instances_ = instances;
    culled = 0;
    // Frustum planes of clip = P * V (each plane a·x + d >= 0 inside).
    Matrix4x4 m = pass->projection * pass->view;
    // The matrix is indexed by column first, so a row is gathered across the four columns.
    auto row = [&](int r) { return Vector4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // Inside the view -w <= x <= w, which gives the planes w + x >= 0 and w - x >= 0, and the same
    // for y and z. They are not normalised, as Visible needs only the sign.
    planes_[0] = r3 + r0;
    planes_[1] = r3 - r0;
    planes_[2] = r3 + r1;
    planes_[3] = r3 - r1;
    planes_[4] = r3 + r2;
    planes_[5] = r3 - r2;
}

// Tests the box corner farthest along each plane's normal. For normal (1, 0, 0) and offset 0, a
// centre at x = -3 with extent 2 gives -1 and is rejected, while extent 4 gives 1 and stays. A box
// outside near a corner of the view may still pass. culled is not raised here; Collect has to do
// that.
bool RenderCollector::Visible(const Bounds& b) const {
    for (const Vector4& p : planes_) {
        Vector3 n(p);
        float d = glm::dot(n, b.center) + p.w + glm::dot(glm::abs(n), b.extents);
        if (d < 0.0f) return false;
    }
    return true;
}

// Created once and never freed, so draw lists can hold the pointer, and draws without a material
// share one batch key.
const Material* RenderCollector::DefaultMaterial() {
    static Material* m = [] {
        auto* mat = new Material("Lit");
        mat->name = "Default Lit";
        return mat;
    }();
    return m;
}

// A negative renderQueue defers to the shader's queue. m must not be null; AddMany replaces null
// beforehand.
static int QueueOf(const Material* m) {
    if (m->renderQueue >= 0) return m->renderQueue;
    return Shader::ForMaterial(m->shader).queue;
}

// Returns null when nothing was added: no mesh, a count of zero or a sub-mesh without triangles.
// Callers must test the result before writing.
DrawInstance* RenderCollector::AddMany(const Mesh* mesh, int subMesh, const Material* material,
                                       const Texture2D* texture, DrawKind kind, uint32_t count, float depth,
                                       int sortingOrder) {
    if (!mesh || count == 0) return nullptr;
    if (!material) material = DefaultMaterial();
    DrawItem it;
    it.mesh = mesh;
    it.material = material;
    it.texture = texture;
    it.subMesh = subMesh;
    it.kind = kind;
    it.queue = QueueOf(material);
    it.sortingOrder = sortingOrder;
    it.depth = depth;
    // Taken before the resize below, so it is the index of the first new instance.
    it.firstInstance = uint32_t(instances_->size());
    it.instanceCount = count;
    it.seq = uint32_t(items_->size());
    it.triangles = uint32_t(mesh->triangleCount(subMesh));
    // Checked before anything is stored, so a refused draw leaves both lists unchanged.
    if (it.triangles == 0) return nullptr;
    items_->push_back(it);
    instances_->resize(instances_->size() + count);
    return instances_->data() + it.firstInstance;
}

void RenderCollector::Add(const Mesh* mesh, int subMesh, const Material* material, const Texture2D* texture,
                          DrawKind kind, const Matrix4x4& model, const Color& tint, float depth, int sortingOrder) {
    if (DrawInstance* d = AddMany(mesh, subMesh, material, texture, kind, 1, depth, sortingOrder)) {
        d->model = model;
        d->color = tint;
    }
}

// ----- the system ------------------------------------------------------------------------

void RenderSystem::Register(Renderer* r) {
    // SIZE_MAX marks a renderer that is not registered, so registering twice has no effect.
    if (r->registryIndex_ != SIZE_MAX) return;
    auto& v = S().renderers;
    r->registryIndex_ = v.size();
    v.push_back(r);
}

void RenderSystem::Unregister(Renderer* r) {
    auto& v = S().renderers;
    size_t i = r->registryIndex_;
    // The slot must really hold r; otherwise the swap below would remove another renderer.
    if (i == SIZE_MAX || i >= v.size() || v[i] != r) return;
    // Pools switch hundreds of renderers on and off: O(1), and the order stays a function of
    // what the game did, so runs repeat.
    v[i] = v.back();
    // Removing B from A B C D gives A D C. When r is itself the last entry, this writes to r, so
    // its index must be reset to SIZE_MAX afterwards.
    v[i]->registryIndex_ = i;
    v.pop_back();
    r->registryIndex_ = SIZE_MAX;
}

size_t RenderSystem::rendererCount() { return S().renderers.size(); }

void RenderSystem::SetCanvasProvider(CanvasProvider p) { S().provider = std::move(p); }

const DrawList& RenderSystem::drawList() { return S().list; }

// Only records the blit for the pass being built; no drawing happens here. The warning is given
// once per process, as a misplaced call could repeat each frame.
void RenderSystem::Blit(const Texture2D* source, RenderTexture* destination, const Material* material, int pass) {
    State& s = S();
    if (!s.building || !s.blitPass) {
        if (!s.warnedBlit) Debug::LogWarning("Graphics.Blit works only inside OnRenderImage; the call was ignored");
        s.warnedBlit = true;
        return;
    }
    s.building->blits.push_back({source, destination, material, pass});
    s.blitPass->blitCount++;
    s.blitPass->stats.blits++;
    s.blitPass->stats.drawCalls++;
}

// Rebuilds out from scratch. The pass ranges are offsets into shared arrays, so each camera must
// finish its commands, canvases and blits before the next one starts.
void RenderSystem::Build(DrawList& out) {
    State& s = S();
    out.Clear();
    out.frame = Time::frameCount();
    out.screenWidth = Screen::width();
    out.screenHeight = Screen::height();
    Environment& env = out.environment;
    // The other fog modes switch fog off in the list and are not approximated.
    env.fog = RenderSettings::fog && RenderSettings::fogMode == FogMode::Linear;
    env.fogColor = RenderSettings::fogColor;
    env.fogStart = RenderSettings::fogStartDistance;
    env.fogEnd = RenderSettings::fogEndDistance;
    env.ambient = RenderSettings::ambientLight;
    if (Light* sun = Light::Sun()) {
        env.hasLight = true;
        env.lightDirection = sun->transform()->forward();
        env.lightColor = sun->color * sun->intensity;
        // Scaling by the intensity scaled alpha as well, so it is set back to 1.
        env.lightColor.a = 1.0f;
    } else {
        env.hasLight = false;
    }
    // Done before RunEffects asks for new targets, so those of the previous list stay reserved
    // until this point.
    RenderTexture::ReleaseAllTemporary();

    try {
        if (s.provider) s.provider(s.canvases);
        else CanvasRegistry::BuildDrawLists(s.canvases);
    } catch (const std::exception& e) {
        Debug::LogException(e);
        // Drops lists that may be half built, so the frame goes on without UI.
        s.canvases.clear();
    }
    s.canvasOrder.clear();
    for (uint32_t i = 0; i < s.canvases.size(); ++i) s.canvasOrder.push_back(i);
    // Sorts indices so the canvases stay in place; equal sorting orders keep the order in which
    // they were supplied.
    std::sort(s.canvasOrder.begin(), s.canvasOrder.end(), [&](uint32_t a, uint32_t b) {
        if (s.canvases[a].sortingOrder != s.canvases[b].sortingOrder)
            return s.canvases[a].sortingOrder < s.canvases[b].sortingOrder;
        return a < b;
    });

    const int frame = out.frame;
    for (Camera* cam : Camera::allCameras()) {
        if (!cam->isActiveAndEnabled()) continue;
        // Growing passes can move earlier ones, so the reference below is good only for this turn
        // of the loop.
        out.passes.emplace_back();
        CameraPass& pass = out.passes.back();
        FillPass(pass, cam);
        pass.firstCommand = uint32_t(out.commands.size());
        s.items.clear();
        s.scratch.clear();
        s.collector.Begin(&pass, &s.items, &s.scratch);
        int mask = cam->cullingMask;
        // Collect must not register or unregister renderers, as that changes the vector being
        // walked.
        for (Renderer* r : s.renderers) {
            GameObject* go = r->gameObject();
            // Each layer is one bit of the mask: layer 5 tests the value 32.
            if (!(mask & (1 << go->layer()))) continue;
            size_t before = s.items.size();
            int culledBefore = s.collector.culled;
            r->Collect(s.collector);
            // A renderer counts as drawn if it added at least one item, even if other parts were
            // culled. One that added nothing and culled nothing is in neither count.
            if (s.items.size() > before) {
                r->lastDrawnFrame_ = frame;
                pass.stats.renderers++;
            } else if (s.collector.culled > culledBefore) {
                pass.stats.culled++;
            }
        }
        SortAndEmit(out, pass, s);
        pass.firstCanvas = uint32_t(out.canvases.size());
        for (uint32_t i : s.canvasOrder)
            if (s.canvases[i].camera == cam) {
                out.canvases.push_back(&s.canvases[i]);
                pass.canvasCount++;
                AddCanvasStats(pass.stats, s.canvases[i]);
            }
        pass.firstBlit = uint32_t(out.blits.size());
        RunEffects(out, pass, s);
        Accumulate(out.stats, pass.stats);
        out.stats.cameras++;
    }
    // Canvases without a camera follow those of all cameras. One whose camera was skipped above
    // lands in neither group.
    out.firstOverlay = uint32_t(out.canvases.size());
    for (uint32_t i : s.canvasOrder)
        if (!s.canvases[i].camera) {
            out.canvases.push_back(&s.canvases[i]);
            out.overlayCount++;
            RenderStats st;
            AddCanvasStats(st, s.canvases[i]);
            Accumulate(out.stats, st);
        }
}

void RenderSystem::SetSubmitHook(SubmitHook h) { S().submit = std::move(h); }

void RenderSystem::RenderFrame() {
    // Must come before Build, so that the particles collected are those of this frame.
    ParticleSystem::SimulateAll(Time::deltaTime(), Time::unscaledDeltaTime());
    State& s = S();
    Build(s.list);
    // Without a hook the list is still built and can be read through drawList().
    if (s.submit) s.submit(s.list);
}

void RenderSystem::Install() {
    World::Get().AddSystem(FramePhase::Render, "render", &RenderSystem::RenderFrame);
    // Animation clips reach materials through the renderer: the renderer's own copy, as
    // changing one object's look must not change every object sharing the material.
    SetAnimationMaterialResolver([](GameObject& go, int index) -> Material* {
        // An object without a renderer yields null, so the resolver's user must expect that.
        auto* r = go.GetComponent<Renderer>();
        return r ? r->OwnMaterial(index) : nullptr;
    });
}

namespace {
// Only hands Install to App during static initialisation; World is not touched until Install is
// called.
struct RenderInstaller {
    RenderInstaller() { App::AddModuleInstaller(&RenderSystem::Install); }
} g_renderInstaller;
}  // namespace

}  // namespace engine
