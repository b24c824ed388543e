/*
 * Hands out named effects, explosions and splash pictures, and clears them away again. Effects and
 * explosions go round through a pool: a copy is taken from it or made from a template, numbered,
 * played, and given back by RemoveEffect, often from a timer coroutine. The number tells a timer
 * whether the object is still in the use it was started for. Splashes skip the pool and are
 * destroyed when their tween ends. Awake must run first, since it loads the templates, colours and
 * scene objects.
 */
#include "framework/resources/EffectMgr.h"

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UITweens.h"
#include "framework/core/DictTool.h"
#include "framework/core/Util.h"
#include "framework/resources/AudioMgr.h"
#include "framework/resources/AudioType.h"
#include "framework/resources/EffectInfo.h"
#include "framework/resources/EffectParticles.h"
#include "framework/resources/ResourceMgr.h"

VT_REGISTER_COMPONENT(EffectMgr)

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {
// Explosions are copies of the explosion template and keep its name.
constexpr const char* EXPLOSION_NAME = "a_shouji01_01";

Color Rgb(int r, int g, int b) { return Color(float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, 1.0f); }
}  // namespace

void EffectMgr::Awake() {
    instance = this;
    parent = GameObject::Find("GameMain");
    UILayer = GameObject::Find("UILayer");
    m_canvas = UILayer ? UILayer->GetComponent<engine::Canvas>() : nullptr;
    if (!parent) engine::Debug::LogError("EffectMgr: no scene object \"GameMain\"");
    if (!m_canvas) engine::Debug::LogError("EffectMgr: no canvas \"UILayer\"");
    ReadEffectTable();
    explosionTemplate = ResourceMgr::Load<GameObject>(EXPLOSION_PATH);
    explosionColors = {Rgb(200, 0, 255), Rgb(20, 100, 255), Rgb(150, 255, 0), Rgb(255, 125, 0)};
}

void EffectMgr::ReadEffectTable() {
    effectPathDict.clear();
    auto* text = engine::Resources::Load<engine::TextAsset>("Util/EffectTypeJson");
    if (!text) {
        engine::Debug::LogError("发生错误: the effect table \"Util/EffectTypeJson\" is missing");
        return;
    }
    EffectInfoList list;
    if (!EffectInfoList::FromJson(text->text, list)) return;
    for (const EffectInfo& row : list.effectInfoList) {
        if (effectPathDict.count(row.effectType)) {
            engine::Debug::LogError("EffectMgr: the effect table names \"" + row.effectType +
                                    "\" twice; the rest of the table is not read");
            return;
        }
        effectPathDict[row.effectType] = engine::Resources::Load<GameObject>(row.path);
    }
}

// Numbers each use of an object. A new entry starts at 0, so the first use is 1; a pooled object
// taken again gets 2, and a timer still waiting with 1 no longer matches and leaves it alone.
uint32_t EffectMgr::HandOut(GameObject* o) { return ++uses_[o->GetInstanceID()]; }

bool EffectMgr::SameUse(GameObject* o, uint32_t use) const {
    auto it = uses_.find(o->GetInstanceID());
    return it != uses_.end() && it->second == use;
}

GameObject* EffectMgr::CreateEffect(std::string_view templateName, float time, GameObject* obj) {
    GameObject* o = pool.Take(templateName);
    if (!o) {
        GameObject* proto = DictTool::GetValue(effectPathDict, templateName);
        if (!proto) {
            engine::Debug::LogError("EffectMgr.CreateEffect: no effect template for \"" + std::string(templateName) +
                                    "\"");
            return nullptr;
        }
        o = engine::Instantiate(proto);
    }
    uint32_t use = HandOut(o);
    effect_particles::PlayActive(o);
    // A time of 0 starts no timer, so the effect stays until someone calls RemoveEffect.
    if (time != 0.0f) StartCoroutine(DelayRemove(time, Ref<GameObject>(o), use));
    if (obj) {
        o->transform()->SetParent(obj->transform(), true);
        const int layer = obj->layer();
        for (engine::Transform* t : o->GetComponentsInChildren<engine::Transform>(false)) t->gameObject()->set_layer(layer);
    }
    return o;
}

GameObject* EffectMgr::RemoveEffect(GameObject* o) {
    // An object already idle is left as it is, so removing it twice does not put it in the pool
    // twice.
    if (!o || pool.IsIdle(o)) return o;
    // Nothing left over from its last use goes on moving it.
    for (engine::Transform* t : o->GetComponentsInChildren<engine::Transform>(true)) engine::Tweens::Kill(t);
    pool.Return(o, parent ? parent->transform() : nullptr);
    effect_particles::StopEmittingActive(o);
    return o;
}

