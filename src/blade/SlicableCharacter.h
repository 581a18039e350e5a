#pragma once
// The game's sliceable character on the slicing package's character slicer: it can be made
// uncuttable and keeps the colliders and a stopwatch with each cut it agrees to. Its pieces
// carry one too and are cut again; the slow motion belongs to the kill (the enemy's slice
// handler), so cutting what is already dead never slows the battle again.
#include <optional>

#include "packages/slicing/CharacterSlicer.h"

namespace game {

class SlicableCharacter : public slicing::CharacterSlicer {
    LS_COMPONENT(SlicableCharacter, slicing::CharacterSlicer)
public:
    // 0 makes the character unsliceable.
    int _maxSliceCount = 3;

    std::optional<slicing::SliceData> PrepareSlice(const engine::Plane& worldPlane) override;
    void OnSliceFinished(const slicing::SliceResult& result) override;
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace game
