/*
 * Searches for a stroke by random trial: PlanBest lays lines through weighted-random targets,
 * clips each line against the usable screen field and every target box, and lets `judge` score the
 * stretches between crossings. Boxes and strokes are in screen pixels, while places along a line
 * are a parameter t from 0 to 1, so ClipToBox serves the crossing test, the distance and the
 * screen limits alike. Nothing is kept between calls except the state of the caller's random
 * stream, so adding or dropping a draw changes what a seed plays.
 */
#include "bot/StrokePlanner.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

using engine::Vector2;

namespace {

struct Span {
    float t0, t1;
};

// The parameter range of a + t (b - a), t in [0, 1], inside the box (its edge included).
std::optional<Span> ClipToBox(Vector2 a, Vector2 b, const ScreenBox& box) {
    // Each side of the box limits t by p * t <= q: a negative p is a side being entered and raises
    // t0, a positive one is being left and lowers t1. From (0,5) to (10,5) against the box
    // (2,0)-(6,10), the x sides give t0 = 0.2 and t1 = 0.6.
    float t0 = 0, t1 = 1;
    const Vector2 d = b - a;
    const float p[4] = {-d.x, d.x, -d.y, d.y};
    const float q[4] = {a.x - box.min.x, box.max.x - a.x, a.y - box.min.y, box.max.y - a.y};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this side, so there is nothing to divide by: the segment is wholly within it
        // or wholly beyond it. A segment of no length ends up as a point-in-box test.
        if (p[i] == 0) {
            if (q[i] < 0) return std::nullopt;
            continue;
        }
        const float t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return std::nullopt;
    }
    return Span{t0, t1};
}

float PointBoxDistance(Vector2 p, const ScreenBox& box) {
    const float dx = std::max({box.min.x - p.x, 0.0f, p.x - box.max.x});
    const float dy = std::max({box.min.y - p.y, 0.0f, p.y - box.max.y});
    return std::sqrt(dx * dx + dy * dy);
}

float PointSegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 d = b - a;
    const float len2 = d.x * d.x + d.y * d.y;
    // The clamp keeps the nearest point between the ends; a segment of no length is measured from
    // `a`.
    const float t = len2 > 0 ? std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2, 0.0f, 1.0f) : 0.0f;
    return (p - (a + d * t)).magnitude();
}

// Index of a target drawn with chances in proportion to the weights.
size_t PickWeighted(const std::vector<StrokeTarget>& targets, engine::RandomStream& random) {
    float total = 0;
    for (const StrokeTarget& t : targets) total += std::max(t.weight, 0.0f);
    // With weights 1.5 and 1 the total is 2.5; a draw of 0.8 gives 2.0, which the first weight
    // lowers to 0.5 and the second to -0.5, so index 1 is picked.
    float at = random.value() * total;
    for (size_t i = 0; i < targets.size(); ++i) {
        at -= std::max(targets[i].weight, 0.0f);
        if (at <= 0) return i;
    }
    // Reached when rounding leaves a little of `at` over. The list must not be empty, which
    // PlanBest checks before calling.
    return targets.size() - 1;
}

}  // namespace

bool SegmentCrossesBox(Vector2 a, Vector2 b, const ScreenBox& box) {
    return ClipToBox(a, b, box).has_value();
}

float SegmentBoxDistance(Vector2 a, Vector2 b, const ScreenBox& box) {
    if (SegmentCrossesBox(a, b, box)) return 0;
    // Apart, the nearest points are an end of the segment or a corner of the box.
    float d = std::min(PointBoxDistance(a, box), PointBoxDistance(b, box));
    for (const Vector2 c : {box.min, box.max, Vector2{box.min.x, box.max.y}, Vector2{box.max.x, box.min.y}})
        d = std::min(d, PointSegmentDistance(c, a, b));
    return d;
}

