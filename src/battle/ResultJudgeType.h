#pragma once
// Judging rules declared for level authoring; the result checker does not tell them apart.
namespace game {

enum class ResultJudgeType { SaveWidgets = 0, KillEnemy = 1 };

}  // namespace game
