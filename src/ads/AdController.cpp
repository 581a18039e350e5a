/*
 * Stores one callback per event slot, with each access to the array under one mutex.
 */
#include "ads/AdController.h"

namespace game {

void AdController::SetCallback(AdCallback slot, Callback callback) {
    std::lock_guard lock(m_CallbackMutex);
    m_Callbacks[static_cast<size_t>(slot)] = std::move(callback);
}

AdController::Callback AdController::GetCallback(AdCallback slot) const {
    std::lock_guard lock(m_CallbackMutex);
    // Returns a copy, so a caller can run it after the lock is released.
    return m_Callbacks[static_cast<size_t>(slot)];
}

void AdController::Fire(AdCallback slot, const std::string& message) const {
    Callback cb = GetCallback(slot);  // called outside the lock: it may set slots itself
    if (cb) cb(message);
}

void AdController::ClearCallbacks(AdCallback first, AdCallback last) {
    std::lock_guard lock(m_CallbackMutex);
    // Inclusive at both ends, and dependent on the enum's order.
    for (auto i = static_cast<size_t>(first); i <= static_cast<size_t>(last); ++i) m_Callbacks[i] = nullptr;
}

}  // namespace game