std::optional<Stroke> StrokePlanner::PlanBest(const std::vector<StrokeTarget>& targets,
                                              const std::vector<ScreenBox>& avoid, Vector2 screen,
                                              engine::RandomStream& random,
                                              const std::vector<StrokeGroup>& groups) {
    if (targets.empty()) return std::nullopt;
    const ScreenBox field{{EdgeMargin, EdgeMargin}, {screen.x - EdgeMargin, screen.y - EdgeMargin}};
    // The screen's diagonal: from a point on the screen, this far either way reaches past its
    // edges.
    const float reach = screen.magnitude();
    std::vector<int> groupSize(groups.size(), 0);
    // A target whose group is negative or has no rule in `groups` counts by weight alone.
    for (const StrokeTarget& t : targets)
        if (t.group >= 0 && static_cast<size_t>(t.group) < groups.size()) ++groupSize[t.group];
    // Score of the segment a-b, or below zero when it may not be drawn.
    std::vector<int> cut(groups.size());
    auto judge = [&](Vector2 a, Vector2 b) {
        // With nothing to avoid the room stays infinite and the clamp below grants the full bonus.
        float room = std::numeric_limits<float>::infinity();
        for (const ScreenBox& box : avoid) room = std::min(room, SegmentBoxDistance(a, b, box));
        if (room < AvoidMargin) return -1.0f;
        // The buffer is shared by all calls of `judge`, so the last stroke's counts must go first.
        std::fill(cut.begin(), cut.end(), 0);
        float score = 0;
        for (const StrokeTarget& t : targets) {
            if (!SegmentCrossesBox(a, b, t.box)) continue;
            score += t.weight;
            if (t.group >= 0 && static_cast<size_t>(t.group) < groups.size()) ++cut[t.group];
        }
        // With mayCut 1 and three targets in the group, a stroke through one or all three passes
        // and one through two is refused.
        for (size_t g = 0; g < groups.size(); ++g)
            if (cut[g] > groups[g].mayCut && cut[g] < groupSize[g]) return -1.0f;
        if (score <= 0) return -1.0f;
        // Room adds at most 1.5 to the weight: 18 pixels is halfway from 8 to 28 and adds 0.75.
        return score + 1.5f * std::clamp((room - AvoidMargin) / (WideMargin - AvoidMargin), 0.0f, 1.0f);
    };
    // Flat strokes first (a hanging rope is cut across), then steep and slanted ones.
    constexpr float kBases[] = {0.0f, 1.5707963f, 0.7853982f, -0.7853982f};
    std::optional<Stroke> best;
    float bestScore = 0;
    std::vector<Span> crossings;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const StrokeTarget& primary = targets[PickWeighted(targets, random)];
        // Later attempts stray further from the base angle, from 0.12 radians up to about 0.51.
        const float jitter = 0.12f + 0.4f * static_cast<float>(attempt) / Attempts;
        const float angle = kBases[attempt % 4] + random.Range(-jitter, jitter) +
                            (random.value() < 0.5f ? 0.0f : 3.14159265f);
        const Vector2 dir{std::cos(angle), std::sin(angle)};
        const Vector2 size = primary.box.size();
        // Aiming inside the middle half of the box keeps the line from merely grazing a corner.
        const Vector2 through{primary.box.min.x + size.x * random.Range(0.25f, 0.75f),
                              primary.box.min.y + size.y * random.Range(0.25f, 0.75f)};
        // The whole line across the screen; t runs over it, `pixel` is one pixel of t.
        const Vector2 lineFrom = through - dir * reach, lineTo = through + dir * reach;
        const auto onScreen = ClipToBox(lineFrom, lineTo, field);
        const auto inPrimary = ClipToBox(lineFrom, lineTo, primary.box);
        if (!onScreen || !inPrimary) continue;
        auto at = [&](float t) { return lineFrom + (lineTo - lineFrom) * t; };
        // The line is 2 * reach long. On an 800 by 600 screen reach is 1000, a pixel is 0.0005 of
        // t and the overshoot of 22 pixels is 0.011.
        const float pixel = 1.0f / (2 * reach);
        // Every stretch of the line from one target's crossing to another's that takes in the
        // primary target, drawn a little beyond both ends and at least the shortest stroke long.
        crossings.clear();
        for (const StrokeTarget& t : targets)
            if (auto s = ClipToBox(lineFrom, lineTo, t.box)) crossings.push_back(*s);
        // `first` starts no later than the primary and `last` ends no earlier, so what lies
        // between holds the primary's whole crossing. The primary may play both parts, which gives
        // the stroke through it alone.
        for (const Span& first : crossings) {
            if (first.t0 > inPrimary->t0) continue;
            for (const Span& last : crossings) {
                if (last.t1 < inPrimary->t1) continue;
                float t0 = first.t0 - Overshoot * pixel, t1 = last.t1 + Overshoot * pixel;
                // A crossing of 40 pixels grows to 84 with both overshoots; the missing 6 are
                // split, 3 to each end.
                const float missing = MinLength * pixel - (t1 - t0);
                if (missing > 0) {
                    t0 -= missing * 0.5f;
                    t1 += missing * 0.5f;
                }
                t0 = std::max(t0, onScreen->t0);
                t1 = std::min(t1, onScreen->t1);
                // Trimming to the field may cut into the shortest length; half of it, 45 pixels,
                // is still accepted. This also drops stretches wholly outside the field, whose
                // ends have swapped.
                if (t1 - t0 < MinLength * 0.5f * pixel) continue;
                const Vector2 from = at(t0), to = at(t1);
                const float score = judge(from, to);
                // Starting from 0 keeps out the -1 of a refused stroke, and on a tie the earlier
                // find stays.
                if (score > bestScore) {
                    bestScore = score;
                    best = Stroke{from, to};
                }
            }
        }
    }
    return best;
}

std::optional<Stroke> StrokePlanner::Plan(const ScreenBox& target, const std::vector<ScreenBox>& avoid,
                                          Vector2 screen, engine::RandomStream& random) {
    return PlanBest({StrokeTarget{target, 1}}, avoid, screen, random);
}

}  // namespace game
