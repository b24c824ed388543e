/*
 * Builds spheres, boxes and capsules in world space and answers whether two of them overlap or
 * where a ray enters one. The Make functions fill a shape and its bounds together, so code that
 * changes a field later must call UpdateBounds again. Overlap compares a squared distance with the
 * radii, except for two boxes, which take a separating axis test. RayCast uses no touch tolerance
 * and writes its results only on a hit.
 */
#include "engine/physics/Geometry.h"

#include <cmath>
#include <limits>

namespace engine::geometry {

namespace {
// Scaled by the squared lengths in the segment test, but added as it is to the cosines in BoxBox.
constexpr float kParallel = 1e-6f;

// The tolerance is added before squaring, so it stays a length whatever the reach.
inline bool Within(float sqDist, float reach) {
    float r = reach + kTouchTolerance;
    return sqDist <= r * r;
}

// Plain dot products give lengths only because the box axes are unit vectors.
inline Vector3 ToLocal(const Shape& box, const Vector3& p) {
    Vector3 d = p - box.center;
    return {glm::dot(d, box.axis[0]), glm::dot(d, box.axis[1]), glm::dot(d, box.axis[2])};
}

// Only the excess beyond a face counts, so a point inside gives 0. With half extents of 1, the
// point (3, 0, 2) gives 4 + 0 + 1 = 5.
inline float SqDistLocalPointBox(const Vector3& p, const Vector3& h) {
    float s = 0.0f;
    for (int i = 0; i < 3; ++i) {
        float v = p[i];
        if (v > h[i])
            s += (v - h[i]) * (v - h[i]);
        else if (v < -h[i])
            s += (v + h[i]) * (v + h[i]);
    }
    return s;
}

inline bool FiniteVec(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Takes the smaller root of t*t + 2*b*t + cc = 0, which has this short form only for a unit
// direction.
bool RaySphere(const Vector3& c, float r, const Vector3& o, const Vector3& d, float& t, Vector3& n) {
    Vector3 m = o - c;
    float b = glm::dot(m, d);
    float cc = glm::dot(m, m) - r * r;
    if (cc < 0.0f) return false;  // starts inside
    float disc = b * b - cc;
    if (disc < 0.0f) return false;
    float tt = -b - std::sqrt(disc);
    // From a point on the surface, a ray heading inwards gives 0 and hits at once; one heading
    // outwards gives a negative root and misses.
    if (tt < 0.0f) return false;
    t = tt;
    Vector3 p = o + d * tt;
    // A sphere of radius 0 has no surface direction to divide out, so the normal faces back along
    // the ray.
    n = r > 0.0f ? (p - c) / r : -d;
    return true;
}
}  // namespace

Shape MakeSphere(const Vector3& center, float radius) {
    Shape s;
    s.kind = ShapeKind::Sphere;
    s.center = center;
    s.radius = std::fabs(radius);
    UpdateBounds(s);
    return s;
}

Shape MakeBox(const Vector3& center, const Quaternion& rotation, const Vector3& halfExtents) {
    Shape s;
    s.kind = ShapeKind::Box;
    s.center = center;
    s.axis[0] = rotation * Vector3(1, 0, 0);
    s.axis[1] = rotation * Vector3(0, 1, 0);
    s.axis[2] = rotation * Vector3(0, 0, 1);
    s.half = glm::abs(halfExtents);
    UpdateBounds(s);
    return s;
}

Shape MakeCapsule(const Vector3& a, const Vector3& b, float radius) {
    Shape s;
    s.kind = ShapeKind::Capsule;
    s.a = a;
    s.b = b;
    s.center = (a + b) * 0.5f;
    s.radius = std::fabs(radius);
    UpdateBounds(s);
    return s;
}

void UpdateBounds(Shape& s) {
    switch (s.kind) {
        case ShapeKind::Sphere:
            s.min = s.center - Vector3(s.radius);
            s.max = s.center + Vector3(s.radius);
            break;
        case ShapeKind::Box: {
            Vector3 e(0.0f);
            // Each axis adds its absolute reach on x, y and z. Half extents of 1 turned 45 degrees
            // about z reach 0.707 + 0.707 = 1.414 along x.
            for (int i = 0; i < 3; ++i) e += glm::abs(s.axis[i]) * s.half[i];
            s.min = s.center - e;
            s.max = s.center + e;
            break;
        }
        case ShapeKind::Capsule:
            s.min = glm::min(s.a, s.b) - Vector3(s.radius);
            s.max = glm::max(s.a, s.b) + Vector3(s.radius);
            break;
    }
}

bool IsFinite(const Shape& s) {
    // The bounds are made from every other field, so a NaN or infinity shows there; the
    // capsule's ends are checked too, as min and max can pass a NaN over.
    return FiniteVec(s.min) && FiniteVec(s.max) &&
           (s.kind != ShapeKind::Capsule || (FiniteVec(s.a) && FiniteVec(s.b)));
}

// Uses the same tolerance as the exact tests, so shapes that touch within it are not turned away
// here.
bool BoundsOverlap(const Shape& x, const Shape& y) {
    const float t = kTouchTolerance;
    return x.min.x <= y.max.x + t && y.min.x <= x.max.x + t && x.min.y <= y.max.y + t &&
           y.min.y <= x.max.y + t && x.min.z <= y.max.z + t && y.min.z <= x.max.z + t;
}

float SqDistPointSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    Vector3 ab = b - a, ap = p - a;
    float e = glm::dot(ap, ab);
    // Also catches a segment of zero length, where e is 0, so the division by f below never meets
    // a zero.
    if (e <= 0.0f) return glm::dot(ap, ap);
    float f = glm::dot(ab, ab);
    if (e >= f) {
        Vector3 bp = p - b;
        return glm::dot(bp, bp);
    }
    Vector3 q = a + ab * (e / f);
    return glm::dot(p - q, p - q);
}

// Finds the closest points at s along the first segment and t along the second. It solves s for
// the endless lines, derives t from it, and solves s again if t had to be clamped. Segments of
// almost no length are treated as points first, which keeps a and e out of the divisions.
float SqDistSegmentSegment(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2) {
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0.0f, t = 0.0f;
    constexpr float eps = 1e-12f;
    if (a <= eps && e <= eps) return glm::dot(r, r);
    if (a <= eps) {
        t = Mathf::Clamp01(f / e);
    } else {
        float c = glm::dot(d1, r);
        if (e <= eps) {
            s = Mathf::Clamp01(-c / a);
        } else {
            float b = glm::dot(d1, d2);
            // Zero for parallel directions. It grows with both squared lengths, so it is compared
            // with a * e and not with a fixed limit.
            float denom = a * e - b * b;
            // Parallel segments: any s works; the clamps below find the closest t for it.
            s = denom > kParallel * a * e ? Mathf::Clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            // The s found so far belongs to a point beyond the second segment's end. With t fixed
            // at an end, the best s is the projection of that end on the first segment.
            if (t < 0.0f) {
                t = 0.0f;
                s = Mathf::Clamp01(-c / a);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = Mathf::Clamp01((b - c) / a);
            }
        }
    }
    Vector3 c1 = p1 + d1 * s, c2 = p2 + d2 * t;
    return glm::dot(c1 - c2, c1 - c2);
}

float SqDistPointBox(const Vector3& p, const Shape& box) {
    return SqDistLocalPointBox(ToLocal(box, p), box.half);
}

float SqDistSegmentBox(const Vector3& pa, const Vector3& pb, const Shape& box) {
    // In box space the squared distance along the segment is convex and piecewise
    // quadratic in t; the pieces change where a coordinate crosses a face plane. Minimise
    // each piece exactly and keep the smallest.
    Vector3 A = ToLocal(box, pa);
    Vector3 D = ToLocal(box, pb) - A;
    const Vector3& h = box.half;
    float ts[8];
    int n = 0;
    ts[n++] = 0.0f;
    ts[n++] = 1.0f;
    // Two ends and at most two crossings per axis make 8 entries, the size of ts. A coordinate
    // that hardly moves crosses no face and would divide by almost zero.
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(D[i]) < 1e-12f) continue;
        float t1 = (-h[i] - A[i]) / D[i], t2 = (h[i] - A[i]) / D[i];
        if (t1 > 0.0f && t1 < 1.0f) ts[n++] = t1;
        if (t2 > 0.0f && t2 < 1.0f) ts[n++] = t2;
    }
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && ts[j - 1] > ts[j]; --j) std::swap(ts[j - 1], ts[j]);
    float best = SqDistLocalPointBox(A, h);
    best = std::min(best, SqDistLocalPointBox(A + D, h));
    for (int k = 0; k + 1 < n; ++k) {
        float t0 = ts[k], t1 = ts[k + 1];
        // Crossings at the same t, as when the segment passes through an edge, leave empty pieces.
        if (t1 <= t0) continue;
        // No face plane is crossed inside a piece, so its middle tells which faces the whole piece
        // lies beyond.
        float tm = 0.5f * (t0 + t1);
        float qa = 0.0f, qb = 0.0f;
        for (int i = 0; i < 3; ++i) {
            float v = A[i] + D[i] * tm;
            float off;
            if (v > h[i])
                off = A[i] - h[i];
            else if (v < -h[i])
                off = A[i] + h[i];
            else
                continue;
            qa += D[i] * D[i];
            qb += 2.0f * D[i] * off;
        }
        // The slope is zero at -qb / (2 * qa), held within the piece. For half extents of 1 and a
        // segment from (-3, 2, 0) to (3, 2, 0), the first piece has qa 36 and qb -24, so t is 1/3.
        // In the middle piece qa is 0: the distance is constant there, and any t gives 1.
        float t = qa > 0.0f ? Mathf::Clamp(-qb / (2.0f * qa), t0, t1) : tm;
        best = std::min(best, SqDistLocalPointBox(A + D * t, h));
        if (best == 0.0f) break;
    }
    return best;
}

