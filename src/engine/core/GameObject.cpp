/*
 * Keeps an object's components, its place in a scene and its active state in step, and sends the
 * lifecycle callbacks that follow from changes. An object is active in the hierarchy when its own
 * flag and its parent's resulting state are both on; the result is cached and pushed down the tree
 * by the refresh methods. Callbacks go out only while the scene is live and no suspension is in
 * force. Destruction sends callbacks over the whole subtree before it frees anything.
 */
#include "engine/core/GameObject.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {
namespace detail {
// While this is not zero, isLiveInternal() answers false for every object, so trees can be
// assembled without callbacks. Being a count, it allows suspensions to nest.
int g_SuspendLifecycle = 0;

// Sends activation to a tree whose active flags are already computed, parents before children. An
// inactive object ends the descent, so nothing below it is woken.
void ActivateTree(GameObject* root) {
    if (!root || !root->activeInHierarchy() || !root->isLiveInternal()) return;
    // Components added during an Awake join the list; index-based on purpose.
    for (size_t i = 0; i < root->components().size(); ++i) {
        root->components()[i]->OnActivateInternal();
        if (!root->activeInHierarchy()) return;  // an Awake deactivated its own object
    }
    Transform* t = root->transform();
    for (size_t i = 0; i < t->children().size(); ++i) ActivateTree(t->children()[i]->gameObject());
}
}  // namespace detail

// The Transform is made here and takes index 0, ahead of any component attached later; the
// destructor's back-to-front removal relies on that to free it last.
GameObject::GameObject(std::string name, Scene* scene) : m_Scene(scene) {
    SetName(std::move(name));
    auto t = std::make_unique<Transform>();
    m_Transform = t.get();
    t->m_GameObject = this;
    m_Components.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components go in reverse order, the Transform last.
    while (!m_Components.empty()) m_Components.pop_back();
}

GameObject* GameObject::Create(std::string name) {
    Scene* scene = SceneManager::Get().GetActiveScene();
    GameObject* go = scene->CreateObjectInternal(std::move(name));
    go->RefreshActiveInternal(true);
    return go;
}

GameObject* GameObject::Find(std::string_view name) {
    for (Scene* s : SceneManager::Get().liveScenes()) {
        // Roots and children are pushed in reverse so that the stack pops them in hierarchy order.
        std::vector<Transform*> stack(s->roots().rbegin(), s->roots().rend());
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            GameObject* go = t->gameObject();
            // Skipping here also skips the children, which are inactive too. An object pending
            // destruction is merely not returned; its children are still searched.
            if (!go->activeInHierarchy()) continue;
            if (go->name() == name && !go->IsDestroyPending()) return go;
            for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
        }
    }
    return nullptr;
}

GameObject* GameObject::parentObject() const {
    Transform* p = m_Transform->parent();
    return p ? p->gameObject() : nullptr;
}

bool GameObject::isLiveInternal() const {
    return m_Scene && m_Scene->isLive() && detail::g_SuspendLifecycle == 0;
}

void GameObject::SetActive(bool active) {
    if (m_ActiveSelf == active) return;
    m_ActiveSelf = active;
    RefreshActiveInternal(true);
}

// Each object is popped before its children are pushed, so the parent flag read here is already
// final. Unlike RefreshActiveInternal, it does not stop where a value is unchanged.
void GameObject::RefreshActiveTreeInternal() {
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        const GameObject* parent = go->parentObject();
        go->m_ActiveInHierarchy = go->m_ActiveSelf && (parent ? parent->m_ActiveInHierarchy : true);
        for (Transform* k : go->m_Transform->children()) stack.push_back(k->gameObject());
    }
}

// Only real transitions send callbacks. If a parent is switched off while its child's own flag was
// already off, the child computes false, finds false cached and stops there.
void GameObject::RefreshActiveInternal(bool sendCallbacks) {
    GameObject* parent = parentObject();
    bool now = m_ActiveSelf && (parent ? parent->m_ActiveInHierarchy : true);
    if (now == m_ActiveInHierarchy) {
        // Children may still differ after a re-parent below a parent in another state.
        return;
    }
    m_ActiveInHierarchy = now;
    bool callbacks = sendCallbacks && isLiveInternal();
    if (callbacks && !now) {
        for (size_t i = 0; i < m_Components.size(); ++i) m_Components[i]->OnDeactivateInternal();
    }
    // Children in order; a callback may change the hierarchy, so walk a copy.
    std::vector<Transform*> kids = m_Transform->children();
    if (callbacks && now) {
        for (size_t i = 0; i < m_Components.size(); ++i) {
            m_Components[i]->OnActivateInternal();
            // A callback that switched this object off has already run a nested refresh, so going
            // on would activate components of an inactive object.
            if (!m_ActiveInHierarchy) return;
        }
    }
    for (Transform* k : kids)
        if (k->parent() == m_Transform) k->gameObject()->RefreshActiveInternal(sendCallbacks);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= ProjectSettings::kLayerCount) {
        Debug::LogErrorFormat(
            "A game object can only be in one layer. The layer needs to be in the range [0...31]: {}", layer);
        return;
    }
    m_Layer = layer;
}

