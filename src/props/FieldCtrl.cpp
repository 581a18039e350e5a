/*
 * Keeps a grid of linked cubes and lets the parts that lose their hold fall. A knocked-out cube
 * reports to OnCubeDestroy, which unlinks it and, with dropCheck on, queues its neighbours. Update
 * takes one queued cube per frame and searches from it through living neighbours for a side
 * column; if none is reached, DropCube brings down everything still linked to it. The cells in
 * cubes and the arounds links describe the same grid, so a cube must leave both together, which is
 * the job of OnRemoveCube.
 */
#include "props/FieldCtrl.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/GameDebug.h"
#include "battle/MBattleController.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/serialize/FieldVisitor.h"
#include "props/CubeCtrl.h"

namespace game {

namespace {
bool Alive(const CubeCtrl* c) {
    return c && !c->dead;
}
}  // namespace

MBattleController* FieldCtrl::battleController() const {
    // Only a successful lookup is kept; without a controller the parents are searched again on
    // each call.
    if (!m_BattleContorller.get()) m_BattleContorller = GetComponentInParent<MBattleController>();
    return m_BattleContorller.get();
}

void FieldCtrl::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("numX", numX);
    v.Field("numZ", numZ);
    v.Field("size", size);
    v.Field("mat", mat);
    v.Field("cubes", cubes);
    v.Field("dropCheck", dropCheck);
}

void FieldCtrl::Awake() {
    if (cubes.empty()) BuildGrid();
}

void FieldCtrl::BuildGrid() {
    if (numX <= 0 || numZ <= 0) return;
    engine::Mesh* mesh = engine::Resources::Load<engine::Mesh>("Meshes/Cube");
    cubes.assign(size_t(numX) * size_t(numZ), {});
    // Centres the grid: 20 columns of size 0.2 start at -0.5 * 19 * 0.2 = -1.9 and end at +1.9.
    const float x0 = -0.5f * float(numX - 1) * size;
    const float z0 = -0.5f * float(numZ - 1) * size;
    for (int z = 0; z < numZ; ++z) {
        for (int x = 0; x < numX; ++x) {
            engine::GameObject* go = engine::GameObject::Create(fmt::format("Cube{}_{}", x, z));
            go->SetLayer(gameObject()->layer());
            go->transform()->SetParent(transform(), false);
            go->transform()->SetLocalPosition({x0 + float(x) * size, 0, z0 + float(z) * size});
            // A hair smaller than its cell, so that the grid reads as cubes.
            go->transform()->SetLocalScale(engine::Vector3::one * (size * 0.94f));
            go->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
            go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(mat.get());
            // Kinematic, so the cube hangs in place until Release or Drop makes it dynamic.
            go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
            go->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
            auto* cube = go->AddComponent<CubeCtrl>();
            // With numX = 20, cell (3, 2) gets index 3 + 2 * 20 = 43.
            cube->index = Point2Index({x, z});
            cubes[size_t(cube->index)] = cube;
        }
    }
    // Links need a second pass because the right and front neighbours do not exist yet while a
    // cube is being made. Edge cubes keep empty slots: cube 0 has only Right and Front.
    for (int z = 0; z < numZ; ++z) {
        for (int x = 0; x < numX; ++x) {
            CubeCtrl* c = cubes[size_t(Point2Index({x, z}))].get();
            c->arounds.assign(4, {});
            if (x > 0) c->arounds[CubeCtrl::Left] = cubes[size_t(Point2Index({x - 1, z}))];
            if (x + 1 < numX) c->arounds[CubeCtrl::Right] = cubes[size_t(Point2Index({x + 1, z}))];
            if (z > 0) c->arounds[CubeCtrl::Back] = cubes[size_t(Point2Index({x, z - 1}))];
            if (z + 1 < numZ) c->arounds[CubeCtrl::Front] = cubes[size_t(Point2Index({x, z + 1}))];
        }
    }
}

void FieldCtrl::OnCubeDestroy(CubeCtrl* cube) {
    if (!cube) return;
    OnRemoveCube(cube);
    // The cube may itself be waiting for a check from an earlier hit; it is already out of the
    // grid, so that check is void.
    std::erase_if(m_ToCheckDrops, [cube](const engine::Ref<CubeCtrl>& c) { return c.get() == cube; });
    if (!dropCheck) return;
    // Still usable after OnRemoveCube, which clears the neighbours' links to the cube but not the
    // cube's own.
    for (const auto& n : cube->arounds) {
        CubeCtrl* around = n.get();
        if (!around) continue;
        const bool listed =
            std::any_of(m_ToCheckDrops.begin(), m_ToCheckDrops.end(),
                        [around](const engine::Ref<CubeCtrl>& c) { return c.get() == around; });
        if (!listed) m_ToCheckDrops.emplace_back(around);
    }
}

