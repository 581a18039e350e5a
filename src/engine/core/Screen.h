#pragma once

namespace engine {

// The drawable size in pixels (also headless, where nothing is drawn).
class Screen {
public:
    static int width() { return s_Width; }
    static int height() { return s_Height; }
    static float dpi() { return s_Dpi; }
    static void SetSize(int width, int height) {
        s_Width = width;
        s_Height = height;
    }
    static void SetDpi(float dpi) { s_Dpi = dpi; }

private:
    static inline int s_Width = 540;
    static inline int s_Height = 960;
    static inline float s_Dpi = 160.0f;
};

}  // namespace engine
