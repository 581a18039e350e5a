#pragma once
// The level list's entries.
#include <optional>
#include <vector>

namespace game {

struct MapListItemData {
    int level = 0;
    // Only the look: an inactive entry shows "?" but still launches its level.
    bool active = true;
    int star = 0;
};

struct MapListPanelData {
    // In display order; an empty slot is skipped with an error line.
    std::vector<std::optional<MapListItemData>> itemDatas;
};

}  // namespace game