void GameObject::SetTag(std::string tag) {
    if (!ProjectSettings::Get().HasTag(tag)) {
        Debug::LogErrorFormat("Tag: {} is not defined.", tag);
        return;
    }
    m_Tag = std::move(tag);
}

Component* GameObject::AddComponentByName(std::string_view typeName) {
    return ComponentRegistry::Get().Create(typeName, this);
}

// The owner, the list entry and the new stamp are set before the hooks run, so code in them can
// already find the component through its object. Activation comes last and only on a live, active
// object.
Component* GameObject::AttachInternal(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->m_GameObject = this;
    m_Components.push_back(std::move(c));
    m_ComponentsStamp = NextComponentsStamp();
    raw->OnAttachedInternal();
    if (m_ActiveInHierarchy && isLiveInternal()) raw->OnActivateInternal();
    return raw;
}

void GameObject::RemoveComponentInternal(Component* c) {
    for (auto it = m_Components.begin(); it != m_Components.end(); ++it) {
        if (it->get() == c) {
            // Taking ownership out first lets the list and stamp be up to date before the
            // component's destructor runs.
            std::unique_ptr<Component> owned = std::move(*it);
            m_Components.erase(it);
            m_ComponentsStamp = NextComponentsStamp();
            return;  // freed here
        }
    }
}

bool GameObject::SendMessage(std::string_view method) {
    return SendMessage(method, MethodArg{});
}

bool GameObject::SendMessage(std::string_view method, const MethodArg& arg) {
    bool found = false;
    auto& reg = ComponentRegistry::Get();
    for (size_t i = 0; i < m_Components.size(); ++i) {
        Component* c = m_Components[i].get();
        if (const auto* m = reg.FindMethod(c, method)) {
            found = true;
            // The called method may destroy its own component, and the object with it. Once the
            // guard reads empty, the loop ends without touching members again.
            Ref<Component> guard = c;
            GuardedCall([&] { (*m)(c, arg); });
            if (!guard) break;
        }
    }
    return found;
}

// An object without a scene is deleted directly, with no callbacks.
void GameObject::DestroyNow() {
    if (!m_Scene) {
        delete this;
        return;
    }
    // Callbacks first, for the whole subtree, while everything still exists.
    std::vector<GameObject*> order;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        order.push_back(g);
        for (auto it = g->m_Transform->children().rbegin(); it != g->m_Transform->children().rend(); ++it)
            stack.push_back((*it)->gameObject());
    }
    // Read once, so callbacks cannot change the answer halfway through the subtree.
    bool live = isLiveInternal();
    for (GameObject* g : order) {
        if (live && g->m_ActiveInHierarchy)
            for (size_t i = 0; i < g->m_Components.size(); ++i) g->m_Components[i]->OnDeactivateInternal();
        // Cleared so that a later callback calling SetActive(false) on this object finds no
        // transition and does not deactivate it twice.
        g->m_ActiveInHierarchy = false;
    }
    for (GameObject* g : order)
        for (size_t i = 0; i < g->m_Components.size(); ++i) g->m_Components[i]->OnDestroyInternal();

    // Unhook from the hierarchy, then free children before parents.
    if (Transform* p = m_Transform->parent()) {
        p->DetachChildInternal(m_Transform);
    } else {
        m_Scene->RemoveRootInternal(m_Transform);
    }
    // The list holds parents before children, so it is walked backwards. For A with children B and
    // C, and D below B, it holds A, B, D, C and frees C, D, B, A.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* g = *it;
        std::unique_ptr<GameObject> owned = g->m_Scene->ReleaseObjectInternal(g);
        // owned goes out of scope: freed
    }
}

}  // namespace engine
