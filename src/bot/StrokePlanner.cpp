#include "bot/StrokePlanner.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::Vector2;

bool SegmentCrossesBox(Vector2 a, Vector2 b, const ScreenBox& box) {
    // Clips the segment's parameter range against each pair of sides.
    float t0 = 0, t1 = 1;
    const Vector2 d = b - a;
    const float p[4] = {-d.x, d.x, -d.y, d.y};
    const float q[4] = {a.x - box.min.x, box.max.x - a.x, a.y - box.min.y, box.max.y - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const float t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

std::optional<Stroke> StrokePlanner::Plan(const ScreenBox& target, const std::vector<ScreenBox>& avoid,
                                          Vector2 screen, engine::RandomStream& random) {
    const Vector2 lo{EdgeMargin, EdgeMargin};
    const Vector2 hi{screen.x - EdgeMargin, screen.y - EdgeMargin};
    const Vector2 size = target.size();
    // Flat strokes first (a hanging rope is cut across), then steep and slanted ones.
    constexpr float kBases[] = {0.0f, 1.5707963f, 0.7853982f, -0.7853982f};
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const float jitter = 0.12f + 0.25f * static_cast<float>(attempt) / Attempts;
        const float angle = kBases[attempt % 4] + random.Range(-jitter, jitter) +
                            (random.value() < 0.5f ? 0.0f : 3.14159265f);
        const Vector2 dir{std::cos(angle), std::sin(angle)};
        const Vector2 through{target.min.x + size.x * random.Range(0.3f, 0.7f),
                              target.min.y + size.y * random.Range(0.3f, 0.7f)};
        // Long enough to leave the box on both sides, and no longer.
        const float across = std::abs(size.x * dir.x) + std::abs(size.y * dir.y);
        const float half = std::max(MinLength, across + 40.0f) * 0.5f;
        Vector2 from = through - dir * half;
        Vector2 to = through + dir * half;
        from = Vector2{std::clamp(from.x, lo.x, hi.x), std::clamp(from.y, lo.y, hi.y)};
        to = Vector2{std::clamp(to.x, lo.x, hi.x), std::clamp(to.y, lo.y, hi.y)};
        if ((to - from).magnitude() < MinLength * 0.5f || !SegmentCrossesBox(from, to, target)) continue;
        const bool clear = std::none_of(avoid.begin(), avoid.end(), [&](const ScreenBox& a) {
            const ScreenBox grown{a.min - Vector2{AvoidMargin, AvoidMargin},
                                  a.max + Vector2{AvoidMargin, AvoidMargin}};
            return SegmentCrossesBox(from, to, grown);
        });
        if (clear) return Stroke{from, to};
    }
    return std::nullopt;
}

}  // namespace game
