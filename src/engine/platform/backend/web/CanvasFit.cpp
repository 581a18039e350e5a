/*
 * Measures the canvas's box in CSS pixels and, on a change, resizes the SDL window first and then
 * corrects the drawing buffer if its size is off.
 */
#ifdef __EMSCRIPTEN__
#include "engine/platform/backend/web/CanvasFit.h"

#include <emscripten/html5.h>

#include <cmath>

namespace engine {

void CanvasBoxSize(int* width, int* height) {
    double w = 0, h = 0;
    emscripten_get_element_css_size("#canvas", &w, &h);
    *width = w >= 1 ? static_cast<int>(std::lround(w)) : 540;
    *height = h >= 1 ? static_cast<int>(std::lround(h)) : 960;
}

bool FitCanvasToBox(SDL_Window* window) {
    int w = 0, h = 0;
    CanvasBoxSize(&w, &h);
    const double ratio = emscripten_get_device_pixel_ratio();
    static int s_W = 0, s_H = 0;
    static double s_Ratio = 0;
    // CanvasBoxSize never gives zero, so the zeros remembered at the start make the first call
    // resize.
    if (w == s_W && h == s_H && ratio == s_Ratio) return false;
    s_W = w;
    s_H = h;
    s_Ratio = ratio;
    // SDL sizes the canvas's buffer at the window's size times the ratio it reads again here.
    SDL_SetWindowSize(window, w, h);
    int bw = 0, bh = 0;
    emscripten_get_canvas_element_size("#canvas", &bw, &bh);
    // A 411 by 731 box at ratio 2.625 wants 1079 by 1919.
    const int want_w = static_cast<int>(std::lround(w * ratio)),
              want_h = static_cast<int>(std::lround(h * ratio));
    if (bw != want_w || bh != want_h) emscripten_set_canvas_element_size("#canvas", want_w, want_h);
    return true;
}

}  // namespace engine
#endif
