#pragma once
// The blade's small battle with hostages in its first round: a group holding a hostage by
// locks whose ropes hang from above, and the player's blade as a collider to move into them.
#include <string>
#include <vector>

#include "blade/BladeFixture.h"
#include "enemies/hostages/Hostage.h"
#include "enemies/hostages/HostageLock.h"
#include "enemies/hostages/HostageLockGroup.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "packages/rope/Rope.h"
#include "packages/rope/RopeCut.h"
#include "roles/ColliderTrigger.h"

namespace hostages_test {

using blade_test::BladeFixture;
using engine::GameObject;
using engine::Vector3;

class HostageFixture : public BladeFixture {
protected:
    // An object under `parent` at a world position.
    static GameObject* Child(const std::string& name, engine::Transform* parent, Vector3 at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent, false);
        go->transform()->SetPosition(at);
        return go;
    }

    // A hostage at `at` below `parent`: a kinematic body with its trigger capsule.
    game::Hostage* MakeHostage(engine::Transform* parent, Vector3 at) {
        GameObject* go = Child("Hostage", parent, at);
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        auto* capsule = go->AddComponent<engine::CapsuleCollider>();
        capsule->SetIsTrigger(true);
        capsule->SetCenter({0, 0.9f, 0});
        capsule->SetHeight(1.8f);
        capsule->SetRadius(0.3f);
        auto* hostage = go->AddComponent<game::Hostage>();
        hostage->moveHorSpeed = 0;
        return hostage;
    }

    // A lock of type T below `parent`: a rope from 2 m above `at` down to `at`, with the
    // trigger the blade must enter around its middle.
    template <class T = game::HostageLock>
    T* MakeLock(const std::string& name, engine::Transform* parent, Vector3 at) {
        GameObject* go = Child(name, parent, at);
        GameObject* ropeGo = Child("Rope", go->transform(), at);
        GameObject* anchor = Child("Anchor", go->transform(), at + Vector3{0, 2, 0});
        auto* r = ropeGo->AddComponent<rope::Rope>();
        r->anchor = anchor->transform();
        r->attachedEnd = ropeGo->transform();
        r->segmentCount = 8;
        ropeGo->AddComponent<rope::RopeCut>();
        GameObject* trigger = Child("Trigger", go->transform(), at + Vector3{0, 1, 0});
        auto* body = trigger->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        auto* box = trigger->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({0.3f, 1.8f, 0.3f});
        trigger->AddComponent<game::ColliderTrigger>();
        return go->AddComponent<T>();
    }

    // A group in the first round holding a hostage by `lockCount` locks spread along x.
    game::HostageLockGroup* MakeGroup(int lockCount, Vector3 at = {0, 0, 6}) {
        GameObject* go = Child("Group", round->transform(), at);
        auto* group = go->AddComponent<game::HostageLockGroup>();
        group->hostage = MakeHostage(go->transform(), at);
        for (int i = 0; i < lockCount; ++i)
            MakeLock("Lock" + std::to_string(i), go->transform(), at + Vector3{float(i) - 1, 1.8f, 0});
        round->Add(group);
        h.Step();
        return group;
    }

    // The player's blade as a small kinematic trigger on `layer`, below a KnifeLightPlayer
    // (or not), far from everything until moved.
    engine::Collider* Blade(bool withKnife = true, const char* layer = "Widget") {
        GameObject* root = GameObject::Create("Blade");
        root->transform()->SetPosition({0, -50, 0});
        if (withKnife) m_Knife = root->AddComponent<game::KnifeLightPlayer>();
        GameObject* colGo = Child("Col", root->transform(), {0, -50, 0});
        colGo->SetLayer(engine::LayerMask::NameToLayer(layer));
        auto* body = colGo->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        auto* col = colGo->AddComponent<engine::BoxCollider>();
        col->SetIsTrigger(true);
        col->SetSize({0.2f, 0.2f, 0.2f});
        return col;
    }
    // The last blade's recorded stroke.
    std::vector<Vector3>& StrokePoints() { return m_Knife->lastPoses; }

    // Puts the blade at `at` and lets physics notice.
    void Touch(engine::Collider* blade, Vector3 at) {
        blade->transform()->root()->SetPosition(at);
        h.Step(2);
    }
    static Vector3 TriggerPoint(game::HostageLock* lock) {
        return lock->sliceTrigger ? lock->sliceTrigger->transform()->position()
                                  : lock->transform()->position();
    }
    static rope::Rope* RopeOf(game::HostageLock* lock) { return lock->GetComponentInChildren<rope::Rope>(); }

private:
    game::KnifeLightPlayer* m_Knife = nullptr;
};

}  // namespace hostages_test