// Two boxes are apart exactly when their projections leave a gap on one of 15 axes: three face
// axes of each and nine cross products of their edges. R and t express the second box in the first
// one's frame, so the projections need no further world-space work. The first gap found ends the
// test.
bool BoxBox(const Shape& x, const Shape& y) {
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = glm::dot(x.axis[i], y.axis[j]);
            // Guards the edge-cross axes of (nearly) parallel edges.
            AbsR[i][j] = std::fabs(R[i][j]) + kParallel;
        }
    Vector3 d = y.center - x.center;
    float t[3] = {glm::dot(d, x.axis[0]), glm::dot(d, x.axis[1]), glm::dot(d, x.axis[2])};
    const Vector3& a = x.half;
    const Vector3& b = y.half;
    const float tol = kTouchTolerance;
    float ra, rb;
    for (int i = 0; i < 3; ++i) {
        ra = a[i];
        rb = b[0] * AbsR[i][0] + b[1] * AbsR[i][1] + b[2] * AbsR[i][2];
        if (std::fabs(t[i]) > ra + rb + tol) return false;
    }
    for (int j = 0; j < 3; ++j) {
        ra = a[0] * AbsR[0][j] + a[1] * AbsR[1][j] + a[2] * AbsR[2][j];
        rb = b[j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb + tol) return false;
    }
    // The axis is the cross product of edge i of x and edge j of y, and is not normalised. For
    // parallel edges it shrinks to nothing and both sides of the comparison fall to about 0; the
    // margin in AbsR then keeps rounding from passing for a gap.
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            ra = a[i1] * AbsR[i2][j] + a[i2] * AbsR[i1][j];
            rb = b[j1] * AbsR[i][j2] + b[j2] * AbsR[i][j1];
            if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb + tol) return false;
        }
    }
    return true;
}

