#pragma once
// A small battle to throw blades in: a battle controller with its camera looking down the
// +z axis, one round, and the player template standing at the origin. Strokes are fed the way
// the finger feeds them (screen positions through OptMove, then OptStop).
#include <gtest/gtest.h>

#include <vector>

#include "battle/BlockRound.h"
#include "battle/MBattleController.h"
#include "battle/records/BattleData.h"
#include "blade/KnifeLightPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "harness/GameHarness.h"
#include "roles/Player.h"

namespace blade_test {

using engine::GameObject;
using engine::Vector3;

// Level 1 with one player (id 1), as the battle scene controller would start it.
inline void InitOnePlayerBattle(game::MBattleController* battle) {
    game::GameBattleData record;
    record.level = record.mapId = 1;
    record.players.push_back({});
    record.players.back().playerId = 1;
    battle->InitBattle(&record, 1, nullptr);
}

class BladeFixture : public ::testing::Test {
protected:
    BladeFixture() : h(engine::test::GameHarnessOptions()) {}

    void SetUp() override {
        GameObject* battleGo = GameObject::Create("Battle");
        battle = battleGo->AddComponent<game::MBattleController>();
        GameObject* camGo = GameObject::Create("Camera");
        camGo->transform()->SetParent(battleGo->transform(), false);
        camGo->transform()->SetPosition({0, 1.3f, -4});
        camera = camGo->AddComponent<engine::Camera>();
        camera->SetFieldOfView(60);
        logic = GameObject::Create("Logic");
        logic->transform()->SetParent(battleGo->transform(), false);
        battle->SetLogicItemsParent(logic->transform());
        GameObject* roundGo = GameObject::Create("Round");
        roundGo->transform()->SetParent(logic->transform(), false);
        round = roundGo->AddComponent<game::BlockRound>();
        GameObject* lastGo = GameObject::Create("LastRound");
        lastGo->transform()->SetParent(logic->transform(), false);
        lastRound = lastGo->AddComponent<game::BlockRound>();
        auto* tpl = engine::Resources::Load<GameObject>("Scene/Battle/Roles/Player");
        ASSERT_NE(tpl, nullptr);
        player = engine::Instantiate(tpl, logic->transform())->GetComponent<game::Player>();
        ASSERT_NE(player, nullptr);
        InitOnePlayerBattle(battle);
        h.Step();
    }

    // A stroke across the screen, one sample a frame, then the release.
    void Stroke(const std::vector<Vector3>& screen, bool release = true) {
        for (const Vector3& p : screen) {
            player->OptMove(p);
            h.Step();
        }
        if (release) {
            player->OptStop(screen.back());
            h.Step();
        }
    }

    static std::vector<Vector3> Line(Vector3 from, Vector3 to, int n) {
        std::vector<Vector3> out;
        for (int i = 0; i < n; ++i) out.push_back(Vector3::Lerp(from, to, float(i) / float(n - 1)));
        return out;
    }

    // Waits out the cooldown after a release.
    void Cooldown() { h.StepSeconds(0.35); }

    engine::test::Harness h;
    game::MBattleController* battle = nullptr;
    engine::Camera* camera = nullptr;
    GameObject* logic = nullptr;
    game::BlockRound* round = nullptr;
    game::BlockRound* lastRound = nullptr;
    game::Player* player = nullptr;
};

}  // namespace blade_test
