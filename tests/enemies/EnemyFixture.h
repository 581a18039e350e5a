#pragma once
// A small battle for enemies: a battle controller with its camera, two rounds, the player
// template at the origin facing +z, and soldiers from their template placed in a round before
// the battle is set up. Begin() sets the battle up and starts it as the HUD would.
#include <gtest/gtest.h>

#include <string>

#include "battle/BlockRound.h"
#include "battle/MBattleController.h"
#include "battle/records/BattleData.h"
#include "enemies/NormalEnemy.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "harness/GameHarness.h"
#include "roles/ActionState.h"
#include "roles/Player.h"
#include "roles/PlayerActionFSM.h"
#include "roles/WeaponEntity.h"
#include "roles/ZRoleAnim.h"

namespace enemies_test {

using engine::GameObject;
using engine::Vector3;

class EnemyFixture : public ::testing::Test {
protected:
    static constexpr const char* SoldierPath = "Scene/Battle/Roles/Soldier";

    EnemyFixture() : h(engine::test::GameHarnessOptions()) {}

    void SetUp() override {
        game::EnemyEntity::ResetSliceSoundTime();
        GameObject* battleGo = GameObject::Create("Battle");
        battle = battleGo->AddComponent<game::MBattleController>();
        GameObject* camGo = GameObject::Create("Camera");
        camGo->transform()->SetParent(battleGo->transform(), false);
        camGo->transform()->SetPosition({0, 1.3f, -4});
        camGo->AddComponent<engine::Camera>()->SetFieldOfView(60);
        logic = GameObject::Create("Logic");
        logic->transform()->SetParent(battleGo->transform(), false);
        battle->SetLogicItemsParent(logic->transform());
        round = MakeRound("Round");
        nextRound = MakeRound("NextRound");
        auto* tpl = engine::Resources::Load<GameObject>("Scene/Battle/Roles/Player");
        ASSERT_NE(tpl, nullptr);
        player = engine::Instantiate(tpl, logic->transform())->GetComponent<game::Player>();
        ASSERT_NE(player, nullptr);
        player->maxHp = 1000;
    }

    game::BlockRound* MakeRound(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(logic->transform(), false);
        return go->AddComponent<game::BlockRound>();
    }

    // A soldier from its template in `where` (the first round when null), facing the player.
    game::NormalEnemy* Soldier(Vector3 position, game::BlockRound* where = nullptr) {
        auto* tpl = engine::Resources::Load<GameObject>(SoldierPath);
        EXPECT_NE(tpl, nullptr);
        if (!tpl) return nullptr;
        GameObject* go = engine::Instantiate(tpl, (where ? where : round)->transform());
        go->transform()->SetPositionAndRotation(position, engine::Quaternion::Euler(0, 180, 0));
        return go->GetComponent<game::NormalEnemy>();
    }

    // Sets the battle up and starts it on the next frame.
    void Begin() {
        game::GameBattleData record;
        record.level = record.mapId = 1;
        record.players.push_back({});
        record.players.back().playerId = 1;
        battle->InitBattle(&record, 1, nullptr);
        battle->GameStart();
        h.Step();
    }

    static int StateOf(const game::RoleEntity* role) {
        const game::ActionState* a = role->curAction();
        return a ? a->stateId() : 0;
    }

    static bool BodyShown(game::RoleEntity* role) {
        game::ZRoleAnim* body = role->roleAnim();
        return body && body->gameObject()->activeSelf();
    }

    engine::test::Harness h;
    game::MBattleController* battle = nullptr;
    GameObject* logic = nullptr;
    game::BlockRound* round = nullptr;
    game::BlockRound* nextRound = nullptr;
    game::Player* player = nullptr;
};

}  // namespace enemies_test
