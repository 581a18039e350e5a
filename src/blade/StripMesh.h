#pragma once
// The geometry of a drawn stroke, as pure functions so that the blade, the enemy blade and the
// line renderer share it and tests can check it without a scene:
//   - the flat strip the player sees (two vertices per point, width along a curve);
//   - the closed box chain around the stroke that the blade cuts with (four vertices per point);
//   - the three box knives of the low-precision collider.
// Both strips lie across the stroke in the x-y plane: strokes are drawn on surfaces facing the
// camera, so depth never decides the width direction. Output buffers are cleared, not freed, so
// a blade rebuilding its meshes every frame allocates nothing once warm.
#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace game::strip {

// The unit width direction of the line renderer: along (1, -d.x / d.y, 0), or (0, 1, 0) for a
// horizontal d.
engine::Vector3 LineVerDir(engine::Vector3 d);
// The unit width direction of the blade's collider: the same on the normalised d, with a
// small tolerance for "horizontal" (|y| <= 1e-5).
engine::Vector3 KnifeVerDir(engine::Vector3 d);

// Which width direction a closed strip uses.
enum class VerDir { Knife, Line };

// The closed chain of boxes around a stroke: per point i the four corners
// p + g - z, p + g + z, p - g + z, p - g - z (p relative to `origin`, g the width direction
// scaled to `halfWidth`, z = `zAxis`), a cap on the first box and six quads per further point.
// n points give 4n vertices and 6 + 36 (n - 1) indices; fewer than two points give none.
// Past the first point the width direction is turned over where the stroke's direction has
// x != 0 and y > 0, which keeps it on the same side of strokes that rise and fall.
void BuildClosedStrip(std::span<const engine::Vector3> points, engine::Vector3 origin, engine::Vector3 zAxis,
                      float halfWidth, VerDir verDir, std::vector<engine::Vector3>& vertices,
                      std::vector<int>& indices);
// Its two halves: the indices depend on the point count alone, so a blade that rebuilds its
// strip every frame with as many points keeps them.
void ClosedStripVertices(std::span<const engine::Vector3> points, engine::Vector3 origin,
                         engine::Vector3 zAxis, float halfWidth, VerDir verDir,
                         std::vector<engine::Vector3>& vertices);
void ClosedStripIndices(size_t pointCount, std::vector<int>& indices);
size_t ClosedStripIndexCount(size_t pointCount);

// The visible strip: per point two vertices at p ± g, g the width direction scaled to
// width × widthCurve(s / length), uvs (s / length, 1) and (s / length, 0); one quad per segment.
// n points give 2n vertices and 6 (n - 1) indices; fewer than two points give none. An empty
// curve counts as a constant 1, so a template that forgot its curve still shows its strip.
void BuildFlatStrip(std::span<const engine::Vector3> points, engine::Vector3 origin, float width,
                    const engine::AnimationCurve& widthCurve, std::vector<engine::Vector3>& vertices,
                    std::vector<int>& indices, std::vector<engine::Vector2>& uvs);
// Its two halves, as for the closed strip.
void FlatStripVertices(std::span<const engine::Vector3> points, engine::Vector3 origin, float width,
                       const engine::AnimationCurve& widthCurve, std::vector<engine::Vector3>& vertices,
                       std::vector<engine::Vector2>& uvs);
void FlatStripIndices(size_t pointCount, std::vector<int>& indices);
size_t FlatStripIndexCount(size_t pointCount);

// One box knife of the low-precision collider, in world space.
struct KnifeBox {
    engine::Vector3 position;
    engine::Vector3 localScale;
    engine::Quaternion rotation;
};

// The three box knives over the samples A = p[0], B = p[n/3], C = p[2n/3], D = p[n-1]: knife i
// sits halfway between sample i and i + 1, is |S_i - S_i+1| long (local y) and `sliceColX` by
// `sliceColY` across (local x and z), turned about world z so its length follows the stroke.
// False (and nothing written) for fewer than two points.
bool LayoutKnifeBoxes(std::span<const engine::Vector3> points, float sliceColX, float sliceColY,
                      std::array<KnifeBox, 3>& out);

}  // namespace game::strip
