/*
 * Keeps a stack of displays and moves between them in steps that continue through callbacks. A
 * load passes through Activate, StartLoading, HideAndWillLoad, DidLoad and Uncover, with the
 * cover's show, in-loading and hide phases around them when one is used. The hooks run as old
 * WillHide, new WillLoad, old DidHide, new DidLoad and, after the cover has lifted,
 * OnLoadedViewEnd. Two flags, loadDCEnd and animEnd, join the loading of the view with the cover's
 * phase. As steps may run later, each captures Refs and checks them before going on.
 */
#include "ui/ViewControllerNav.h"

#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "base/GameDebug.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "ui/Guarded.h"

namespace game {

using engine::Ref;

namespace {
constexpr float kStepDelay = 0.01f;

// A continuation handed to a cover phase: runs once, even when the phase both threw and
// reported its end.
std::function<void()> Once(std::function<void()> f) {
    // Copies of a std::function copy its captures, so the flag sits behind a shared pointer;
    // otherwise each copy could run f once.
    auto done = std::make_shared<bool>(false);
    return [done, f = std::move(f)] {
        if (*done) return;
        *done = true;
        f();
    };
}

// Plays a cover phase; a phase that throws ends at once.
template <class Start>
void PlayPhase(Start&& start, std::function<void()> onEnd) {
    auto end = Once(std::move(onEnd));
    if (!GuardedHook([&] { start(end); })) end();
}
}  // namespace

DoActionDelay* ViewControllerNav::doActionDelay() {
    // Found or added on first use, so the object need not carry the component beforehand.
    if (!_mDoActionDelay) {
        _mDoActionDelay = GetComponent<DoActionDelay>();
        if (!_mDoActionDelay) _mDoActionDelay = gameObject()->AddComponent<DoActionDelay>();
    }
    return _mDoActionDelay.get();
}

// An id that was never loaded counts as animated; a known one gives the choice made at its latest
// load.
bool ViewControllerNav::PlayAnimFor(const std::string& viewId) const {
    auto it = m_PlayAnim.find(viewId);
    return it == m_PlayAnim.end() || it->second;
}

bool ViewControllerNav::UsesCover(const ViewController* dc) const {
    return UIChangeAnimation && PlayAnimFor(dc->viewId());
}

// Drops entries whose display has been destroyed, so that back() on a non-empty stack is a live
// display.
void ViewControllerNav::Prune() {
    std::erase_if(m_Stack, [](const Ref<ViewController>& r) { return !r; });
}

// Matches the exact class, not derived ones. A null displayId accepts any id, giving the first
// display of that class.
ViewController* ViewControllerNav::FindDisplayOf(std::type_index type,
                                                 const std::string_view* displayId) const {
    for (const auto& ref : m_Displays) {
        ViewController* dc = ref.get();
        // An object waiting for destruction can still be reached through its Ref, but must not be
        // put back on the stack.
        if (!dc || dc->IsDestroyPending() || std::type_index(typeid(*dc)) != type) continue;
        if (!displayId || dc->viewId() == *displayId) return dc;
    }
    return nullptr;
}

ViewController* ViewControllerNav::GetPeek() const {
    // Searches from the top and skips dead entries, so it also works without a Prune before it.
    for (auto it = m_Stack.rbegin(); it != m_Stack.rend(); ++it)
        if (*it) return it->get();
    return nullptr;
}

// Position counted from the bottom. A null or unknown display also gives 0, so the result is no
// proof of being on the stack.
int ViewControllerNav::GetIndex(const ViewController* dc) const {
    for (size_t i = 0; i < m_Stack.size(); ++i)
        if (m_Stack[i].get() == dc && dc) return static_cast<int>(i);
    return 0;
}

ViewController* ViewControllerNav::LoadDisplayOf(
    std::type_index type, const char* typeName, std::string displayId, bool showAnim,
    const std::function<ViewController*(engine::GameObject*)>& create,
    const std::function<void(ViewController*)>& onInit, bool deletePreUI) {
    Prune();
    // Without an id the type name serves as one, so repeated loads without an id share a single
    // display.
    if (displayId.empty()) displayId = typeName;
    // Remembered beyond this load: Uncover and GoBackToPreDC look it up again, so a display loaded
    // without the cover also leaves without it.
    m_PlayAnim[displayId] = showAnim;
    // Must be read before the stack changes below, or it would give the new display instead of the
    // previous one.
    Ref<ViewController> prePeek = GetPeek();

    const std::string_view id = displayId;
    // Searches every display made so far, not just the stack, so one that was taken off is reused
    // with its id.
    ViewController* dc = FindDisplayOf(type, &id);
    if (!dc) {
        engine::GameObject* go = engine::GameObject::Create(typeName);
        go->transform()->SetParent(transform(), false);
        dc = create(go);
        dc->SetViewId(displayId);
        m_Displays.emplace_back(dc);
        m_Stack.emplace_back(dc);
    } else {
        // Moves a reused display to the top, so it holds one place: A, B with A loaded again
        // becomes B, A.
        std::erase_if(m_Stack, [dc](const Ref<ViewController>& r) { return r.get() == dc; });
        m_Stack.emplace_back(dc);
    }
    dc->deletePreView = deletePreUI;
    // Runs before Activate, so values set by the caller are there when WillLoadView builds the
    // panel. The caller may get dc back before that panel exists.
    if (onInit) GuardedHook([&] { onInit(dc); });
    // Loading the display that is already on top has no previous display to hide: marking it
    // would make it delete itself under its own feet.
    if (prePeek.get() == dc) prePeek.Reset();
    Activate(dc, prePeek);
    return dc;
}

ViewController* ViewControllerNav::LoadDisplayByName(std::string_view typeName, bool showAnim,
                                                     std::function<void(ViewController*)> onInit,
                                                     bool deletePreUI) {
    const engine::ComponentRegistry& registry = engine::ComponentRegistry::Get();
    const engine::ComponentRegistry::TypeEntry* entry = registry.Find(typeName);
    bool isDisplay = false;
    // Climbs the chain of base names until it meets ViewController or a name the registry does not
    // have.
    for (const auto* e = entry; e; e = registry.Find(e->baseName))
        if (e->name == ViewController::StaticTypeName()) {
            isDisplay = true;
            break;
        }
    if (!entry || !entry->factory || !entry->type || !isDisplay) {
        GameDebug::LogError(fmt::format("LoadDisplay: no display named '{}'", typeName));
        return nullptr;
    }
    // The base check above makes the static_cast valid. The empty id makes LoadDisplayOf use the
    // type name.
    return LoadDisplayOf(
        std::type_index(*entry->type), entry->name.c_str(), std::string(), showAnim,
        [entry](engine::GameObject* go) { return static_cast<ViewController*>(entry->factory(go)); }, onInit,
        deletePreUI);
}

void ViewControllerNav::DeleteNow(ViewController* dc) {
    // The mark goes first; left set, Update would later delete the panel built by the new load.
    dc->SetToDelete(false);
    dc->timer = 0;
    GuardedHook([dc] { dc->OnViewDelete(); });
}

void ViewControllerNav::Activate(Ref<ViewController> dc, Ref<ViewController> prePeek) {
    if (!dc) return;
    // Hidden a moment ago and still waiting for its deletion: start from a clean state.
    if (dc->toDelete()) DeleteNow(dc.get());
    Ref<ViewControllerNav> self = this;
    auto next = [self, dc, prePeek] {
        if (self) self->StartLoading(dc, prePeek);
    };
    if (UsesCover(dc.get())) {
        Ref<ViewControllerLoadAnimation> cover = UIChangeAnimation;
        PlayPhase([&](std::function<void()> end) { cover->PlayShowAnimation(dc.get(), std::move(end)); },
                  next);
    } else {
        // The route without a cover also goes through a short delay, so loading does not start
        // inside the caller's LoadDisplay.
        doActionDelay()->DelayDoAction(kStepDelay, next);
    }
}

void ViewControllerNav::StartLoading(Ref<ViewController> dc, Ref<ViewController> prePeek) {
    if (!dc) return;
    // Both flags are set anew for each load. Whichever of the two ends comes last finds the
    // other's flag set and calls DidLoad.
    loadDCEnd = false;
    Ref<ViewControllerNav> self = this;
    if (PlayAnimFor(dc->viewId())) {
        Ref<ViewControllerLoadAnimation> cover = UIChangeAnimation;
        // With no cover there is no phase to wait for, so the flag starts as true.
        animEnd = !cover;
        if (cover) {
            PlayPhase([&](std::function<void()> end) { cover->PlayInLoadingAnimation(std::move(end)); },
                      [self, dc, prePeek] {
                          if (!self) return;
                          self->animEnd = true;
                          // If the phase ends before the view is loaded, nothing happens here, and
                          // the callback in HideAndWillLoad calls DidLoad instead.
                          if (self->loadDCEnd) self->DidLoad(dc, prePeek);
                      });
            // The swap of views waits one step, so the in-loading phase has begun before the
            // possibly slow building of the panel.
            doActionDelay()->DelayDoAction(kStepDelay, [self, dc, prePeek] {
                if (self) self->HideAndWillLoad(dc, prePeek);
            });
            return;
        }
    } else {
        animEnd = true;
    }
    HideAndWillLoad(dc, prePeek);
}

void ViewControllerNav::HideAndWillLoad(Ref<ViewController> dc, Ref<ViewController> prePeek) {
    if (!dc) return;
    // With deletePreView false the old display gets no WillHideView and no mark, and stays
    // underneath.
    if (dc->deletePreView && prePeek) {
        GuardedHook([&] { prePeek->WillHideView(); });
        if (OnDisplayClose) GuardedHook([&] { OnDisplayClose(prePeek.get()); });
        // Checked again because the hooks above may have destroyed it. The mark starts the
        // countdown in ViewController::Update, so the old panel outlives this call by
        // deleteDelayTime.
        if (prePeek) prePeek->SetToDelete(true);
    }
    Ref<ViewControllerNav> self = this;
    // The continuation runs even if the hook throws, so loadDCEnd is set and the cover can't stay
    // up waiting for it.
    dc->WillLoadView([self, dc, prePeek](ViewController*) {
        if (!self) return;
        self->loadDCEnd = true;
        if (self->animEnd) self->DidLoad(dc, prePeek);
    });
}

void ViewControllerNav::DidLoad(Ref<ViewController> dc, Ref<ViewController> prePeek) {
    Ref<ViewControllerNav> self = this;
    auto afterHide = [self, dc] {
        if (!self || !dc) return;
        dc->OnDidLoadView([self, dc] {
            if (self) self->Uncover(dc);
        });
    };
    // The old display must finish hiding before the new one hears DidLoadView; with no old display
    // the second half runs directly.
    if (prePeek)
        prePeek->OnDidHideView(afterHide);
    else
        afterHide();
}

void ViewControllerNav::Uncover(Ref<ViewController> dc) {
    if (!dc) return;
    auto loadedEnd = [dc] {
        if (dc) GuardedHook([&] { dc->OnLoadedViewEnd(); });
    };
    // Asked again here rather than carried along, as the cover may have been released since the
    // load began.
    if (UsesCover(dc.get())) {
        Ref<ViewControllerLoadAnimation> cover = UIChangeAnimation;
        PlayPhase([&](std::function<void()> end) { cover->PlayHideAnimation(std::move(end)); }, loadedEnd);
    } else {
        loadedEnd();
    }
}

void ViewControllerNav::GoBackToPreDC() {
    Prune();
    if (m_Stack.empty()) return;
    Ref<ViewController> dc = m_Stack.back();
    m_Stack.pop_back();
    // One try covers all three calls, so a throw in either of the first two skips the mark but not
    // the rest of the way back.
    try {
        dc->WillHideView();
        if (OnDisplayClose) OnDisplayClose(dc.get());
        dc->SetToDelete(true);
    } catch (...) {
        // The display is then left unmarked; going back goes on.
    }
    // Taken after the pop, so it is the display underneath, or null when dc was the last one.
    Ref<ViewController> nextPeek = GetPeek();
    Ref<ViewControllerNav> self = this;
    dc->OnDidHideView([self, dc, nextPeek] {
        if (!self || !dc) return;
        auto deleteView = [dc] {
            if (dc) GuardedHook([&] { dc->OnViewDelete(); });
        };
        if (self->UsesCover(dc.get())) {
            Ref<ViewControllerLoadAnimation> cover = self->UIChangeAnimation;
            PlayPhase([&](std::function<void()> end) { cover->PlayHideAnimation(std::move(end)); },
                      deleteView);
        } else {
            deleteView();
        }
        // The display below was hidden only if dc was loaded with deletePreView; otherwise it
        // still stands and needs no reload.
        if (dc->deletePreView && nextPeek) {
            // The display below was marked when `dc` was shown; shown again, it must not be
            // deleted by that old mark.
            if (nextPeek->toDelete()) self->DeleteNow(nextPeek.get());
            nextPeek->WillLoadView([self, nextPeek](ViewController*) {
                // No previous display is passed, because dc has already had its DidHideView.
                if (self) self->DidLoad(nextPeek, nullptr);
            });
        }
    });
}

void ViewControllerNav::Remove(ViewController* dc) {
    // Only takes the display off the stack: no hook runs, and m_Displays still holds it, so a
    // later load can bring it back.
    std::erase_if(m_Stack, [dc](const Ref<ViewController>& r) { return !r || r.get() == dc; });
}

void ViewControllerNav::ReleaseAll() {
    // Goes through m_Displays rather than the stack, so displays already taken off are released
    // too. An index and a copied Ref are used because a hook may change the list.
    for (size_t i = 0; i < m_Displays.size(); ++i) {
        Ref<ViewController> dc = m_Displays[i];
        if (!dc) continue;
        GuardedHook([&] { dc->WillHideView(); });
        if (OnDisplayClose && dc) GuardedHook([&] { OnDisplayClose(dc.get()); });
        if (dc) GuardedHook([&] { dc->OnDidHideView(nullptr); });
        // Deletes directly, without the usual mark and delay.
        if (dc) GuardedHook([&] { dc->OnViewDelete(); });
    }
    m_Stack.clear();
    if (ViewControllerLoadAnimation* cover = UIChangeAnimation.get())
        engine::Object::Destroy(cover->gameObject());
    UIChangeAnimation.Reset();
}

void ViewControllerNav::OnDestroy() {
    // Does nothing after ReleaseAll, which has already emptied the Ref.
    if (ViewControllerLoadAnimation* cover = UIChangeAnimation.get())
        engine::Object::Destroy(cover->gameObject());
}

}  // namespace game
