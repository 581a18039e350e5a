/*
 * Stateless helpers for time text, child search, layers, name shortening, rotation, blocking
 * checks and rounding. Both time formats go through one clamp to whole seconds. Name shortening
 * counts and cuts at UTF-8 lead bytes, so no character is split.
 */
#include "base/EngineFunctions.h"

#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"

namespace game {

namespace {

// Whole seconds; negative, NaN and absurdly large inputs are clamped instead of overflowing.
int64_t WholeSeconds(double seconds) {
    // Written as a negated test so that NaN, which fails every comparison, also ends as 0.
    if (!(seconds > 0)) return 0;
    // Lies below the int64_t maximum of about 9.22e18, so the cast stays defined for infinity too.
    constexpr double kMax = 9.0e15;
    return static_cast<int64_t>(std::trunc(seconds < kMax ? seconds : kMax));
}

void SetLayerRecursive(engine::Transform* t, int layer) {
    t->gameObject()->SetLayer(layer);
    for (engine::Transform* child : t->children()) SetLayerRecursive(child, layer);
}

// Byte offset of the code point after the first `count` code points.
size_t CodePointOffset(std::string_view s, size_t count) {
    // Each round steps over one lead byte and then its continuation bytes (10xxxxxx). A text with
    // fewer than `count` code points gives its full size.
    size_t i = 0;
    for (size_t n = 0; n < count && i < s.size(); ++n) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}

size_t CodePointCount(std::string_view s) {
    size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

std::string EngineFunctions::TimeToDHMS(double seconds) {
    const int64_t total = WholeSeconds(seconds);
    const int64_t days = total / 86400;
    // 90061 s is 1 day with 3661 s left, which is 1 h, 1 min and 1 s: "1d 01:01:01".
    const int64_t h = total % 86400 / 3600, m = total % 3600 / 60, s = total % 60;
    if (days == 0) return fmt::format("{:02}:{:02}:{:02}", h, m, s);
    return fmt::format("{}d {:02}:{:02}:{:02}", days, h, m, s);
}

std::string EngineFunctions::TimeToMS(double seconds) {
    const int64_t total = WholeSeconds(seconds);
    return fmt::format("{:02}:{:02}", total / 60, total % 60);
}

engine::Transform* EngineFunctions::FindInChild(engine::Transform* trans, std::string_view name) {
    if (!trans) return nullptr;
    if (trans->gameObject()->name() == name) return trans;
    for (engine::Transform* child : trans->children())
        if (engine::Transform* t = FindInChild(child, name)) return t;
    return nullptr;
}

void EngineFunctions::SetLayerWithChilds(engine::GameObject* go, int layer) {
    if (go) SetLayerRecursive(go->transform(), layer);
}

void EngineFunctions::SetGameObjLayer(engine::GameObject* go, int layer) {
    SetLayerWithChilds(go, layer);
}

std::string EngineFunctions::GetShowedName(std::string_view name, bool showExtend) {
    if (name.empty()) return {};
    if (CodePointCount(name) <= 9) return std::string(name);
    std::string out(name.substr(0, CodePointOffset(name, 8)));
    if (showExtend) out += "...";
    return out;
}

engine::Vector3 EngineFunctions::ClockwiseRotateAround(engine::Vector3 pos, engine::Vector3 center,
                                                       float angle) {
    // The offset from the center is turned, then moved back: (1, 0, 0) about the origin by 90
    // degrees gives (0, -1, 0).
    return engine::Quaternion::AngleAxis(angle, engine::Vector3{0, 0, -1}) * (pos - center) + center;
}

bool EngineFunctions::CheckBlockWithObj(engine::Vector3 fromPos, engine::Vector3 toPos,
                                        engine::RaycastHit& hit, int mask) {
    const engine::Vector3 flat{toPos.x - fromPos.x, 0, toPos.z - fromPos.z};
    const float distance = flat.magnitude();
    // Points on one vertical line have no horizontal direction to look in.
    if (!(distance > 0)) return false;
    // Dividing by the distance gives a unit direction, and the same distance ends the ray, so
    // objects beyond `toPos` do not count as blocking.
    return engine::Physics::Raycast(engine::Vector3{fromPos.x, 1, fromPos.z}, flat / distance, hit, distance,
                                    mask);
}

// 1.239 with 100 gives trunc(123.9) / 100 = 1.23, and -1.239 gives -1.23.
float EngineFunctions::FloatRound(float value, int round) {
    // A zero scale would divide by zero; the value is kept as it is.
    if (round == 0) return value;
    // std::trunc instead of an int cast: no overflow for large values.
    return std::trunc(value * static_cast<float>(round)) / static_cast<float>(round);
}

}  // namespace game
