#include "packages/rope/RopeSimulation.h"

#include <algorithm>
#include <cmath>

#include "packages/rope/SegmentDistance.h"

namespace rope {

using engine::Vector3;

namespace {

// A point of the sagging curve: the straight span lowered by a parabola of depth `sag`.
Vector3 SagPoint(const Vector3& from, const Vector3& to, const Vector3& sagDir, float sag, float s) {
    return Vector3::LerpUnclamped(from, to, s) + sagDir * (4.0f * sag * s * (1.0f - s));
}

constexpr int kLayoutSamples = 256;

float SagLength(const Vector3& from, const Vector3& to, const Vector3& sagDir, float sag) {
    float len = 0.0f;
    Vector3 prev = from;
    for (int i = 1; i <= kLayoutSamples; ++i) {
        Vector3 p = SagPoint(from, to, sagDir, sag, float(i) / kLayoutSamples);
        len += (p - prev).magnitude();
        prev = p;
    }
    return len;
}

}  // namespace

void RopeSimulation::Reset(const Vector3& from, const Vector3& to, int segments, float length,
                           const Vector3& down) {
    segments = std::max(segments, 1);
    length = std::max(length, 1e-3f);
    const size_t n = size_t(segments) + 1;
    m_X.assign(n, from);
    m_V.assign(n, Vector3{});
    m_Prev.assign(n, from);
    m_Rest.assign(size_t(segments), length / float(segments));
    m_Alive.assign(size_t(segments), 1);
    m_Along.resize(n);
    for (size_t i = 0; i < n; ++i) m_Along[i] = length * float(i) / float(segments);

    const Vector3 span = to - from;
    const float gap = span.magnitude();
    if (gap >= length) {
        for (size_t i = 0; i < n; ++i) m_X[i] = Vector3::LerpUnclamped(from, to, float(i) / float(segments));
    } else if (gap < 1e-4f) {
        for (size_t i = 0; i < n; ++i) m_X[i] = from + down * m_Along[i];
    } else {
        // Sag across the span, away from it when the span itself runs downwards.
        const Vector3 axis = span / gap;
        Vector3 sagDir = down - axis * Vector3::Dot(down, axis);
        if (sagDir.sqrMagnitude() < 1e-6f)
            sagDir =
                std::fabs(axis.x) < 0.9f ? Vector3::Cross(axis, {1, 0, 0}) : Vector3::Cross(axis, {0, 0, 1});
        sagDir = sagDir.normalized();
        float lo = 0.0f, hi = length;
        for (int it = 0; it < 40; ++it) {
            const float mid = 0.5f * (lo + hi);
            (SagLength(from, to, sagDir, mid) < length ? lo : hi) = mid;
        }
        const float sag = 0.5f * (lo + hi);
        // Spread the particles evenly along the curve.
        const float total = SagLength(from, to, sagDir, sag);
        float walked = 0.0f;
        Vector3 prev = from;
        size_t next = 1;
        for (int i = 1; i <= kLayoutSamples && next < n; ++i) {
            const Vector3 p = SagPoint(from, to, sagDir, sag, float(i) / kLayoutSamples);
            const float step = (p - prev).magnitude();
            while (next < n && walked + step >= total * float(next) / float(segments)) {
                const float want = total * float(next) / float(segments) - walked;
                m_X[next] = Vector3::LerpUnclamped(prev, p, step > 0.0f ? want / step : 0.0f);
                ++next;
            }
            walked += step;
            prev = p;
        }
        for (; next < n; ++next) m_X[next] = to;
    }
    m_Prev = m_X;
    RebuildParts();
}

int RopeSimulation::PartOf(int particle) const {
    for (size_t i = 0; i < m_Parts.size(); ++i)
        if (particle >= m_Parts[i].first && particle <= m_Parts[i].last) return int(i);
    return -1;
}

float RopeSimulation::PartLength(int part) const {
    if (part < 0 || size_t(part) >= m_Parts.size()) return 0.0f;
    return m_Along[size_t(m_Parts[size_t(part)].last)] - m_Along[size_t(m_Parts[size_t(part)].first)];
}

void RopeSimulation::RebuildParts() {
    m_Parts.clear();
    const int links = int(m_Alive.size());
    int i = 0;
    while (i < links) {
        if (!m_Alive[size_t(i)]) {
            ++i;
            continue;
        }
        Part p;
        p.first = i;
        while (i < links && m_Alive[size_t(i)]) ++i;
        p.last = i;
        m_Parts.push_back(p);
    }
}

// Keeps each particle of the part within its rest distance of the pinned particle. Pulling
// only the far particle is what makes the rope inextensible at any sub-step count.
void RopeSimulation::Tethers(int part, int pinnedParticle, bool forward, float stretch) {
    const Part& p = m_Parts[size_t(part)];
    const Vector3 pin = m_X[size_t(pinnedParticle)];
    const float base = m_Along[size_t(pinnedParticle)];
    const int begin = forward ? p.first + 1 : p.last - 1;
    const int end = forward ? p.last + 1 : p.first - 1;
    const int dir = forward ? 1 : -1;
    for (int i = begin; i != end; i += dir) {
        if (i == 0 && m_Pinned[Start]) continue;
        if (i == particleCount() - 1 && m_Pinned[Finish]) continue;
        const float reach = std::fabs(m_Along[size_t(i)] - base) * stretch;
        const Vector3 d = m_X[size_t(i)] - pin;
        const float dist2 = d.sqrMagnitude();
        if (dist2 > reach * reach) m_X[size_t(i)] = pin + d * (reach / std::sqrt(dist2));
    }
}

void RopeSimulation::Step(float dt, const Vector3& gravity, const Pin& start, const Pin& finish) {
    const int n = particleCount();
    if (n == 0 || dt <= 0.0f) return;
    m_Pinned[Start] = start.pinned;
    m_Pinned[Finish] = finish.pinned;
    const int last = n - 1;
    const int steps = std::max(substeps, 1);
    const float h = dt / float(steps);
    const float keep = std::max(0.0f, 1.0f - damping * h);
    // The part (if any) that each pinned end belongs to, for its tethers.
    const int startPart = start.pinned ? PartOf(0) : -1;
    const int finishPart = finish.pinned ? PartOf(last) : -1;
    // Held at both ends further apart than it is long, the rope stretches evenly: its tethers
    // grow with the gap so that the two ends' tethers do not fight.
    float stretch = 1.0f;
    if (startPart >= 0 && startPart == finishPart) {
        const float gap =
            std::max((start.to - finish.to).magnitude(), (start.from - finish.from).magnitude());
        stretch = std::max(1.0f, gap / std::max(PartLength(startPart), 1e-6f));
    }

    m_OnFloor.assign(size_t(n), 0);
    for (int s = 0; s < steps; ++s) {
        const float t = float(s + 1) / float(steps);
        for (int i = 0; i < n; ++i) {
            m_Prev[size_t(i)] = m_X[size_t(i)];
            Vector3& v = m_V[size_t(i)];
            v = (v + gravity * h) * keep;
            m_X[size_t(i)] += v * h;
        }
        if (start.pinned) m_X[0] = Vector3::LerpUnclamped(start.from, start.to, t);
        if (finish.pinned) m_X[size_t(last)] = Vector3::LerpUnclamped(finish.from, finish.to, t);

        for (int it = 0; it < std::max(iterations, 1); ++it) {
            for (size_t p = 0; p < m_Parts.size(); ++p) {
                SolveLinks(int(p), start.pinned, finish.pinned, stretch);
                Unfold(int(p), start.pinned, finish.pinned);
            }
            if (startPart >= 0) Tethers(startPart, 0, true, stretch);
            if (finishPart >= 0) Tethers(finishPart, last, false, stretch);
        }
        RestOnFloors(start.pinned, finish.pinned);

        const float inv = 1.0f / h;
        for (int i = 0; i < n; ++i) m_V[size_t(i)] = (m_X[size_t(i)] - m_Prev[size_t(i)]) * inv;
    }
}

// All links of a part at once: one Newton step on their lengths, whose matrix is tridiagonal
// along the rope, so it is solved exactly in one sweep each way. Unlike link-by-link passes this
// holds a long rope at its length in a single pass, whatever its sag. Slack links stay out.
void RopeSimulation::SolveLinks(int part, bool startPinned, bool finishPinned, float stretch) {
    const Part& p = m_Parts[size_t(part)];
    const int links = p.last - p.first;
    if (links <= 0) return;
    const size_t count = size_t(links);
    m_Dir.resize(count);
    m_Diag.resize(count);
    m_Lower.resize(count);
    m_C.resize(count);
    m_D.resize(count);
    m_Active.resize(count);
    m_Want.resize(count);
    const int lastParticle = particleCount() - 1;
    auto weight = [&](int particle) {
        return (particle == 0 && startPinned) || (particle == lastParticle && finishPinned) ? 0.0f : 1.0f;
    };
    // A small give keeps the system solvable when the rope is pulled straight between pins.
    constexpr float kGive = 1e-4f;
    for (size_t k = 0; k < count; ++k) {
        const int i = p.first + int(k);
        const Vector3 d = m_X[size_t(i) + 1] - m_X[size_t(i)];
        const float len = d.magnitude();
        m_Dir[k] = len > 1e-9f ? d / len : Vector3{0, -1, 0};
        m_Want[k] = m_Rest[size_t(i)] * stretch - len;  // wanted change of length
        m_Active[k] = 1;
    }
    // A rope pulls but does not push: links that the first solve has pushing apart are let go
    // slack, and the rest solved again without them.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t k = 0; k < count; ++k) {
            const int i = p.first + int(k);
            if (!m_Active[k]) {
                m_D[k] = 0.0f;
                m_Diag[k] = 1.0f;
                m_Lower[k] = 0.0f;
                continue;
            }
            m_D[k] = m_Want[k];
            m_Diag[k] = weight(i) + weight(i + 1) + kGive;
            m_Lower[k] = k > 0 && m_Active[k - 1] ? -weight(i) * Vector3::Dot(m_Dir[k], m_Dir[k - 1]) : 0.0f;
        }
        // Forward sweep (m_C: the eliminated upper band; m_D: the eliminated right-hand side).
        float prevC = 0.0f, prevD = 0.0f;
        for (size_t k = 0; k < count; ++k) {
            const float m = m_Diag[k] - m_Lower[k] * prevC;
            const float upper = k + 1 < count ? m_Lower[k + 1] : 0.0f;
            prevC = m_C[k] = upper / m;
            prevD = m_D[k] = (m_D[k] - m_Lower[k] * prevD) / m;
        }
        // Back substitution leaves each link's multiplier in m_D (negative: the link pulls).
        for (size_t k = count - 1; k-- > 0;) m_D[k] -= m_C[k] * m_D[k + 1];
        if (pass > 0) break;
        bool pushing = false;
        for (size_t k = 0; k < count; ++k)
            if (m_D[k] > 0.0f) {
                m_Active[k] = 0;
                pushing = true;
            }
        if (!pushing) break;
    }
    for (int i = p.first; i <= p.last; ++i) {
        const size_t k = size_t(i - p.first);
        const float w = weight(i);
        if (w == 0.0f) continue;
        Vector3 dx;
        if (i > p.first) dx += m_Dir[k - 1] * m_D[k - 1];
        if (i < p.last) dx -= m_Dir[k] * m_D[k];
        m_X[size_t(i)] += dx * w;
    }
}

