// What a round benchmark stands on: a battle controller with its camera and logic root, one
// round below it and the player from its template. Built after the harness that owns the scene.
#pragma once

#include "battle/BlockRound.h"
#include "battle/MBattleController.h"
#include "battle/records/BattleData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "roles/Player.h"

struct BenchRound {
    game::MBattleController* battle = nullptr;
    engine::GameObject* round = nullptr;
    game::Player* player = nullptr;

    explicit BenchRound(engine::Vector3 cameraAt = {0, 4.3f, -4.8f}) {
        using engine::GameObject;
        GameObject* battleGo = GameObject::Create("Battle");
        battle = battleGo->AddComponent<game::MBattleController>();
        GameObject* cam = GameObject::Create("Camera");
        cam->transform()->SetParent(battleGo->transform(), false);
        cam->transform()->SetPosition(cameraAt);
        cam->AddComponent<engine::Camera>();
        GameObject* logic = GameObject::Create("Logic");
        logic->transform()->SetParent(battleGo->transform(), false);
        battle->SetLogicItemsParent(logic->transform());
        round = GameObject::Create("Round");
        round->transform()->SetParent(logic->transform(), false);
        round->AddComponent<game::BlockRound>();
        player = engine::Instantiate(engine::Resources::Load<GameObject>("Scene/Battle/Roles/Player"),
                                     round->transform())
                     ->GetComponent<game::Player>();
    }

    // The battle set up from a one-player record of the level.
    void InitBattle(int level) {
        game::GameBattleData record;
        record.level = record.mapId = level;
        record.players.push_back({});
        record.players.back().playerId = 1;
        battle->InitBattle(&record, 1, nullptr);
    }

    // Set up and begun.
    void StartBattle(int level) {
        InitBattle(level);
        battle->GameStart();
    }
};
