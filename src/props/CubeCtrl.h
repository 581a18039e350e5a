#pragma once
// One cube of a cube wall, sitting inside a Wall and a FieldCtrl. The blade knocks it out
// (it flies off and is destroyed 3 s later); the field drops the cubes that lose their hold
// on a side column.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Collider;
class Material;
class Renderer;
}  // namespace engine

namespace game {

class FieldCtrl;
class Wall;

class CubeCtrl : public engine::Behaviour {
    LS_COMPONENT(CubeCtrl, engine::Behaviour)
public:
    // Neighbour slots in `arounds`.
    enum Side { Left = 0, Right = 1, Back = 2, Front = 3 };

    // Grid index (x + z * numX) in its field.
    int index = 0;
    // Knocked out or dropped.
    bool dead = false;
    // Neighbours [x - 1, x + 1, z - 1, z + 1]; empty where there is none.
    std::vector<engine::Ref<CubeCtrl>> arounds = std::vector<engine::Ref<CubeCtrl>>(4);
    // Visited mark of the field's connection search.
    bool isChecked = false;
    // Neighbour visits of connection checks (logging only).
    static inline int checkCount = 0;
    // Time (scaled) of the last cube hit effect, shared by every cube.
    static inline float m_LastPlayFXTime = 0;

    void VisitFields(engine::FieldVisitor& v) override;
    // Finds the renderer and the wall's die material.
    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;

    // Marks the cube dead and tells its field.
    void Kill();
    // Falls as part of an unsupported island: dead, dynamic, pushed, destroyed 3 s later.
    void Drop();
    // Runs the field's connection check for this cube (with logging).
    void CheckConnectSide();
    // The field and the wall among the parents, or null.
    FieldCtrl* field() const;
    Wall* wall() const;

protected:
    // Seconds a knocked-out cube lives on.
    static constexpr float DestroyDelay = 3.0f;

    // The blade touched the living cube.
    virtual void OnBladeContact();
    // Turns the collider solid, so a loose cube rests on the ground.
    void MakeSolid();
    // Shows "Scene/Battle/Effects/CutFX" here (at most once every 0.05 s for all cubes).
    void PlayHitFX(bool throttled);
    // The rigid body becomes dynamic and is pushed away from the player.
    void Release();

    engine::Ref<engine::Renderer> m_Renderer;
    engine::Ref<engine::Material> m_DieMat;
};

}  // namespace game
