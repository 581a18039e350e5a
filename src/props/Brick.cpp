/*
 * Gives the brick its own contact response, which releases it without a random delay and shows the
 * hit effect unthrottled.
 */
#include "props/Brick.h"

#include "engine/core/GameObject.h"
#include "props/Wall.h"

namespace game {

void Brick::OnBladeContact() {
    transform()->SetLocalScale({0.9f, 0.9f, 0.9f});
    // The lookup goes through the parents, so it must precede the detach.
    Wall* w = wall();
    transform()->SetParent(nullptr, true);
    Release();
    MakeSolid();
    PlayHitFX(false);
    dead = true;
    if (w) w->OnBrickDie(this);
    Destroy(gameObject(), DestroyDelay);
}

}  // namespace game
