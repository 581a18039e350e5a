/*
 * Poses a weapon held by an enemy in front of the fixture's player, moves it into him and checks
 * how many hit points he has left. Arm builds the holder and the sword and keeps the holder in a
 * member, so a test can kill or destroy him later. Swing needs the weapon from Arm and works by
 * position alone: the damage comes from the overlap seen in the following steps.
 */
#include <gtest/gtest.h>

#include "blade/BladeFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "roles/WeaponEntity.h"

namespace blade_test {
namespace {

class WeaponTest : public BladeFixture {
protected:
    // An enemy holding a weapon one step in front of the player; `swing` brings it through him.
    game::WeaponEntity* Arm(int state) {
        enemy = GameObject::Create("Enemy")->AddComponent<game::RoleEntity>();
        GameObject* go = GameObject::Create("Sword");
        go->transform()->SetParent(enemy->transform(), false);
        go->transform()->SetPosition({0, 1, 3});
        // A kinematic body stays where the transform puts it, and a trigger collider reports the
        // overlap without pushing the player away.
        go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        go->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
        GameObject* tip = GameObject::Create("Tip");
        tip->transform()->SetParent(go->transform(), false);
        auto* weapon = go->AddComponent<game::WeaponEntity>();
        weapon->trailEndPoint = tip->transform();
        weapon->state = state;
        h.Step();
        return weapon;
    }
    void Swing(game::WeaponEntity* weapon) {
        weapon->transform()->SetPosition(player->transform()->position() + Vector3{0, 1, 0});
        h.Step(3);
    }
    game::RoleEntity* enemy = nullptr;
};

TEST_F(WeaponTest, DamagesThePlayerOnlyDuringAnAttackOfALivingHolder) {
    struct Case {
        const char* name;
        int state;
        bool holderDead;
        int hpAfter;
    };
    const Case cases[] = {
        {"guard", game::WeaponEntity::State_Guard, false, 100},
        {"inactive", game::WeaponEntity::State_Inactive, false, 100},
        {"attack", game::WeaponEntity::State_Attack, false, 60},
        {"attack of a dead holder", game::WeaponEntity::State_Attack, true, 100},
    };
    for (const Case& c : cases) {
        player->SetHp(100);
        game::WeaponEntity* weapon = Arm(c.state);
        // The force is set after Arm but before Swing, so it counts for the first contact: 100 -
        // 40 = 60. A second hit within the three steps would leave 20.
        weapon->attackForce = 40;
        EXPECT_EQ(weapon->host(), enemy);
        if (c.holderDead) enemy->ReceiveDeadlyDamage();
        Swing(weapon);
        EXPECT_EQ(player->hp(), c.hpAfter) << c.name;
        // The sword is a child of the enemy and goes with him; the step completes the removal, so
        // no old weapon touches the player in the next case.
        engine::Object::Destroy(enemy->gameObject());
        h.Step();
    }
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "ReceiveDamage:40"));
}

TEST_F(WeaponTest, DisactiveMakesItHarmless) {
    game::WeaponEntity* weapon = Arm(game::WeaponEntity::State_Attack);
    EXPECT_TRUE(weapon->activeAttack());
    weapon->Disactive();
    Swing(weapon);
    EXPECT_EQ(player->hp(), 100);
}

}  // namespace
}  // namespace blade_test
