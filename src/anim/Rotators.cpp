/*
 * Turns objects a little in each Update, with axes and speeds that are serialized through
 * VisitFields.
 */
#include "anim/Rotators.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/serialize/FieldVisitor.h"

namespace game {

using engine::Time;

void SelfRotate::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("rotate", rotate);
    v.Field("speed", speed);
}

void SelfRotate::Update() {
    // No delta time here, so the speed follows the frame rate: the default 10 makes 600 degrees
    // per second at 60 frames.
    transform()->SetLocalRotation(transform()->localRotation() *
                                  engine::Quaternion::AngleAxis(speed, rotate));
}

void Rotate::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("speed", speed);
    v.Field("eulerAngles", eulerAngles);
}

void Rotate::Update() {
    // With speed 2 and eulerAngles (0, 45, 0), a frame of 0.02 s turns 1.8 degrees about y.
    transform()->Rotate(eulerAngles * (speed * Time::deltaTime()), true);
}

void RotateObject::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("x", x);
    v.Field("y", y);
    v.Field("z", z);
}

void RotateObject::Update() {
    transform()->Rotate(engine::Vector3{x, y, z} * Time::deltaTime(), true);
}

}  // namespace game
