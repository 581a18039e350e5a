#pragma once
// While a loader or the cloner builds objects, no callbacks run; afterwards the whole tree
// is activated at once, so every Awake of a loaded scene runs before any Start.
namespace engine {
class GameObject;
namespace detail {
extern int g_SuspendLifecycle;
struct SuspendLifecycle {
    SuspendLifecycle() { ++g_SuspendLifecycle; }
    ~SuspendLifecycle() { --g_SuspendLifecycle; }
    SuspendLifecycle(const SuspendLifecycle&) = delete;
    SuspendLifecycle& operator=(const SuspendLifecycle&) = delete;
};
// Sends Awake / OnEnable to everything below `root` that is active and has not had them.
void ActivateTree(GameObject* root);
}  // namespace detail
}  // namespace engine