engine::Coroutine EffectMgr::DelayRemove(float time, Ref<GameObject> o, uint32_t use) {
    co_await engine::WaitForSeconds(time);
    if (GameObject* g = o.get(); g && SameUse(g, use)) RemoveEffect(g);
}

engine::Coroutine EffectMgr::DelayEnd(Ref<GameObject> go, uint32_t use) {
    co_await engine::WaitForSeconds(1.0);
    // The count drops even when the explosion was destroyed meanwhile, or the cap would stay.
    if (explosionCount > 0) --explosionCount;
    if (GameObject* g = go.get(); g && SameUse(g, use)) RemoveEffect(g);
}

GameObject* EffectMgr::CreateExplosion(const Vector3& pos, int level) {
    // Takes a slot before anything else; each path that returns null gives it back. With a cap of
    // 10, the eleventh call raises the count to 11, sees it is over and puts it back to 10.
    if (++explosionCount > maxExplosion) {
        --explosionCount;
        return nullptr;
    }
    GameObject* o = pool.Take(EXPLOSION_NAME);
    if (!o) {
        if (!explosionTemplate) {
            --explosionCount;
            engine::Debug::LogError(std::string("EffectMgr.CreateExplosion: no template \"") + EXPLOSION_PATH + "\"");
            return nullptr;
        }
        o = engine::Instantiate(explosionTemplate);
    }
    // This timer is what frees the slot, so an explosion removed early still holds its slot until
    // the second is over.
    StartCoroutine(DelayEnd(Ref<GameObject>(o), HandOut(o)));
    o->transform()->set_position(pos);
    // Level 2 gives scale 2.0 and each level adds 0.4: level 1 is 1.6, level 4 is 2.8.
    const float s = float(level - 2) * 0.4f + 2.0f;
    o->transform()->set_localScale(Vector3(s));
    // The index must stay within the four colours set in Awake; changing their number means
    // changing the bound here.
    const Color c = explosionColors[size_t(Util::Random(0, 4))];
    effect_particles::SetStartColor(o, c);
    for (const char* child : {"eff_shiqu05 (2)", "portal_glow"})
        if (engine::Transform* t = o->transform()->Find(child)) effect_particles::SetStartColor(t->gameObject(), c);
    // Played only once place, size and colour are set, because a pooled explosion still carries
    // those of its last use.
    effect_particles::PlayWithChildren(o);
    if (AudioMgr* audio = AudioMgr::Instance()) audio->PlayOneShot(AudioType::explosionAudio);
    return o;
}

void EffectMgr::CreateJet(const Vector3& pos, int count) {
    engine::Camera* cam = engine::Camera::main();
    GameObject* layer = UILayer.get();
    engine::Canvas* canvas = m_canvas.get();
    auto* rect = layer ? dynamic_cast<engine::RectTransform*>(layer->transform()) : nullptr;
    if (!cam || !rect || !canvas) {
        engine::Debug::LogError("EffectMgr.CreateJet: no main camera or canvas");
        return;
    }
    // The world position goes to a screen point and then to one local to UILayer, the splash's
    // parent, for use as its anchored position.
    Vector3 screen = cam->WorldToScreenPoint(pos);
    engine::Vector2 local(0.0f);
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, engine::Vector2(screen.x, screen.y),
                                                                     canvas->worldCamera(), local);
    // Zero picks a picture at random; any other count names one directly, so 2 loads
    // "Texture/img_jet_2".
    if (count == 0) count = engine::Random::Range(1, 4);
    auto* proto = ResourceMgr::Load<GameObject>("Texture/img_jet_" + std::to_string(count));
    if (!proto) return;
    GameObject* jet = engine::Instantiate(proto, layer->transform(), false);
    auto* image = jet->GetComponent<engine::Image>();
    auto* jetRect = dynamic_cast<engine::RectTransform*>(jet->transform());
    if (!image || !jetRect) {
        engine::Debug::LogError("EffectMgr.CreateJet: the splash picture has no image");
        engine::Destroy(jet);
        return;
    }
    jetRect->set_anchoredPosition(local);
    jet->transform()->set_localScale(Vector3(0.0f));
    // A reference that can turn null, so a splash destroyed before the tween ends is not destroyed
    // again.
    Ref<GameObject> handle(jet);
    // Grows for 0.1 s, stays for 1 s and fades for 1 s, so a splash lasts about 2.1 s.
    engine::Tweens::NewSequence()
        .Append(engine::Tweens::Scale(jet->transform(), 1.0f, 0.1f))
        .AppendInterval(1.0f)
        .Append(engine::Tweens::GraphicFade(image, 0.0f, 1.0f))
        .OnComplete([handle] {
            if (GameObject* g = handle.get()) engine::Destroy(g);
        });
}
