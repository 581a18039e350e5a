/*
 * Makes the UI's component types known to the component registry and ties canvas layout to the
 * engine's late update. InstallUI does both on the engine it is given; from then on UISystem asks
 * the canvases for their layout each time the engine calls it.
 */
#include "engine/ui/UIInstall.h"

#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerInputModule.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

namespace {

// Layout after the behaviours moved things, so rects are final before drawing.
class UISystem final : public EngineSystem {
public:
    void OnLateUpdate() override { Canvas::UpdateCanvases(Canvas::LayoutDemand::OncePerFrame); }
};

}  // namespace

// The registry is reached through a global accessor, while the layout system belongs to the engine
// passed in. A new UI component type needs its own line in this chain.
void InstallUI(Engine& engine) {
    ComponentRegistry::Get()
        .Register<RectTransform>()
        .Register<Canvas>()
        .Register<CanvasScaler>()
        .Register<CanvasGroup>()
        .Register<Graphic>()
        .Register<Image>()
        .Register<RectMask2D>()
        .Register<GraphicRaycaster>()
        .Register<EventSystem>()
        .Register<PointerInputModule>()
        .Register<Button>()
        .Register<Text>()
        .Register<Toggle>()
        .Register<ToggleGroup>()
        .Register<Slider>()
        .Register<ScrollRect>()
        .Register<LayoutElement>()
        .Register<HorizontalLayoutGroup>()
        .Register<VerticalLayoutGroup>()
        .Register<GridLayoutGroup>()
        .Register<ContentSizeFitter>();
    // The lookup keeps a second call on the same engine from adding a second layout system. The
    // engine takes ownership of the new one.
    if (!engine.GetSystem<UISystem>()) engine.AddSystem(std::make_unique<UISystem>(), 500);
}

}  // namespace engine
