#pragma once
// The game's component types, every package's and every game folder's, for scene files and
// AddComponentByName. The build writes the definition from each folder's <Folder>Types.cpp
// (see cmake/TypeRegistration.cmake), so a new folder registers itself by having that file.

namespace game {

void RegisterGameTypes();

}  // namespace game
