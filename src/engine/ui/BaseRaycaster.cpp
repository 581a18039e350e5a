#include "engine/ui/BaseRaycaster.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<Ref<BaseRaycaster>>& Registry() {
    static std::vector<Ref<BaseRaycaster>> raycasters;
    return raycasters;
}
}  // namespace

std::vector<BaseRaycaster*> BaseRaycaster::ActiveRaycasters() {
    auto& reg = Registry();
    std::vector<BaseRaycaster*> out;
    size_t keep = 0;
    for (auto& r : reg) {
        if (!r) continue;
        reg[keep++] = r;
        if (r->isActiveAndEnabled()) out.push_back(r.get());
    }
    reg.resize(keep);
    return out;
}

void BaseRaycaster::OnEnable() {
    auto& reg = Registry();
    if (std::find(reg.begin(), reg.end(), Ref<BaseRaycaster>(this)) == reg.end()) reg.push_back(this);
}

void BaseRaycaster::OnDisable() {
    auto& reg = Registry();
    reg.erase(std::remove(reg.begin(), reg.end(), Ref<BaseRaycaster>(this)), reg.end());
}

}  // namespace engine
