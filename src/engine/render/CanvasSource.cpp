/*
 * Keeps the list of living canvases: construction appends one with a fresh, rising serial, and
 * destruction removes it while the others keep their order.
 */
#include "engine/render/CanvasSource.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<CanvasSource*>& Sources() {
    // Built on first use, so a canvas constructed during static initialisation finds it ready.
    static std::vector<CanvasSource*> sources;
    return sources;
}
uint64_t g_Serial = 0;
}  // namespace

CanvasSource::CanvasSource() : m_Serial(++g_Serial) {
    Sources().push_back(this);
}

CanvasSource::~CanvasSource() {
    auto& v = Sources();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

const std::vector<CanvasSource*>& CanvasSource::AllInternal() {
    return Sources();
}

}  // namespace engine
