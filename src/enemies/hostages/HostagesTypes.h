#pragma once
// Hostage component types: the hostage, its locks and groups, the hanging rig, the sleeping guard.
namespace game {

void RegisterHostagesTypes();

}  // namespace game
