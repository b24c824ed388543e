// Typed tweens of transforms and materials: plain functions, so running them allocates nothing.
#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/tween/TweenData.h"

namespace engine::Tweens {

using detail::RawGet;
using detail::RawSet;
using detail::TweenData;
using detail::ValueKind;
using detail::ValueSpec;

namespace {

// Accessors receive their target as the untyped pointer stored by Spec or MakeMaterial. The casts
// here are unchecked, so a transform accessor may only be paired with a Transform target, and a
// material accessor with a Material.
Transform* T(void* p) {
    return static_cast<Transform*>(p);
}
Material* M(void* p) {
    return static_cast<Material*>(p);
}

// Every value travels in a Vector4 whatever its real size. A three-component value sits in x, y
// and z with w set to 0, and the matching setter drops w again.
void GetPos(TweenData&, void* t, Vector4& o) {
    o = Vector4(T(t)->position(), 0.0f);
}
void SetPos(TweenData&, void* t, const Vector4& v) {
    T(t)->set_position(Vector3(v));
}
void GetLocalPos(TweenData&, void* t, Vector4& o) {
    o = Vector4(T(t)->localPosition(), 0.0f);
}
void SetLocalPos(TweenData&, void* t, const Vector4& v) {
    T(t)->set_localPosition(Vector3(v));
}
// A is the component to read: 0 for x, 1 for y, 2 for z. The result always goes into o.x, because
// a Float tween carries its single number there whichever axis it drives.
template <int A>
void GetPosAxis(TweenData&, void* t, Vector4& o) {
    o = Vector4(T(t)->position()[A], 0.0f, 0.0f, 0.0f);
}
template <int A>
void SetPosAxis(TweenData&, void* t, const Vector4& v) {
    // The whole position is read again on each write, so the other two axes keep whatever they
    // hold now and MoveX and MoveY can run together on one transform. With A = 1, position (1, 2,
    // 3) and v.x = 9, the result is (1, 9, 3).
    Vector3 p = T(t)->position();
    p[A] = v.x;
    T(t)->set_position(p);
}
template <int A>
void GetLocalPosAxis(TweenData&, void* t, Vector4& o) {
    o = Vector4(T(t)->localPosition()[A], 0.0f, 0.0f, 0.0f);
}
template <int A>
void SetLocalPosAxis(TweenData&, void* t, const Vector4& v) {
    Vector3 p = T(t)->localPosition();
    p[A] = v.x;
    T(t)->set_localPosition(p);
}
void GetScale(TweenData&, void* t, Vector4& o) {
    o = Vector4(T(t)->localScale(), 0.0f);
}
void SetScale(TweenData&, void* t, const Vector4& v) {
    T(t)->set_localScale(Vector3(v));
}
template <int A>
void GetScaleAxis(TweenData&, void* t, Vector4& o) {
    o = Vector4(T(t)->localScale()[A], 0.0f, 0.0f, 0.0f);
}
template <int A>
void SetScaleAxis(TweenData&, void* t, const Vector4& v) {
    Vector3 s = T(t)->localScale();
    s[A] = v.x;
    T(t)->set_localScale(s);
}
void GetEuler(TweenData&, void* t, Vector4& o) {
    o = Vector4(T(t)->eulerAngles(), 0.0f);
}
// The angles are turned into a rotation, so reading them back need not return the same numbers: an
// extra full turn on one axis gives the same orientation.
void SetEuler(TweenData&, void* t, const Vector4& v) {
    T(t)->set_rotation(Quat::Euler(Vector3(v)));
}
void GetLocalEuler(TweenData&, void* t, Vector4& o) {
    o = Vector4(T(t)->localEulerAngles(), 0.0f);
}
void SetLocalEuler(TweenData&, void* t, const Vector4& v) {
    T(t)->set_localRotation(Quat::Euler(Vector3(v)));
}
// Components are packed in x, y, z, w order, and SetLocalQuat must unpack them the same way.
void GetLocalQuat(TweenData&, void* t, Vector4& o) {
    const Quaternion& q = T(t)->localRotation();
    o = Vector4(q.x, q.y, q.z, q.w);
}
void SetLocalQuat(TweenData&, void* t, const Vector4& v) {
    // The constructor takes w first, unlike the packed order. Components changed one by one need
    // not keep unit length, and only a unit quaternion is a pure rotation, hence the normalize:
    // (0, 0, 0, 2) becomes (0, 0, 0, 1).
    T(t)->set_localRotation(glm::normalize(Quaternion(v.w, v.x, v.y, v.z)));
}

// An empty property name selects the material's main color. The name comes from the tween's
// record, which is why accessors are given the TweenData as well as the target.
Color ReadColor(TweenData& d, Material* m) {
    return d.property.empty() ? m->color() : m->GetColor(d.property);
}
void WriteColor(TweenData& d, Material* m, const Color& c) {
    if (d.property.empty())
        m->set_color(c);
    else
        m->SetColor(d.property, c);
}
void GetMatColor(TweenData& d, void* m, Vector4& o) {
    Color c = ReadColor(d, M(m));
    o = Vector4(c.r, c.g, c.b, c.a);
}
void SetMatColor(TweenData& d, void* m, const Vector4& v) {
    WriteColor(d, M(m), Color(v.x, v.y, v.z, v.w));
}
void GetMatAlpha(TweenData& d, void* m, Vector4& o) {
    o = Vector4(ReadColor(d, M(m)).a, 0.0f, 0.0f, 0.0f);
}
void SetMatAlpha(TweenData& d, void* m, const Vector4& v) {
    // Starts from the current color so that only alpha changes and red, green and blue may be
    // driven elsewhere. Color (1, 0.5, 0, 1) with v.x = 0.25 becomes (1, 0.5, 0, 0.25).
    Color c = ReadColor(d, M(m));
    c.a = v.x;
    WriteColor(d, M(m), c);
}
// Unlike the color accessors, this has no fallback for an empty name; the property is passed on as
// it is.
void GetMatFloat(TweenData& d, void* m, Vector4& o) {
    o = Vector4(M(m)->GetFloat(d.property), 0.0f, 0.0f, 0.0f);
}
void SetMatFloat(TweenData& d, void* m, const Vector4& v) {
    M(m)->SetFloat(d.property, v.x);
}
void GetMatVector(TweenData& d, void* m, Vector4& o) {
    o = M(m)->GetVector(d.property);
}
void SetMatVector(TweenData& d, void* m, const Vector4& v) {
    M(m)->SetVector(d.property, v);
}

// The transform serves as both the target and the life object, whereas a material tween is given a
// separate owner for the latter.
ValueSpec Spec(Transform* t, ValueKind kind, RawGet get, RawSet set, const Vector4& end, float duration,
               RotateMode mode = RotateMode::Fast) {
    ValueSpec s;
    s.kind = kind;
    s.target = t;
    s.key = detail::TargetKey(t);
    s.life = t;
    s.rawGet = get;
    s.rawSet = set;
    s.end = end;
    s.duration = duration;
    s.rotateMode = mode;
    return s;
}

Tween Make(Transform* t, ValueKind kind, RawGet get, RawSet set, const Vector4& end, float duration,
           RotateMode mode = RotateMode::Fast) {
    // Checked before Spec runs, since that already derives a key from the pointer. The caller gets
    // a default-constructed Tween back.
    if (!t) {
        Debug::LogError("Tween: the transform to animate is null");
        return {};
    }
    return detail::CreateValueTween(Spec(t, kind, get, set, end, duration, mode));
}

// Builds on CreateValueData instead of CreateValueTween because the shake settings must be written
// into the record before the handle is returned. A shake has no destination, so the end value is
// just zero.
Tween MakeShake(Transform* t, ValueKind kind, RawGet get, RawSet set, float duration, const Vector3& strength,
                int vibrato, float randomness, bool fadeOut) {
    if (!t) {
        Debug::LogError("Tween: the transform to shake is null");
        return {};
    }
    TweenData* d = detail::CreateValueData(Spec(t, kind, get, set, Vector4(0.0f), duration));
    if (!d) return {};
    // NaN and infinity become 0, one component at a time, so they cannot spread into the
    // transform: strength (inf, 2, NaN) is stored as (0, 2, 0).
    auto finite = [](float v) { return std::isfinite(v) ? v : 0.0f; };
    d->shakeStrength = Vector3(finite(strength.x), finite(strength.y), finite(strength.z));
    d->vibrato = std::max(0, vibrato);
    d->randomness = finite(randomness);
    d->fadeOut = fadeOut;
    return Tween(detail::IdOf(*d));
}

// Only the material is checked for null; the owner goes into the spec's life field as given. The
// material's own address is the key.
Tween MakeMaterial(Material* m, const Object* owner, const std::string& property, ValueKind kind, RawGet get,
                   RawSet set, const Vector4& end, float duration) {
    if (!m) {
        Debug::LogError("Tween: the material to animate is null");
        return {};
    }
    ValueSpec s;
    s.kind = kind;
    s.target = m;
    s.key = m;
    s.life = owner;
    s.rawGet = get;
    s.rawSet = set;
    s.end = end;
    s.duration = duration;
    TweenData* d = detail::CreateValueData(std::move(s));
    if (!d) return {};
    // The accessors look the name up in the record, so it must be set before the tween first reads
    // or writes its value.
    d->property = property;
    return Tween(detail::IdOf(*d));
}

}  // namespace

Tween Move(Transform* t, const Vector3& e, float d) {
    return Make(t, ValueKind::Vec3, GetPos, SetPos, Vector4(e, 0), d);
}
Tween MoveX(Transform* t, float x, float d) {
    return Make(t, ValueKind::Float, GetPosAxis<0>, SetPosAxis<0>, Vector4(x, 0, 0, 0), d);
}
Tween MoveY(Transform* t, float y, float d) {
    return Make(t, ValueKind::Float, GetPosAxis<1>, SetPosAxis<1>, Vector4(y, 0, 0, 0), d);
}
Tween MoveZ(Transform* t, float z, float d) {
    return Make(t, ValueKind::Float, GetPosAxis<2>, SetPosAxis<2>, Vector4(z, 0, 0, 0), d);
}
Tween LocalMove(Transform* t, const Vector3& e, float d) {
    return Make(t, ValueKind::Vec3, GetLocalPos, SetLocalPos, Vector4(e, 0), d);
}
Tween LocalMoveX(Transform* t, float x, float d) {
    return Make(t, ValueKind::Float, GetLocalPosAxis<0>, SetLocalPosAxis<0>, Vector4(x, 0, 0, 0), d);
}
Tween LocalMoveY(Transform* t, float y, float d) {
    return Make(t, ValueKind::Float, GetLocalPosAxis<1>, SetLocalPosAxis<1>, Vector4(y, 0, 0, 0), d);
}
Tween LocalMoveZ(Transform* t, float z, float d) {
    return Make(t, ValueKind::Float, GetLocalPosAxis<2>, SetLocalPosAxis<2>, Vector4(z, 0, 0, 0), d);
}
Tween Scale(Transform* t, const Vector3& e, float d) {
    return Make(t, ValueKind::Vec3, GetScale, SetScale, Vector4(e, 0), d);
}
// Uniform scale: 2 becomes (2, 2, 2).
Tween Scale(Transform* t, float s, float d) {
    return Scale(t, Vector3(s), d);
}
Tween ScaleX(Transform* t, float x, float d) {
    return Make(t, ValueKind::Float, GetScaleAxis<0>, SetScaleAxis<0>, Vector4(x, 0, 0, 0), d);
}
Tween ScaleY(Transform* t, float y, float d) {
    return Make(t, ValueKind::Float, GetScaleAxis<1>, SetScaleAxis<1>, Vector4(y, 0, 0, 0), d);
}
Tween ScaleZ(Transform* t, float z, float d) {
    return Make(t, ValueKind::Float, GetScaleAxis<2>, SetScaleAxis<2>, Vector4(z, 0, 0, 0), d);
}
Tween Rotate(Transform* t, const Vector3& e, float d, RotateMode mode) {
    return Make(t, ValueKind::Euler, GetEuler, SetEuler, Vector4(e, 0), d, mode);
}
Tween LocalRotate(Transform* t, const Vector3& e, float d, RotateMode mode) {
    return Make(t, ValueKind::Euler, GetLocalEuler, SetLocalEuler, Vector4(e, 0), d, mode);
}

// Works on the local position, so a parent can move during the shake and still carry the transform
// along.
Tween ShakePosition(Transform* t, float duration, const Vector3& strength, int vibrato, float randomness,
                    bool fadeOut) {
    return MakeShake(t, ValueKind::ShakePosition, GetLocalPos, SetLocalPos, duration, strength, vibrato,
                     randomness, fadeOut);
}
Tween ShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness,
                    bool fadeOut) {
    return ShakePosition(t, duration, Vector3(strength), vibrato, randomness, fadeOut);
}
// Reads and writes a quaternion instead of angles, which avoids the ambiguous round trip through
// Euler angles.
Tween ShakeRotation(Transform* t, float duration, const Vector3& strength, int vibrato, float randomness,
                    bool fadeOut) {
    return MakeShake(t, ValueKind::ShakeRotation, GetLocalQuat, SetLocalQuat, duration, strength, vibrato,
                     randomness, fadeOut);
}
Tween ShakeRotation(Transform* t, float duration, float strength, int vibrato, float randomness,
                    bool fadeOut) {
    return ShakeRotation(t, duration, Vector3(strength), vibrato, randomness, fadeOut);
}

// Drives all four channels, alpha included. If a MaterialFade runs on the same property, both
// write alpha and the later write in a frame wins.
Tween MaterialColor(Material* m, const Color& end, float duration, const Object* owner,
                    const std::string& property) {
    return MakeMaterial(m, owner, property, ValueKind::Color, GetMatColor, SetMatColor,
                        Vector4(end.r, end.g, end.b, end.a), duration);
}
Tween MaterialFade(Material* m, float alpha, float duration, const Object* owner,
                   const std::string& property) {
    return MakeMaterial(m, owner, property, ValueKind::Float, GetMatAlpha, SetMatAlpha,
                        Vector4(alpha, 0, 0, 0), duration);
}
Tween MaterialFloat(Material* m, const std::string& property, float end, float duration,
                    const Object* owner) {
    return MakeMaterial(m, owner, property, ValueKind::Float, GetMatFloat, SetMatFloat, Vector4(end, 0, 0, 0),
                        duration);
}
Tween MaterialVector(Material* m, const std::string& property, const Vector4& end, float duration,
                     const Object* owner) {
    return MakeMaterial(m, owner, property, ValueKind::Vec4, GetMatVector, SetMatVector, end, duration);
}

}  // namespace engine::Tweens
