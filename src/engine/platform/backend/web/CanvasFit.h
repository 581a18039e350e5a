#pragma once
// The page's canvas follows its box on the page (the portrait column of shell.html): its
// drawing buffer is the box's size times the device pixel ratio.
#ifdef __EMSCRIPTEN__
#include <SDL.h>

namespace engine {

// The box's size in CSS pixels, for the window to be made with.
void CanvasBoxSize(int* width, int* height);
// Resizes the window (and so the canvas) when the box or the pixel ratio changed since the
// last call; true when it did. Cheap enough to call every frame: turns, resizes and zooms
// have no event that arrives reliably on every browser.
bool FitCanvasToBox(SDL_Window* window);

}  // namespace engine
#endif
