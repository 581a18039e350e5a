#pragma once
// A grid of cubes (numX columns by numZ rows) that hangs on its side columns. With dropCheck,
// every knocked-out cube makes its neighbours check their hold: a cube no longer connected
// through living cubes to the first or last column falls with its whole island. At most one
// cube is examined per frame.
//
// The grid is built when the field starts with no cubes: numX x numZ cubes of edge `size`,
// centred on the field in its x-z plane, named "Cube{x}_{z}", each with a kinematic rigid
// body, a trigger box collider, the field's layer and the material `mat`. A template that
// lists its own `cubes` (with their `index` and `arounds`) is used as it is.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2Int.h"

namespace engine {
class Material;
}

namespace game {

class CubeCtrl;
class MBattleController;

class FieldCtrl : public engine::Behaviour {
    LS_COMPONENT(FieldCtrl, engine::Behaviour)
public:
    // Grid size.
    int numX = 20;
    int numZ = 30;
    // Cube edge length.
    float size = 0.2f;
    // Cube material.
    engine::Ref<engine::Material> mat;
    // Cell x + z * numX; emptied when its cube goes.
    std::vector<engine::Ref<CubeCtrl>> cubes;
    // Whether knocked-out cubes make unsupported cubes fall.
    bool dropCheck = false;

    // The battle controller among the parents, looked up on first use.
    MBattleController* battleController() const;

    engine::Vector2Int Index2Point(int index) const { return {index % numX, index / numX}; }
    int Point2Index(engine::Vector2Int p) const { return p.x + p.y * numX; }

    void VisitFields(engine::FieldVisitor& v) override;
    // Builds the grid when the field has none.
    void Awake() override;
    // Examines at most one pending cube; drops the pending ones once the battle is over.
    void Update() override;

    // Fills `cubes` with a new square grid of numX x numZ cubes (replacing nothing: call it on
    // an empty field).
    void BuildGrid();
    // A cube was knocked out: it leaves the grid and its neighbours are queued for a check.
    void OnCubeDestroy(CubeCtrl* cube);
    // Takes the cube out of the grid and unlinks its neighbours from it.
    void OnRemoveCube(CubeCtrl* cube);
    // Drops the cube when it is no longer connected to a side column.
    void CheckDrop(CubeCtrl* cube);
    // Whether a living neighbour chain leads from the cube to the first or last column.
    bool CheckCubeConnectSide(CubeCtrl* cube, bool log = false);
    // Drops the cube and, at once, every living cube still linked to it.
    void DropCube(CubeCtrl* cube);
    // Cubes waiting for their check.
    size_t pendingChecks() const { return m_ToCheckDrops.size(); }

private:
    bool IsSideColumn(const CubeCtrl* cube) const;

    std::vector<engine::Ref<CubeCtrl>> m_ToCheckDrops;
    mutable engine::Ref<MBattleController> m_BattleContorller;
};

}  // namespace game
