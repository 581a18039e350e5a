#pragma once
// The GL ES 3.0 entry points: resolved by epoxy on the desktop, WebGL 2 in a browser.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::gles {

// The current context's GL version times ten (30 for ES 3.0), 0 without one.
inline int ContextGlVersion() {
#ifdef __EMSCRIPTEN__
    // The page asks only for WebGL 2, which is ES 3.0.
    return glGetString(GL_VERSION) ? 30 : 0;
#else
    return epoxy_gl_version();
#endif
}

}  // namespace engine::gles
