#pragma once
// The navigation stack: creates displays, stacks them, and runs the show sequence of hooks
// interleaved with the phases of the transition cover (show, in-loading, hide). One show
// transition is in flight at a time: the join flags belong to the stack.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "base/DoActionDelay.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "ui/ViewController.h"
#include "ui/ViewControllerLoadAnimation.h"

namespace game {

class ViewControllerNav : public engine::Behaviour {
    LS_COMPONENT(ViewControllerNav, engine::Behaviour)

    // The transition cover; without one, transitions run without animation.
    engine::Ref<ViewControllerLoadAnimation> UIChangeAnimation;
    // Called with each display hidden because another took its place, was popped or released.
    std::function<void(ViewController*)> OnDisplayClose;

    // Join flags of the show transition in flight.
    bool animEnd = false;
    bool loadDCEnd = false;

    // Shows the display of class T and id `displayId` (the class name when empty), creating it
    // when the stack has none. Answers at once; the transition runs over the next frames.
    template <class T>
    T* LoadDisplay(std::string displayId, bool showAnim, std::function<void(T*)> onInit, bool DeletePreUI) {
        std::function<void(ViewController*)> init;
        if (onInit) init = [onInit = std::move(onInit)](ViewController* dc) { onInit(static_cast<T*>(dc)); };
        return static_cast<T*>(LoadDisplayOf(
            typeid(T), T::StaticTypeName(), std::move(displayId), showAnim,
            [](engine::GameObject* go) -> ViewController* { return go->AddComponent<T>(); }, std::move(init),
            DeletePreUI));
    }
    template <class T>
    T* LoadDisplay() {
        return LoadDisplay<T>(std::string(), true, {}, true);
    }
    template <class T>
    T* LoadDisplay(bool showAnim) {
        return LoadDisplay<T>(std::string(), showAnim, {}, true);
    }
    template <class T>
    T* LoadDisplay(std::function<void(T*)> onInit, bool deletePreUI) {
        return LoadDisplay<T>(std::string(), true, std::move(onInit), deletePreUI);
    }

    // The same for the display class registered as `typeName`, for screens that may not be
    // in this build: null, after an error line, when no such display class is registered.
    ViewController* LoadDisplayByName(std::string_view typeName, bool showAnim,
                                      std::function<void(ViewController*)> onInit, bool deletePreUI);

    // The first created display whose class is exactly T (and whose id matches).
    template <class T>
    T* FindDisplay(std::string_view displayId) const {
        return static_cast<T*>(FindDisplayOf(typeid(T), &displayId));
    }
    template <class T>
    T* FindDisplay() const {
        return static_cast<T*>(FindDisplayOf(typeid(T), nullptr));
    }

    ViewController* GetPeek() const;
    // Position on the stack from 0 at the bottom; 0 when not on it. Panels draw in this order.
    int GetIndex(const ViewController* dc) const;
    void GoBackToPreDC();
    void Remove(ViewController* dc);
    void ReleaseAll();

    // Whether transitions into and out of that display use the cover (true when never loaded).
    bool PlayAnimFor(const std::string& viewId) const;
    DoActionDelay* doActionDelay();

    size_t displayCount() const { return m_Displays.size(); }
    size_t stackCount() const { return m_Stack.size(); }

    void OnDestroy() override;

private:
    ViewController* LoadDisplayOf(std::type_index type, const char* typeName, std::string displayId,
                                  bool showAnim,
                                  const std::function<ViewController*(engine::GameObject*)>& create,
                                  const std::function<void(ViewController*)>& onInit, bool deletePreUI);
    ViewController* FindDisplayOf(std::type_index type, const std::string_view* displayId) const;
    void Prune();
    bool UsesCover(const ViewController* dc) const;

    void Activate(engine::Ref<ViewController> dc, engine::Ref<ViewController> prePeek);
    void StartLoading(engine::Ref<ViewController> dc, engine::Ref<ViewController> prePeek);
    void HideAndWillLoad(engine::Ref<ViewController> dc, engine::Ref<ViewController> prePeek);
    void DidLoad(engine::Ref<ViewController> dc, engine::Ref<ViewController> prePeek);
    void Uncover(engine::Ref<ViewController> dc);
    void DeleteNow(ViewController* dc);

    std::vector<engine::Ref<ViewController>> m_Displays;
    std::vector<engine::Ref<ViewController>> m_Stack;
    std::map<std::string, bool, std::less<>> m_PlayAnim;
    engine::Ref<DoActionDelay> _mDoActionDelay;
};

}  // namespace game
