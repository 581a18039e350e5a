/*
 * Decides whether a character agrees to a cut: PrepareSlice either refuses with nullopt or returns
 * the plane, the colliders and the time of the cut, and OnSliceFinished only logs.
 */
#include "blade/SlicableCharacter.h"

#include <chrono>

#include "base/GameDebug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/serialize/FieldVisitor.h"

namespace game {

std::optional<slicing::SliceData> SlicableCharacter::PrepareSlice(const engine::Plane& worldPlane) {
    GameDebug::LogError("character OnSliceFinished");
    // Only zero refuses. Other values let the cut through, and nothing here counts them down.
    if (_maxSliceCount == 0) return std::nullopt;
    slicing::SliceData data;
    data.plane = worldPlane;
    gameObject()->GetComponentsInChildren(data.colliders);
    data.extra = std::chrono::steady_clock::now();
    return data;
}

void SlicableCharacter::OnSliceFinished(const slicing::SliceResult& result) {
    (void)result;
    GameDebug::LogError("character OnSliceFinished");
}

void SlicableCharacter::VisitFields(engine::FieldVisitor& v) {
    CharacterSlicer::VisitFields(v);
    v.Field("_maxSliceCount", _maxSliceCount);
}

}  // namespace game
