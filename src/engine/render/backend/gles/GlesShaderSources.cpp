#include "engine/render/backend/gles/GlesShaderSources.h"

namespace engine::gles {

const char* const kCommonVertexShader = R"(#version 300 es
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
uniform mat4 u_Model;
uniform mat4 u_ViewProj;
uniform mat3 u_NormalMatrix;
uniform vec4 u_MainTexST;
// The draw's colour is applied here rather than per fragment: colours change from one draw to
// the next, and a software rasteriser keeps a copy of the fragment stage's whole state, its
// uniforms and texture table, for every draw that changes them.
uniform vec4 u_Color;
out vec3 v_WorldPos;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;      // the vertex colour
out vec4 v_DrawColor;  // the vertex colour times the draw's
void main() {
    vec4 world = u_Model * vec4(a_Position, 1.0);
    v_WorldPos = world.xyz;
    v_Normal = u_NormalMatrix * a_Normal;
    v_UV = a_UV * u_MainTexST.xy + u_MainTexST.zw;
    v_Color = a_Color;
    v_DrawColor = a_Color * u_Color;
    gl_Position = u_ViewProj * world;
}
)";

// Soft directional light: wrapped diffuse, a sky/ground ambient and a rim towards the camera,
// so that flat-coloured low-poly shapes read well without shadows or textures.
const char* const kLitFragmentShader = R"(#version 300 es
precision highp float;
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_DrawColor;
uniform sampler2D u_MainTex;
uniform vec4 u_Emission;
uniform vec4 u_Params;          // x: rim strength, y: light wrap
uniform vec3 u_LightDir;        // towards the light
uniform vec4 u_LightColor;      // rgb * intensity
uniform vec4 u_AmbientSky;
uniform vec4 u_AmbientGround;
uniform vec3 u_CameraPos;
out vec4 o_Color;
void main() {
    vec4 albedo = v_DrawColor * texture(u_MainTex, v_UV);
    vec3 n = v_Normal;
    float len = length(n);
    vec3 lit;
    if (len < 1e-4) {
        lit = albedo.rgb;
    } else {
        n /= len;
        if (!gl_FrontFacing) n = -n;
        float wrap = u_Params.y;
        float diffuse = clamp((dot(n, u_LightDir) + wrap) / (1.0 + wrap), 0.0, 1.0);
        vec3 ambient = mix(u_AmbientGround.rgb, u_AmbientSky.rgb, n.y * 0.5 + 0.5);
        vec3 v = normalize(u_CameraPos - v_WorldPos);
        float rim = pow(1.0 - clamp(dot(n, v), 0.0, 1.0), 3.0) * u_Params.x;
        lit = albedo.rgb * (ambient + u_LightColor.rgb * diffuse) + rim * u_AmbientSky.rgb;
    }
    o_Color = vec4(lit + u_Emission.rgb, albedo.a);
}
)";

// Unlit, particle, UI and text draws. A round soft particle (u_Params.x = 1) takes no
// texture: the quad's uv gives the distance from its centre. Particle and UI draws carry no
// emission. Text is signed-distance glyphs: 0.5 is the outline; u_Params.x is the outline
// width in distance units (0 = none), u_Emission carries the outline colour.
const char* const kUnlitFragmentShader = R"(#version 300 es
precision mediump float;
in vec2 v_UV;
in vec4 v_Color;
in vec4 v_DrawColor;
uniform sampler2D u_MainTex;
uniform vec4 u_Emission;
uniform vec4 u_Params;
uniform float u_Additive;
uniform float u_Glyphs;  // 1 = text
out vec4 o_Color;
void main() {
    vec4 tex = texture(u_MainTex, v_UV);
    if (u_Glyphs > 0.5) {
        float d = tex.r;
        float w = max(fwidth(d) * 0.75, 1e-3);
        float fill = smoothstep(0.5 - w, 0.5 + w, d);
        vec4 fillColor = v_DrawColor;
        if (u_Params.x > 0.0) {
            float edge = smoothstep(0.5 - u_Params.x - w, 0.5 - u_Params.x + w, d);
            vec4 outline = vec4(u_Emission.rgb, u_Emission.a * v_Color.a);
            vec4 c = mix(outline, fillColor, fill);
            o_Color = vec4(c.rgb, c.a * edge);
        } else {
            o_Color = vec4(fillColor.rgb, fillColor.a * fill);
        }
        return;
    }
    vec4 c = v_DrawColor;
    if (u_Params.x > 0.5) {
        float r = length(v_UV * 2.0 - 1.0);
        c.a *= 1.0 - smoothstep(0.35, 1.0, r);
    } else {
        c *= tex;
    }
    c.rgb += u_Emission.rgb;
    // Additive output is premultiplied light that hides nothing behind it.
    o_Color = u_Additive > 0.5 ? vec4(c.rgb * c.a, 0.0) : c;
}
)";

