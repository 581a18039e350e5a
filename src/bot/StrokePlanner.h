#pragma once
// Where the autoplay bot draws: a straight stroke across as much of the round's targets as it
// can take in one go, kept well clear of the boxes it must not touch (hostages), chosen with the
// bot's own random numbers so that a seed repeats a game.
#include <optional>
#include <vector>

#include "engine/core/Random.h"
#include "engine/math/Vector2.h"

namespace game {

struct ScreenBox {
    engine::Vector2 min;
    engine::Vector2 max;

    engine::Vector2 center() const { return (min + max) * 0.5f; }
    engine::Vector2 size() const { return max - min; }
};

struct Stroke {
    engine::Vector2 from;
    engine::Vector2 to;
};

// Something worth cutting and how much: a soldier counts more than one cube of a wall. Targets
// of one group (the locks of a hung hostage) may have to be cut together.
struct StrokeTarget {
    ScreenBox box;
    float weight = 1;
    int group = -1;
};

// A group's rule: one stroke cuts at most `mayCut` of its targets, or all of them at once (a
// hung hostage falls when too many holds are cut before the last).
struct StrokeGroup {
    int mayCut = 0;
};

// Whether the segment a-b passes through the box (touching its edge counts).
bool SegmentCrossesBox(engine::Vector2 a, engine::Vector2 b, const ScreenBox& box);
// Pixels between the segment a-b and the box; 0 when it crosses the box.
float SegmentBoxDistance(engine::Vector2 a, engine::Vector2 b, const ScreenBox& box);

class StrokePlanner {
public:
    // Pixels a stroke keeps at least from boxes to avoid (the blade's glow is wide and a hung
    // body swings), and the room beyond which more room earns nothing.
    static constexpr float AvoidMargin = 8.0f;
    static constexpr float WideMargin = 28.0f;
    // Pixels kept between a stroke and the screen's edge, and drawn beyond a target's box.
    static constexpr float EdgeMargin = 12.0f;
    static constexpr float Overshoot = 22.0f;
    // Shortest stroke: shorter ones hardly make a blade.
    static constexpr float MinLength = 90.0f;
    static constexpr int Attempts = 64;

    // The stroke that crosses the most target weight with at least AvoidMargin to every box of
    // `avoid` and within the rules of `groups` (indexed by StrokeTarget::group), preferring wide
    // room (a single cut far from a hostage beats two close to it); none when every try came
    // too close to something to avoid or broke a group's rule.
    static std::optional<Stroke> PlanBest(const std::vector<StrokeTarget>& targets,
                                          const std::vector<ScreenBox>& avoid, engine::Vector2 screen,
                                          engine::RandomStream& random,
                                          const std::vector<StrokeGroup>& groups = {});
    // A stroke through `target` alone.
    static std::optional<Stroke> Plan(const ScreenBox& target, const std::vector<ScreenBox>& avoid,
                                      engine::Vector2 screen, engine::RandomStream& random);
};

}  // namespace game
