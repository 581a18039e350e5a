#pragma once
// A prop that knives cut in two. Both pieces are treated alike: every rigid body among the
// piece's children becomes dynamic and moves to the scene root, the piece gets the "stay"
// component when asked, is destroyed after delayDestroyTime and gets a trigger box around it
// (so that a knife can find it again); then the Sliceable of each piece and this one are
// marked dead and onSliced is called.
#include <string>

#include "packages/slicing/SliceTarget.h"

namespace slicing {

class Sliceable : public SliceTarget {
    LS_COMPONENT(Sliceable, SliceTarget)
public:
    // A blade that meets this object ends its flight (read by the game's hit handling).
    bool triggerKnifeLightEnd = true;
    // Each piece gets a component of type stayComponentType.
    bool slicedAddStay = false;
    // Seconds (scaled) before a piece is destroyed.
    float delayDestroyTime = 5.0f;
    // The registered component type that slicedAddStay adds (set by the game); none: nothing.
    static inline std::string stayComponentType;

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void HandlePieces(SliceResult& result) override;
    void CopySettingsTo(SliceTarget& piece) const override;
};

}  // namespace slicing
