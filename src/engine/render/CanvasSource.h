#pragma once
// How UI (or any screen-aligned layer) hands its draws to the renderer: a canvas either draws
// with a camera (after that camera's scene geometry, when the camera's culling mask holds the
// canvas' layer) or over everything in screen pixels. Canvases of a camera, and overlay
// canvases, draw in sorting order, ties in registration order.
#include <vector>

#include "engine/render/RenderDevice.h"

namespace engine {

class Camera;

struct CanvasView {
    const Camera* camera = nullptr;  // null for the screen overlay
    int screenWidth = 0, screenHeight = 0;
};

class CanvasSource {
public:
    CanvasSource();
    virtual ~CanvasSource();
    CanvasSource(const CanvasSource&) = delete;
    CanvasSource& operator=(const CanvasSource&) = delete;

    // Null: drawn over every camera, in screen pixels (origin bottom-left, y up).
    virtual const Camera* canvasCamera() const = 0;
    virtual int canvasSortingOrder() const = 0;
    virtual int canvasLayer() const = 0;
    virtual bool canvasVisible() const = 0;
    // Appends draw calls in back-to-front order; meshes and materials must live until the
    // frame is drawn. Overlay draws are in screen pixels and skip the depth test.
    virtual void EmitCanvasDraws(const CanvasView& view, std::vector<DrawCall>& out) = 0;
    // What drawing does to the canvas besides the draws (the rects it reads are laid out);
    // the render system calls it instead of EmitCanvasDraws where the device takes no draws.
    virtual void LayOutForDrawing() {}

    uint64_t canvasSerialInternal() const { return m_Serial; }
    static const std::vector<CanvasSource*>& AllInternal();

private:
    uint64_t m_Serial;
};

}  // namespace engine
