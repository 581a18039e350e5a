#pragma once
// Touch targets and alphas of every image and text under a UI element, set in bulk.
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

void SetRaycastTargets(engine::GameObject* root, bool on);
// Alphas in the order ZUIAnimTools::GetImgTxtAlpha recorded them.
void SetAlphas(engine::GameObject* root, const std::vector<float>& img, const std::vector<float>& txt,
               const std::vector<float>& raw);

}  // namespace game