// Keeps every particle a little apart from the one after next, so that a rope cannot fold
// back on itself in one link: slack rope falls in loose curls, not in a zig-zag or a heap.
void RopeSimulation::Unfold(int part, bool startPinned, bool finishPinned) {
    constexpr float kMinSpan = 1.4f;  // of one link's rest length; a bend of at most about 90 degrees
    const Part& p = m_Parts[size_t(part)];
    const int last = particleCount() - 1;
    for (int i = p.first; i + 2 <= p.last; ++i) {
        const float wa = (i == 0 && startPinned) ? 0.0f : 1.0f;
        const float wb = (i + 2 == last && finishPinned) ? 0.0f : 1.0f;
        if (wa + wb == 0.0f) continue;
        Vector3& a = m_X[size_t(i)];
        Vector3& b = m_X[size_t(i) + 2];
        const Vector3 d = b - a;
        const float min = kMinSpan * 0.5f * (m_Rest[size_t(i)] + m_Rest[size_t(i) + 1]);
        const float len2 = d.sqrMagnitude();
        if (len2 >= min * min || len2 < 1e-12f) continue;
        const float len = std::sqrt(len2);
        const Vector3 corr = d * ((min - len) / (len * (wa + wb)));
        a -= corr * wa;
        b += corr * wb;
    }
}

