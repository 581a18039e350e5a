/*
 * Encodes RGBA pixels as PNG into a memory buffer, then writes that buffer to a temporary
 * neighbour and renames it into place. Failures come back as false plus an optional message. The
 * capture call does no encoding itself and passes the path on to the installed RenderSystem.
 */
#include "engine/render/Screenshot.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/Debug.h"
#include "engine/render/RenderSystem.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace engine {

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height,
              std::string* error) {
    // Multiplied as size_t so that large sizes do not overflow int. A longer buffer passes, and
    // its surplus is ignored.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
        if (error) *error = "no pixels";
        return false;
    }
    std::string png;
    // The encoder takes a plain function pointer, so the lambda captures nothing and gets the
    // string through ctx.
    auto sink = [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), size_t(size));
    };
    if (!stbi_write_png_to_func(sink, &png, width, height, 4, rgba.data(), width * 4)) {
        if (error) *error = "PNG encoding failed";
        return false;
    }
    // A reader never sees half a picture: write beside it, then rename over.
    const std::string tmp = path + ".tmp";
    {
        // The surrounding block closes the stream before the rename, which Windows refuses for an
        // open file.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            if (error) *error = "cannot create " + tmp;
            return false;
        }
        out.write(png.data(), std::streamsize(png.size()));
        // Flushing here brings out a full disk as an error; the destructor would swallow it.
        if (!out.flush()) {
            if (error) *error = "cannot write " + tmp;
            std::remove(tmp.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        if (error) *error = "cannot replace " + path + ": " + ec.message();
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

void ScreenCapture::CaptureScreenshot(const std::string& path) {
    if (RenderSystem* rs = RenderSystem::Get()) {
        rs->RequestScreenshot(path);
        return;
    }
    Debug::LogWarningFormat("Screenshot {} not written: no renderer is installed", path);
}

}  // namespace engine
