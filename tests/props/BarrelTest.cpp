// The barrel from its template among soldiers: a blade sets it off once; it kills the enemies
// inside its blast zone only, and the blast throws them about as ragdolls.
#include <cmath>
#include <vector>

#include "blade/KnifeLightPlayer.h"
#include "enemies/EnemyFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "props/Barrel.h"
#include "roles/RagdollCtrl.h"

namespace enemies_test {
namespace {

class BarrelTest : public EnemyFixture {
protected:
    game::Barrel* MakeBarrel(Vector3 at) {
        auto* tpl = engine::Resources::Load<GameObject>("Scene/Battle/Props/Barrel");
        EXPECT_NE(tpl, nullptr);
        if (!tpl) return nullptr;
        GameObject* go = engine::Instantiate(tpl, round->transform());
        go->transform()->SetPosition(at);
        return go->GetComponent<game::Barrel>();
    }
    // A small trigger box that moves into the barrel; under a blade when `blade` is set.
    void Touch(game::Barrel* barrel, bool blade) {
        GameObject* root = GameObject::Create(blade ? "Blade" : "Stone");
        if (blade) root->AddComponent<game::KnifeLightPlayer>();
        GameObject* edge = GameObject::Create("Edge");
        edge->transform()->SetParent(root->transform(), false);
        edge->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        edge->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
        root->transform()->SetPosition(barrel->transform()->position() + Vector3{0, 0.6f, 0});
        h.Step(2);
    }
};

TEST_F(BarrelTest, KillsTheEnemiesInItsBlastZoneOnlyAndThrowsThemAbout) {
    struct Case {
        const char* name;
        float offsetX;
        bool dies;
        bool roundAhead = false;
        game::NormalEnemy* enemy = nullptr;
    };
    Case cases[] = {
        {"beside it, left", -1.2f, true},
        {"near the edge, right", 2.0f, true},
        {"just outside", 3.4f, false},
        {"far off", -6.0f, false},
        {"inside, but its round is ahead", 1.0f, false, true},
    };
    const Vector3 at{0, 0, 10};
    game::Barrel* barrel = MakeBarrel(at);
    ASSERT_NE(barrel, nullptr);
    for (Case& c : cases) {
        c.enemy = Soldier(at + Vector3{c.offsetX, 0, 0}, c.roundAhead ? nextRound : nullptr);
        ASSERT_NE(c.enemy, nullptr);
        c.enemy->SetSpeed(0);
    }
    Begin();
    h.Step(2);

    Touch(barrel, false);
    EXPECT_FALSE(barrel->exploded()) << "only a blade sets it off";
    Touch(barrel, true);
    EXPECT_TRUE(barrel->exploded());
    EXPECT_FALSE(barrel->gameObject()->activeSelf());
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "barrel explosion"));
    for (const Case& c : cases) {
        EXPECT_EQ(c.enemy->dead(), c.dies) << c.name;
        EXPECT_EQ(c.enemy->killByBoom(), c.dies) << c.name;
    }

    h.StepSeconds(0.35);
    for (const Case& c : cases) {
        game::RagdollCtrl* ragdoll = c.enemy->ragdollCtrl();
        const bool falling = ragdoll && ragdoll->showingRagdoll();
        EXPECT_EQ(falling, c.dies) << c.name;
        if (!falling) continue;
        // Pushed away from the barrel: the limbs move on the enemy's side of it.
        float sideways = 0;
        for (const auto& rb : ragdoll->rigids()) sideways += rb->velocity().x;
        EXPECT_GT(sideways * c.offsetX, 0) << c.name;
    }
}

}  // namespace
}  // namespace enemies_test