// Particles below their floor are put back on it, and slide on it with some friction.
void RopeSimulation::RestOnFloors(bool startPinned, bool finishPinned) {
    constexpr float kSlide = 0.3f;  // share of a sub-step's sideways motion kept on the ground
    const int last = particleCount() - 1;
    const int count = std::min(particleCount(), int(floors.size()));
    m_OnFloor.resize(size_t(particleCount()));
    for (int i = 0; i < count; ++i) {
        if ((i == 0 && startPinned) || (i == last && finishPinned)) continue;
        const float floor = floors[size_t(i)] + radius;
        Vector3& x = m_X[size_t(i)];
        if (!(x.y < floor)) continue;
        Vector3& was = m_Prev[size_t(i)];
        x.x = was.x + (x.x - was.x) * kSlide;
        x.z = was.z + (x.z - was.z) * kSlide;
        x.y = floor;
        // Landing stops the fall; being pushed out of the ground must not throw it upwards.
        was.y = floor;
        m_OnFloor[size_t(i)] = 1;
    }
}

int RopeSimulation::Cut(const Vector3& a, const Vector3& b, float reach) {
    // Crossings: runs of consecutive live links that the segment passes near; each run is
    // split once, at the node nearest to the segment.
    struct Crossing {
        int node = -1;
        float distance = 0.0f;
    };
    auto finite = [](const Vector3& v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    };
    if (!finite(a) || !finite(b) || !(reach >= 0.0f)) return 0;
    std::vector<Crossing> crossings;
    const int links = int(m_Rest.size());
    bool inRun = false;
    for (int i = 0; i < links; ++i) {
        if (!m_Alive[size_t(i)]) {
            inRun = false;
            continue;
        }
        const SegmentClosest c = ClosestBetweenSegments(a, b, m_X[size_t(i)], m_X[size_t(i) + 1]);
        if (c.distance > reach) {
            inRun = false;
            continue;
        }
        const int node = c.t < 0.5f ? i : i + 1;
        if (!inRun)
            crossings.push_back({node, c.distance});
        else if (c.distance < crossings.back().distance)
            crossings.back() = {node, c.distance};
        inRun = true;
    }
    // Split from the back so that earlier node indices stay valid.
    const Vector3 along = b - a;
    const Vector3 push = along.sqrMagnitude() > 1e-12f ? along.normalized() : Vector3{};
    int made = 0;
    const int last = particleCount() - 1;
    for (auto it = crossings.rbegin(); it != crossings.rend(); ++it) {
        const int node = it->node;
        const bool before = node > 0 && m_Alive[size_t(node) - 1];
        const bool after = node < links && m_Alive[size_t(node)];
        const bool pinnedEnd = (node == 0 && m_Pinned[Start]) || (node == last && m_Pinned[Finish]);
        // A free end has nothing to split from.
        if (!(before && after) && !(pinnedEnd && (before || after))) continue;
        SplitAt(node, push);
        ++made;
    }
    if (made) RebuildParts();
    return made;
}

