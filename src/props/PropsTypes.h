#pragma once
// Level prop component types: walls, cubes, bricks, fields, trees and the loose-piece brake.
namespace game {

void RegisterPropsTypes();

}  // namespace game
