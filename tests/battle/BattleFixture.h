#pragma once
// A headless engine with the game's types, and a battle built in code: a controller whose
// logic root holds rounds of sandbox blocks, plus a listener double that notes what it hears.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/BlockRound.h"
#include "battle/IMBattleController.h"
#include "battle/MBattleController.h"
#include "battle/records/BattleData.h"
#include "battle/records/BattleDataConfig.h"
#include "battle/sandbox/SandboxBlock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "harness/GameHarness.h"
#include "harness/Harness.h"

namespace battletest {

// The HUD's place: counts the battle's start and end.
class ListenerDouble : public engine::Behaviour, public game::IMBattleController {
    LS_COMPONENT(ListenerDouble, engine::Behaviour)
    void OnBattleStart() override { ++starts; }
    void AddNumInfo(int, engine::Transform*, engine::Vector3, bool, engine::Vector3, bool) override {}
    void OnBattleEnd(const game::BattleResult& r) override {
        ++ends;
        last = r;
        endFrame = engine::Time::frameCount();
    }
    void HidePlayerInfo(game::RoleEntity*) override {}
    void OnTimeOut() override {}
    void OnTriggerBoss() override {}
    int starts = 0, ends = 0, endFrame = -1;
    game::BattleResult last;
};

// A view that is not this game's listener.
class PlainViewDouble : public engine::Behaviour, public game::IBattleControllerView {
    LS_COMPONENT(PlainViewDouble, engine::Behaviour)
    void OnBattleStart() override {}
    void AddNumInfo(int, engine::Transform*, engine::Vector3, bool, engine::Vector3, bool) override {}
    void OnBattleEnd(const game::BattleResult&) override {}
};

class BattleTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::MBattleController::s_InitRound = 0;
        game::MBattleController::s_LastHapticTime = 0;
        harness = std::make_unique<engine::test::Harness>(engine::test::GameHarnessOptions());
    }
    void TearDown() override {
        harness.reset();
        engine::Time::SetTimeScale(1);
        game::MBattleController::s_InitRound = 0;
    }

    // A new engine and an empty battle, for each row of a table.
    void Fresh() {
        TearDown();
        rounds.clear();
        blocks.clear();
        controller = nullptr;
        listener = nullptr;
        SetUp();
    }

    // Rounds at z = 10, 20, ... with the given block counts; each round's standing marker at
    // its local (0, 0, -3). `initialise` runs InitBattle with level 3 on map 2.
    game::MBattleController* Build(const std::vector<int>& blocksPerRound, bool initialise = true) {
        engine::GameObject* root = engine::GameObject::Create("Battle");
        controller = root->AddComponent<game::MBattleController>();
        listener = root->AddComponent<ListenerDouble>();
        engine::GameObject* logic = engine::GameObject::Create("Logic");
        logic->transform()->SetParent(root->transform(), false);
        controller->SetLogicItemsParent(logic->transform());
        for (size_t r = 0; r < blocksPerRound.size(); ++r) {
            engine::GameObject* rg = engine::GameObject::Create("Round" + std::to_string(r));
            rg->transform()->SetParent(logic->transform(), false);
            rg->transform()->SetLocalPosition({0, 0, 10.0f * static_cast<float>(r + 1)});
            auto* round = rg->AddComponent<game::BlockRound>();
            engine::GameObject* stand = engine::GameObject::Create("Stand" + std::to_string(r));
            stand->transform()->SetParent(rg->transform(), false);
            stand->transform()->SetLocalPosition({0, 0, -3});
            round->playerPos = stand->transform();
            rounds.push_back(round);
            blocks.emplace_back();
            for (int b = 0; b < blocksPerRound[r]; ++b) {
                engine::GameObject* bg =
                    engine::GameObject::Create("Block" + std::to_string(r) + "_" + std::to_string(b));
                bg->transform()->SetParent(rg->transform(), false);
                blocks.back().push_back(bg->AddComponent<game::SandboxBlock>());
            }
        }
        if (initialise) InitBattle();
        return controller;
    }
    void InitBattle() {
        game::GameBattleData record;
        record.level = 3;
        record.mapId = 2;
        controller->InitBattle(&record, 1, nullptr);
        controller->SetBattleListener(listener);
    }
    // Steps until the engine frame number is a multiple of 10 plus `offset`.
    void StepToFrameEnding(int offset) {
        while (engine::Time::frameCount() % 10 != offset) harness->Step();
    }

    std::unique_ptr<engine::test::Harness> harness;
    game::MBattleController* controller = nullptr;
    ListenerDouble* listener = nullptr;
    std::vector<game::BlockRound*> rounds;
    std::vector<std::vector<game::SandboxBlock*>> blocks;
};

}  // namespace battletest
