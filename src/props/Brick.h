#pragma once
// A brick of a brick wall: knocked out by the blade like a cube, but it shrinks a little,
// always flies off at once and tells no field.
#include "props/CubeCtrl.h"

namespace game {

class Brick : public CubeCtrl {
    LS_COMPONENT(Brick, CubeCtrl)
public:
    // A brick has no set-up of its own (no renderer or die material taken).
    void Start() override {}

protected:
    void OnBladeContact() override;
};

}  // namespace game
