#pragma once
// Cuts a skinned character: the current pose of every skinned renderer below this object is
// baked into one mesh in this object's space, which is cut like any other. Each piece gets
// a skinned renderer (without bones: it draws the piece as cut), a convex collider and a
// rigid body; the slicer and both pieces are marked
// dead; the optional ragdoll and bleeding hooks run per piece; then onSliced is called.
// Pieces are siblings of this object, so switching off the character's parent hides them.
#include <functional>

#include "packages/slicing/SliceTarget.h"

namespace slicing {

class CharacterSlicer : public SliceTarget {
    LS_COMPONENT(CharacterSlicer, SliceTarget)
public:
    // Called for each piece when set: turn it into a ragdoll (or anything physical).
    std::function<void(engine::GameObject* piece)> ragdoll;
    // Called for each piece when set: add a bleeding effect.
    std::function<void(engine::GameObject* piece)> bleeding;
    // A template placed on each piece's cut when set (a bleeding effect made in content). Only
    // the first cut of the character bleeds so; its pieces cut again get recutEffect instead.
    engine::Ref<engine::GameObject> bleedingEffect;
    // A template placed once on the cut when a piece is cut again (a small spark, or nothing
    // when unset): a full bleed on every later cut piles up into one heavy cloud.
    engine::Ref<engine::GameObject> recutEffect;

    // The dead flag under the name the character code reads.
    bool IsDead() const { return isDead(); }

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    bool Gather(MeshGeometry& mesh, std::vector<engine::Material*>& materials) override;
    void HandlePieces(SliceResult& result) override;
    bool MovesChildrenToPieces() const override { return false; }
    bool SkinnedPieces() const override { return true; }
    void CopySettingsTo(SliceTarget& piece) const override;
};

}  // namespace slicing
