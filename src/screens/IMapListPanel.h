#pragma once
// The level list panel's listener.
namespace game {

class MapListItem;

class IMapListPanel {
public:
    virtual ~IMapListPanel() = default;
    virtual void OnSelectItem(MapListItem* item) = 0;
    virtual void OnClickGoBack() = 0;
};

}  // namespace game