// The node's copy takes over the links after it; a dead link of no length joins the two.
void RopeSimulation::SplitAt(int node, const Vector3& push) {
    const auto at = size_t(node);
    const Vector3 x = m_X[at], v = m_V[at];
    const float along = m_Along[at];
    m_X.insert(m_X.begin() + std::ptrdiff_t(at) + 1, x);
    m_V.insert(m_V.begin() + std::ptrdiff_t(at) + 1, v);
    m_Prev.insert(m_Prev.begin() + std::ptrdiff_t(at) + 1, x);
    m_Along.insert(m_Along.begin() + std::ptrdiff_t(at) + 1, along);
    m_Rest.insert(m_Rest.begin() + std::ptrdiff_t(at), 0.0f);
    m_Alive.insert(m_Alive.begin() + std::ptrdiff_t(at), uint8_t{0});
    if (at < m_OnFloor.size()) m_OnFloor.insert(m_OnFloor.begin() + std::ptrdiff_t(at) + 1, m_OnFloor[at]);
    // The blade drags the particles near the cut along with it, most at the cut, so that the
    // new ends swing and topple instead of falling as straight sticks.
    constexpr float kFlick = 0.8f;      // m/s at the cut
    constexpr float kFlickSpan = 0.4f;  // m along the rope on each side
    for (size_t i = 0; i < m_X.size(); ++i) {
        const float off = std::fabs(m_Along[i] - along);
        if (off < kFlickSpan) m_V[i] += push * (kFlick * (1.0f - off / kFlickSpan));
    }
}

}  // namespace rope
