#pragma once
// Where the autoplay bot draws: a straight stroke across a target's box on the screen that
// keeps clear of the boxes it must not touch (hostages), chosen with the bot's own random
// numbers so that a seed repeats a game.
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

// Whether the segment a-b passes through the box (touching its edge counts).
bool SegmentCrossesBox(engine::Vector2 a, engine::Vector2 b, const ScreenBox& box);

class StrokePlanner {
public:
    // Pixels kept free around boxes to avoid, and between a stroke and the screen's edge.
    static constexpr float AvoidMargin = 6.0f;
    static constexpr float EdgeMargin = 12.0f;
    // Shortest stroke: shorter ones hardly make a blade.
    static constexpr float MinLength = 90.0f;
    static constexpr int Attempts = 32;

    // A stroke through the middle part of `target` that crosses none of `avoid` and stays on a
    // screen of `screen` pixels; none when every try crossed something.
    static std::optional<Stroke> Plan(const ScreenBox& target, const std::vector<ScreenBox>& avoid,
                                      engine::Vector2 screen, engine::RandomStream& random);
};

}  // namespace game