void FieldCtrl::OnRemoveCube(CubeCtrl* cube) {
    // The slot is emptied only if it really holds this cube, so a wrong index or a repeated call
    // cannot remove another one.
    if (cube->index >= 0 && size_t(cube->index) < cubes.size() && cubes[size_t(cube->index)].get() == cube)
        cubes[size_t(cube->index)] = {};
    for (const auto& n : cube->arounds)
        if (CubeCtrl* around = n.get())
            for (auto& back : around->arounds)
                if (back.get() == cube) back = {};
}

void FieldCtrl::Update() {
    MBattleController* battle = battleController();
    if (battle && battle->battleFinished()) {
        m_ToCheckDrops.clear();
        return;
    }
    // Entries whose cube no longer exists are skipped without using up the frame; the first one
    // that exists ends the loop.
    while (!m_ToCheckDrops.empty()) {
        CubeCtrl* cube = m_ToCheckDrops.front().get();
        m_ToCheckDrops.erase(m_ToCheckDrops.begin());
        if (!cube) continue;
        CheckDrop(cube);
        return;
    }
}

void FieldCtrl::CheckDrop(CubeCtrl* cube) {
    // A queued cube may have fallen with an earlier island. It has no links left, so the search
    // fails, and DropCube then passes over it because it is dead.
    if (cube && !CheckCubeConnectSide(cube)) DropCube(cube);
}

bool FieldCtrl::IsSideColumn(const CubeCtrl* cube) const {
    // With numX = 20, index 39 is x = 19 and lies in the last column, while index 40 is x = 0 of
    // the next row.
    const int x = Index2Point(cube->index).x;
    return x == 0 || x == numX - 1;
}

bool FieldCtrl::CheckCubeConnectSide(CubeCtrl* start, bool log) {
    if (!start) return false;
    // The marks live on the cubes and remain from the previous search, so they are cleared first.
    for (const auto& c : cubes)
        if (CubeCtrl* cube = c.get()) cube->isChecked = false;
    start->isChecked = true;
    CubeCtrl::checkCount = 0;
    // Depth first in neighbour order, with an explicit stack: a field may be large.
    std::vector<std::pair<CubeCtrl*, int>> stack{{start, 0}};
    while (!stack.empty()) {
        // References into the top entry: next is advanced in place, so a cube resumes at its
        // following neighbour once the branch above it is popped.
        auto& [cube, next] = stack.back();
        if (next >= int(cube->arounds.size())) {
            stack.pop_back();
            continue;
        }
        CubeCtrl* around = cube->arounds[size_t(next++)].get();
        if (!Alive(around)) continue;
        ++CubeCtrl::checkCount;
        if (IsSideColumn(around)) {
            if (log) {
                const engine::Vector2Int p = Index2Point(around->index);
                GameDebug::LogError(fmt::format("point:({}, {}) at side", p.x, p.y));
                GameDebug::LogError(fmt::format("connect side checkCount:{}", CubeCtrl::checkCount));
            }
            return true;
        }
        if (around->isChecked) continue;
        around->isChecked = true;
        // May reallocate the stack and leave cube and next dangling, so neither may be used after
        // this.
        stack.emplace_back(around, 0);
    }
    if (log) GameDebug::LogError(fmt::format("not connect , checkCount:{}", CubeCtrl::checkCount));
    return false;
}

void FieldCtrl::DropCube(CubeCtrl* first) {
    std::vector<CubeCtrl*> island{first};
    while (!island.empty()) {
        CubeCtrl* cube = island.back();
        island.pop_back();
        // A cube can be listed by several neighbours; Drop marks it dead the first time, so later
        // entries are skipped and the loop ends.
        if (!Alive(cube)) continue;
        // The links are read before the removal clears the neighbours' side of them.
        std::vector<CubeCtrl*> next;
        for (const auto& n : cube->arounds)
            if (Alive(n.get())) next.push_back(n.get());
        OnRemoveCube(cube);
        // Destruction is delayed, so the plain pointers in island stay valid throughout the loop.
        cube->Drop();
        island.insert(island.end(), next.begin(), next.end());
    }
}

}  // namespace game