bool Overlap(const Shape& x, const Shape& y) {
    using K = ShapeKind;
    // The cases below rely on this order and on the enum's values. The swap happens at most once,
    // since the reversed pair no longer satisfies the test.
    if (x.kind > y.kind) return Overlap(y, x);  // order: sphere, box, capsule
    switch (x.kind) {
        case K::Sphere:
            switch (y.kind) {
                case K::Sphere: {
                    Vector3 d = x.center - y.center;
                    return Within(glm::dot(d, d), x.radius + y.radius);
                }
                case K::Box:
                    return Within(SqDistPointBox(x.center, y), x.radius);
                case K::Capsule:
                    return Within(SqDistPointSegment(x.center, y.a, y.b), x.radius + y.radius);
            }
            break;
        case K::Box:
            if (y.kind == K::Box) return BoxBox(x, y);
            return Within(SqDistSegmentBox(y.a, y.b, x), y.radius);
        case K::Capsule:
            return Within(SqDistSegmentSegment(x.a, x.b, y.a, y.b), x.radius + y.radius);
    }
    return false;
}

bool RayCast(const Shape& s, const Vector3& o, const Vector3& d, float maxDistance, float& distance,
             Vector3& normal) {
    float t = 0.0f;
    Vector3 n(0.0f);
    switch (s.kind) {
        case ShapeKind::Sphere:
            if (!RaySphere(s.center, s.radius, o, d, t, n)) return false;
            break;
        // Cuts the ray against the three pairs of parallel faces, keeping the latest entry and the
        // earliest exit; if the entry comes after the exit, it misses. With half extents of 1, a
        // ray from (-3, 0, 0) along +x enters at 2 and leaves at 4, with the normal along -x.
        case ShapeKind::Box: {
            Vector3 lo = ToLocal(s, o);
            Vector3 ld(glm::dot(d, s.axis[0]), glm::dot(d, s.axis[1]), glm::dot(d, s.axis[2]));
            float tmin = -std::numeric_limits<float>::infinity(),
                  tmax = std::numeric_limits<float>::infinity();
            int enterAxis = -1;
            float enterSign = 0.0f;
            for (int i = 0; i < 3; ++i) {
                float h = s.half[i];
                // A ray parallel to these faces either runs between them all the way or misses the
                // box.
                if (std::fabs(ld[i]) < 1e-12f) {
                    if (lo[i] < -h || lo[i] > h) return false;
                    continue;
                }
                float inv = 1.0f / ld[i];
                float t1 = (-h - lo[i]) * inv, t2 = (h - lo[i]) * inv;
                float sign = -1.0f;
                // The ray runs against this axis, so it enters through the positive face and the
                // normal's sign flips.
                if (t1 > t2) {
                    std::swap(t1, t2);
                    sign = 1.0f;
                }
                if (t1 > tmin) {
                    tmin = t1;
                    enterAxis = i;
                    enterSign = sign;
                }
                tmax = std::min(tmax, t2);
                if (tmin > tmax) return false;
            }
            if (enterAxis < 0 || tmin < 0.0f) return false;  // starts inside, or the box is behind
            t = tmin;
            n = s.axis[enterAxis] * enterSign;
            break;
        }
        case ShapeKind::Capsule: {
            float r = s.radius;
            if (SqDistPointSegment(o, s.a, s.b) < r * r) return false;  // starts inside
            bool any = false;
            float best = std::numeric_limits<float>::infinity();
            Vector3 ba = s.b - s.a, oa = o - s.a;
            float baba = glm::dot(ba, ba);
            // With a core of almost no length, only the end spheres are left to test.
            if (baba > 1e-12f) {
                float bard = glm::dot(ba, d), baoa = glm::dot(ba, oa);
                float A = baba - bard * bard;
                // A is the squared core length times the squared sine of the angle between ray and
                // core. A ray almost along the core skips the side, as it can only enter through a
                // cap.
                if (A > 1e-9f * baba) {
                    float B = baba * glm::dot(d, oa) - baoa * bard;
                    float C = baba * glm::dot(oa, oa) - baoa * baoa - r * r * baba;
                    float h = B * B - A * C;
                    if (h >= 0.0f) {
                        float tc = (-B - std::sqrt(h)) / A;
                        // y is the position along the core times its length, so 0 to baba spans
                        // the two ends. An entry outside that range lies on the endless cylinder
                        // but not on the capsule.
                        float y = baoa + tc * bard;
                        if (tc >= 0.0f && y >= 0.0f && y <= baba) {
                            Vector3 p = o + d * tc;
                            best = tc;
                            n = r > 0.0f ? (p - (s.a + ba * (y / baba))) / r : -d;
                            any = true;
                        }
                    }
                }
            }
            float ts;
            Vector3 ns;
            // Whole spheres are tested, though half of each lies within the capsule. That does no
            // harm: the ray meets the true surface no later, and the smallest distance wins.
            if (RaySphere(s.a, r, o, d, ts, ns) && ts < best) {
                best = ts;
                n = ns;
                any = true;
            }
            if (RaySphere(s.b, r, o, d, ts, ns) && ts < best) {
                best = ts;
                n = ns;
                any = true;
            }
            if (!any) return false;
            t = best;
            break;
        }
    }
    // A hit exactly at maxDistance still counts.
    if (t > maxDistance) return false;
    distance = t;
    normal = n;
    return true;
}

}  // namespace engine::geometry
