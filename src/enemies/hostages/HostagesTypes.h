#pragma once
// Hostage component types: the hostage, its locks and groups, the hanging rig.
namespace game {

void RegisterHostagesTypes();

}  // namespace game
