/*
 * Replaces and calls the handlers of a cut; one added during a call first runs on the next Invoke.
 */
#include "packages/slicing/SliceResult.h"

namespace slicing {

void SliceEvent::SetHandler(Handler handler) {
    m_Handlers.clear();
    if (handler) m_Handlers.push_back(std::move(handler));
}

void SliceEvent::Invoke(const SliceResult& result) const {
    const std::vector<Handler> handlers = m_Handlers;
    for (const Handler& h : handlers)
        if (h) h(result);
}

}  // namespace slicing
