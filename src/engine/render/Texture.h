#pragma once
// Images the renderer samples: Texture2D holds its pixels on the CPU (loaded from PNG, made at
// run time, or a glyph atlas page) and is uploaded when its version moves; a RenderTexture is
// drawn into by a camera and lives on the GPU only.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/resources/Asset.h"

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };
enum class TextureFormat { RGBA32, Alpha8 };

class Texture : public Asset {
public:
    static constexpr const char* StaticTypeName() { return "Texture"; }
    const char* TypeName() const override { return "Texture"; }
    ~Texture() override;

    int width() const { return m_Width; }
    int height() const { return m_Height; }
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;

    uint32_t changeVersion() const { return m_Version; }
    uint32_t gpuHandle() const { return m_GpuHandle; }
    void SetGpuHandle(uint32_t h) const { m_GpuHandle = h; }

    using ReleaseHook = void (*)(const Texture* texture, uint32_t handle);
    static void SetReleaseHook(ReleaseHook hook) { s_ReleaseHook = hook; }

protected:
    int m_Width = 0;
    int m_Height = 0;
    uint32_t m_Version = 1;

private:
    mutable uint32_t m_GpuHandle = 0;
    static inline ReleaseHook s_ReleaseHook = nullptr;
};

class Texture2D : public Texture {
public:
    static constexpr const char* StaticTypeName() { return "Texture2D"; }
    const char* TypeName() const override { return "Texture2D"; }

    Texture2D() = default;
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32);

    TextureFormat format() const { return m_Format; }
    // Rows from the bottom of the image up (texture coordinates: v = 0 is the bottom row).
    const std::vector<uint8_t>& pixels() const { return m_Pixels; }
    std::vector<uint8_t>& MutablePixels() { return m_Pixels; }
    // Call after changing the pixels: the renderer uploads them again.
    void Apply() { ++m_Version; }

    void Resize(int width, int height, TextureFormat format = TextureFormat::RGBA32);
    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;
    void Fill(Color c);

    // Pixels that live elsewhere (a glyph page in its atlas) are read from there when the
    // renderer uploads the texture, which then keeps no copy of its own. Call Apply() when
    // they change.
    using PixelSource = std::function<std::span<const uint8_t>()>;
    void SetPixelSource(PixelSource source);
    // What the renderer uploads: the source's pixels, or the texture's own (none when the
    // source does not hold width x height of the format).
    std::span<const uint8_t> PixelsForUpload() const;

    // PNG (or any format stb_image reads) from memory; false with a message on bad data.
    bool LoadImage(const uint8_t* data, size_t size, std::string* error);

    // 1 x 1 white, for materials without a texture.
    static Texture2D* whiteTexture();

private:
    TextureFormat m_Format = TextureFormat::RGBA32;
    std::vector<uint8_t> m_Pixels;
    PixelSource m_Source;
};

class RenderTexture : public Texture {
public:
    static constexpr const char* StaticTypeName() { return "RenderTexture"; }
    const char* TypeName() const override { return "RenderTexture"; }

    RenderTexture(int width, int height);
    void SetSize(int width, int height);
};

void RegisterTextureLoaders();

}  // namespace engine
