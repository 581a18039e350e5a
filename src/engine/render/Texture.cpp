/*
 * Holds the CPU side of textures and the loader that turns PNG files into them. Changes to size or
 * content raise a version number, which tells the renderer to upload again, and a texture that
 * owns a GPU handle gives it back through a static hook when destroyed. Texture2D reads either its
 * own pixel array or an external source, never both: setting a source frees the array, and Resize
 * drops the source.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cstring>

#include "engine/core/AtomicFile.h"
#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_STATIC
#include <stb_image.h>

namespace engine {

Texture::~Texture() {
    if (m_GpuHandle != 0 && s_ReleaseHook) s_ReleaseHook(this, m_GpuHandle);
}

Texture2D::Texture2D(int width, int height, TextureFormat format) {
    Resize(width, height, format);
}

void Texture2D::Resize(int width, int height, TextureFormat format) {
    m_Width = std::max(width, 0);
    m_Height = std::max(height, 0);
    m_Format = format;
    m_Source = nullptr;
    // RGBA32 takes four bytes a pixel and Alpha8 one, so 16 x 16 needs 1024 or 256 bytes. The new
    // pixels are zero; nothing of the old image is kept.
    const size_t bpp = format == TextureFormat::RGBA32 ? 4 : 1;
    m_Pixels.assign(size_t(m_Width) * size_t(m_Height) * bpp, 0);
    ++m_Version;
}

std::span<const uint8_t> Texture2D::PixelsForUpload() const {
    if (!m_Source) return m_Pixels;
    const std::span<const uint8_t> pixels = m_Source();
    const size_t bpp = m_Format == TextureFormat::RGBA32 ? 4 : 1;
    // A source of the wrong size yields an empty span, so callers do not read past its end.
    if (pixels.size() != size_t(m_Width) * size_t(m_Height) * bpp) return {};
    return pixels;
}

void Texture2D::SetPixelSource(PixelSource source) {
    m_Source = std::move(source);
    // Swapping with an empty vector gives the memory back, which clear() would not.
    if (m_Source) std::vector<uint8_t>().swap(m_Pixels);
    ++m_Version;
}

void Texture2D::SetPixel(int x, int y, Color c) {
    // Does nothing while a pixel source is set, since the array is then empty. The version is not
    // raised here; call Apply() after a run of SetPixel calls.
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height || m_Pixels.empty()) return;
    const Color32 b = c.ToColor32();
    if (m_Format == TextureFormat::Alpha8) {
        m_Pixels[size_t(y) * size_t(m_Width) + size_t(x)] = b.a;
        return;
    }
    uint8_t* p = &m_Pixels[(size_t(y) * size_t(m_Width) + size_t(x)) * 4];
    p[0] = b.r, p[1] = b.g, p[2] = b.b, p[3] = b.a;
}

Color Texture2D::GetPixel(int x, int y) const {
    // Coordinates outside the image read the nearest edge pixel: x = -1 reads column 0.
    x = std::clamp(x, 0, std::max(m_Width - 1, 0));
    y = std::clamp(y, 0, std::max(m_Height - 1, 0));
    const std::span<const uint8_t> pixels = PixelsForUpload();
    if (pixels.empty()) return Color::clear;
    if (m_Format == TextureFormat::Alpha8) {
        return Color{1, 1, 1, float(pixels[size_t(y) * size_t(m_Width) + size_t(x)]) / 255.0f};
    }
    const uint8_t* p = &pixels[(size_t(y) * size_t(m_Width) + size_t(x)) * 4];
    return Color32{p[0], p[1], p[2], p[3]}.ToColor();
}

void Texture2D::Fill(Color c) {
    for (int y = 0; y < m_Height; ++y)
        for (int x = 0; x < m_Width; ++x) SetPixel(x, y, c);
    ++m_Version;
}

bool Texture2D::LoadImage(const uint8_t* data, size_t size, std::string* error) {
    if (!data || size == 0 || size > size_t(INT32_MAX)) {
        if (error) *error = "empty image data";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds, which matches the RGBA32
    // size set below.
    stbi_uc* img = stbi_load_from_memory(data, int(size), &w, &h, &channels, 4);
    if (!img) {
        if (error) *error = std::string("not a readable PNG image (") + stbi_failure_reason() + ")";
        return false;
    }
    Resize(w, h, TextureFormat::RGBA32);
    // Image rows run top to bottom; ours bottom to top.
    const size_t row = size_t(w) * 4;
    // With h = 4, image row 0 lands in row 3.
    for (int y = 0; y < h; ++y) std::memcpy(&m_Pixels[size_t(h - 1 - y) * row], img + size_t(y) * row, row);
    stbi_image_free(img);
    ++m_Version;
    return true;
}

Texture2D* Texture2D::whiteTexture() {
    static Texture2D* white = [] {
        auto* t = new Texture2D(1, 1);
        t->SetName("White");
        t->Fill(Color::white);
        return t;
    }();
    return white;
}

RenderTexture::RenderTexture(int width, int height) {
    SetSize(width, height);
}

void RenderTexture::SetSize(int width, int height) {
    m_Width = std::max(width, 1);
    m_Height = std::max(height, 1);
    ++m_Version;
}

void RegisterTextureLoaders() {
    auto load = [](const AssetSource& src) -> std::unique_ptr<Asset> {
        std::string err;
        auto bytes = ReadFile(src.filePath, &err);
        if (!bytes) {
            Debug::LogErrorFormat("{}: {}", src.filePath, err);
            return nullptr;
        }
        auto tex = std::make_unique<Texture2D>();
        if (!tex->LoadImage(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), &err)) {
            Debug::LogErrorFormat("{}: {}", src.filePath, err);
            return nullptr;
        }
        return tex;
    };
    Resources::RegisterLoader<Texture2D>({".png"}, load);
    // Registered under the base type too, so a request for a Texture also finds PNG files.
    Resources::RegisterLoader<Texture>({".png"}, load);
}

}  // namespace engine
