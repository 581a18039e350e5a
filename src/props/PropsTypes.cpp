// Level prop component types, for scene files and AddComponentByName.
#include "props/PropsTypes.h"

#include "engine/core/ComponentRegistry.h"
#include "packages/slicing/Sliceable.h"
#include "props/Barrel.h"
#include "props/BoxesWall.h"
#include "props/Brick.h"
#include "props/CubeCtrl.h"
#include "props/FieldCtrl.h"
#include "props/Stay.h"
#include "props/Tree.h"
#include "props/Wall.h"

namespace game {

void RegisterPropsTypes() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<Barrel>();
    r.Register<BoxesWall>();
    r.Register<Wall>().Method("CheckDestroy", &Wall::CheckDestroy);
    r.Register<CubeCtrl>();
    r.Register<Brick>();
    r.Register<FieldCtrl>();
    r.Register<Tree>();
    r.Register<Stay>();
    // Pieces of props that ask for it keep still where they fall.
    slicing::Sliceable::stayComponentType = Stay::StaticTypeName();
}

}  // namespace game
