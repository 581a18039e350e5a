// Registers the game's component types with the engine (filled in by the game subsystems).
namespace game {
void RegisterGameTypes() {}
}  // namespace game
