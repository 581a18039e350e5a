// The cube field: the grid it builds, and which cubes fall when others are knocked out.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "PropsFixture.h"
#include "props/CubeCtrl.h"
#include "props/FieldCtrl.h"
#include "props/Wall.h"

namespace props_test {
namespace {

class FieldTest : public PropsFixture {
protected:
    // A wall holding a numX x numZ field, built before the first frame.
    game::FieldCtrl* MakeField(int numX, int numZ, bool dropCheck) {
        wall = Make<game::Wall>("Wall");
        GameObject* go = GameObject::Create("Field");
        go->SetActive(false);  // so that the grid size is set before Awake builds it
        go->transform()->SetParent(wall->transform(), false);
        auto* f = go->AddComponent<game::FieldCtrl>();
        f->numX = numX;
        f->numZ = numZ;
        f->size = 0.5f;
        f->dropCheck = dropCheck;
        go->SetActive(true);
        h.Step();
        return f;
    }
    game::CubeCtrl* At(int x, int z) { return field->cubes[size_t(field->Point2Index({x, z}))].get(); }
    // Whether a cube of the grid fell or was knocked out (its cell is empty then).
    bool Gone(int x, int z) { return At(x, z) == nullptr; }

    game::Wall* wall = nullptr;
    game::FieldCtrl* field = nullptr;
};

TEST_F(FieldTest, TheGridIsBuiltWithNamesIndicesAndNeighbours) {
    field = MakeField(4, 3, false);
    ASSERT_EQ(field->cubes.size(), 12u);
    struct Case {
        int x, z;
        bool left, right, back, front;
    };
    const Case cases[] = {
        {0, 0, false, true, false, true},
        {3, 0, true, false, false, true},
        {1, 1, true, true, true, true},
        {2, 2, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("cell {} {}", c.x, c.z));
        game::CubeCtrl* cube = At(c.x, c.z);
        ASSERT_NE(cube, nullptr);
        EXPECT_EQ(cube->gameObject()->name(), fmt::format("Cube{}_{}", c.x, c.z));
        EXPECT_EQ(cube->index, c.x + c.z * 4);
        EXPECT_EQ(cube->arounds[game::CubeCtrl::Left].get() != nullptr, c.left);
        EXPECT_EQ(cube->arounds[game::CubeCtrl::Right].get() != nullptr, c.right);
        EXPECT_EQ(cube->arounds[game::CubeCtrl::Back].get() != nullptr, c.back);
        EXPECT_EQ(cube->arounds[game::CubeCtrl::Front].get() != nullptr, c.front);
        if (c.right) {
            EXPECT_EQ(cube->arounds[game::CubeCtrl::Right].get(), At(c.x + 1, c.z));
        }
        auto* rigid = cube->GetComponent<engine::Rigidbody>();
        ASSERT_NE(rigid, nullptr);
        EXPECT_TRUE(rigid->isKinematic());
        EXPECT_TRUE(cube->GetComponent<engine::BoxCollider>()->isTrigger());
    }
    // Centred on the field, cells `size` apart.
    EXPECT_NEAR(At(0, 0)->transform()->localPosition().x, -0.75f, 1e-5f);
    EXPECT_NEAR(At(3, 2)->transform()->localPosition().z, 0.5f, 1e-5f);
}

TEST_F(FieldTest, AnIslandCutOffFromBothSidesFallsAndTheRestHolds) {
    field = MakeField(6, 3, true);
    // Knocking out column 2 leaves both halves hanging on a side column.
    for (int z = 0; z < 3; ++z) At(2, z)->Kill();
    h.Step(20);
    for (int x : {0, 1, 3, 4, 5})
        for (int z = 0; z < 3; ++z) EXPECT_FALSE(Gone(x, z)) << x << " " << z;
    // Then column 4: column 3 holds on nothing and falls as one island.
    game::CubeCtrl* loose = At(3, 1);
    for (int z = 0; z < 3; ++z) At(4, z)->Kill();
    h.Step(20);
    for (int z = 0; z < 3; ++z) {
        EXPECT_TRUE(Gone(3, z));
        EXPECT_FALSE(Gone(5, z));
        EXPECT_FALSE(Gone(0, z));
    }
    ASSERT_NE(loose, nullptr);
    EXPECT_TRUE(loose->dead);
    EXPECT_FALSE(loose->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_FALSE(loose->GetComponent<engine::BoxCollider>()->isTrigger());
}

TEST_F(FieldTest, AtMostOneCubeIsExaminedPerFrame) {
    field = MakeField(5, 3, true);
    At(2, 1)->Kill();  // four neighbours to examine
    EXPECT_EQ(field->pendingChecks(), 4u);
    h.Step();
    EXPECT_EQ(field->pendingChecks(), 3u);
    h.Step(3);
    EXPECT_EQ(field->pendingChecks(), 0u);
}

TEST_F(FieldTest, WithoutDropCheckNothingFalls) {
    field = MakeField(4, 2, false);
    for (int z = 0; z < 2; ++z) {
        At(1, z)->Kill();
        At(2, z)->Kill();
    }
    EXPECT_EQ(field->pendingChecks(), 0u);
    h.Step(10);
    EXPECT_FALSE(Gone(0, 0));
    EXPECT_FALSE(Gone(3, 1));
}

TEST_F(FieldTest, TheConnectionSearchFollowsLivingNeighboursOnly) {
    field = MakeField(5, 1, false);
    // A single row: the middle cube reaches a side through either neighbour.
    EXPECT_TRUE(field->CheckCubeConnectSide(At(2, 0)));
    At(1, 0)->Kill();
    EXPECT_TRUE(field->CheckCubeConnectSide(At(2, 0)));
    At(3, 0)->Kill();
    EXPECT_FALSE(field->CheckCubeConnectSide(At(2, 0)));
    // A side cube's own column does not count: with its only neighbour gone it holds on nothing.
    EXPECT_FALSE(field->CheckCubeConnectSide(At(0, 0)));
}

TEST_F(FieldTest, ABigFieldIsSearchedWithoutDeepRecursion) {
    field = MakeField(40, 40, false);
    for (int z = 0; z < 40; ++z) At(0, z)->Kill();
    // Every cube is visited before the last column is found.
    EXPECT_TRUE(field->CheckCubeConnectSide(At(1, 0)));
    for (int z = 0; z < 40; ++z) At(39, z)->Kill();
    EXPECT_FALSE(field->CheckCubeConnectSide(At(1, 0)));
    field->DropCube(At(1, 0));
    EXPECT_TRUE(Gone(20, 20));
}

}  // namespace
}  // namespace props_test
