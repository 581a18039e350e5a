#pragma once
// One image of the splash sequence and how long it stays fully shown. Without artwork an
// image is a UI composition under the splash panel (title, blade, studio line) instead of a
// sprite.
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"

namespace engine {
class FieldVisitor;
}

namespace game {

struct LaunchImage {
    engine::Ref<engine::Sprite> sprite;
    engine::Ref<engine::GameObject> content;
    float showTime = 1.0f;

    void VisitFields(engine::FieldVisitor& v);
};

}  // namespace game