// A light strip: a white-hot core along the middle of the strip (uv.y = 0.5) fading through
// the glow colour to nothing at the edges. Its light is added to the picture, and it also
// veils a little of what is behind it (u_Params.z), so that the cyan reads over white ground.
const char* const kGlowFragmentShader = R"(#version 300 es
precision mediump float;
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D u_MainTex;
uniform highp vec4 u_Color; // glow (highp: the vertex stage declares it too)
uniform vec4 u_Emission;    // core
uniform vec4 u_Params;      // x: core width (0..1 of the half strip), y: intensity, z: veil
out vec4 o_Color;
void main() {
    float t = abs(v_UV.y * 2.0 - 1.0);
    float core = 1.0 - smoothstep(0.0, max(u_Params.x, 1e-3), t);
    float glow = pow(1.0 - t, 1.6);
    vec4 tex = texture(u_MainTex, v_UV);
    vec3 c = mix(u_Color.rgb * glow, u_Emission.rgb, core) * tex.rgb * v_Color.rgb;
    float a = u_Color.a * v_Color.a * tex.a * u_Params.y;
    o_Color = vec4(c * a, a * glow * u_Params.z);
}
)";

// One triangle over the viewport; the fragment finds its view ray from the inverse
// view-projection and colours by how high the ray points.
const char* const kSkyVertexShader = R"(#version 300 es
out vec2 v_Ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_Ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragmentShader = R"(#version 300 es
precision highp float;
in vec2 v_Ndc;
uniform mat4 u_InvViewProj;
uniform vec4 u_SkyTop;
uniform vec4 u_SkyHorizon;
uniform vec4 u_SkyGround;
uniform float u_Ortho;
out vec4 o_Color;
void main() {
    float h;
    if (u_Ortho > 0.5) {
        // Every ray of an orthographic camera is the same: grade from the bottom of the view.
        h = v_Ndc.y * 0.5 + 0.5;
    } else {
        vec4 nearP = u_InvViewProj * vec4(v_Ndc, -1.0, 1.0);
        vec4 farP = u_InvViewProj * vec4(v_Ndc, 1.0, 1.0);
        h = normalize(farP.xyz / farP.w - nearP.xyz / nearP.w).y;
    }
    vec3 c;
    if (h >= 0.0) {
        c = mix(u_SkyHorizon.rgb, u_SkyTop.rgb, pow(clamp(h, 0.0, 1.0), 0.6));
    } else {
        c = mix(u_SkyHorizon.rgb, u_SkyGround.rgb, clamp(-h * 4.0, 0.0, 1.0));
    }
    o_Color = vec4(c, 1.0);
}
)";

const char* const kFullscreenVertexShader = R"(#version 300 es
out vec2 v_UV;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_UV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Nine taps of a Gaussian in five fetches: the bilinear filter weighs each pair of texels.
const char* const kBlurFragmentShader = R"(#version 300 es
precision mediump float;
in vec2 v_UV;
uniform sampler2D u_MainTex;
uniform vec2 u_Step;   // one texel along the blur's direction, times the spread
out vec4 o_Color;
void main() {
    vec4 c = texture(u_MainTex, v_UV) * 0.2270270;
    c += (texture(u_MainTex, v_UV + u_Step * 1.3846154) + texture(u_MainTex, v_UV - u_Step * 1.3846154)) * 0.3162162;
    c += (texture(u_MainTex, v_UV + u_Step * 3.2307692) + texture(u_MainTex, v_UV - u_Step * 3.2307692)) * 0.0702703;
    o_Color = c;
}
)";

// The blurred glow is light added to the picture, rolling off where it is bright so that
// overlapping blades do not burn out to flat white. Added light alone vanishes over a white
// ground, so the halo also veils the picture a little with its own hue (premultiplied).
const char* const kGlowAddFragmentShader = R"(#version 300 es
precision mediump float;
in vec2 v_UV;
uniform sampler2D u_MainTex;
uniform vec2 u_Glow;   // x: intensity, y: veil
out vec4 o_Color;
void main() {
    vec3 g = texture(u_MainTex, v_UV).rgb * u_Glow.x;
    float m = max(max(g.r, g.g), g.b);
    vec3 hue = g / max(m, 1e-4);
    float veil = clamp(m, 0.0, 1.0) * u_Glow.y;
    o_Color = vec4(g / (1.0 + 0.35 * g) + hue * veil, veil);
}
)";

}  // namespace engine::gles
