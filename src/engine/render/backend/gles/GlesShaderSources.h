#pragma once
// GLSL ES 3.00 sources of the built-in shaders. Attribute locations are fixed so that one
// vertex layout serves every program.
namespace engine::gles {

enum AttributeLocation { kAttrPosition = 0, kAttrNormal = 1, kAttrUV = 2, kAttrColor = 3 };

extern const char* const kCommonVertexShader;  // world position, normal, uv, colour to the fragment stage
extern const char* const kLitFragmentShader;
extern const char* const kUnlitFragmentShader;
extern const char* const kGlowFragmentShader;
extern const char* const kSkyVertexShader;
extern const char* const kSkyFragmentShader;
// The glow pass: a triangle over the viewport with uv 0..1, a separable blur, the light added.
extern const char* const kFullscreenVertexShader;
extern const char* const kBlurFragmentShader;
extern const char* const kGlowAddFragmentShader;

}  // namespace engine::gles
