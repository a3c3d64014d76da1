// GLSL sources of the forward renderer's programs, without their #version line: GlProgram puts
// the prelude of the context in front (GLSL 3.30 core on desktop GL, GLSL ES 3.00 with precisions on
// GLES 3.0 and WebGL 2), so the one source builds for both; keep to what both languages share. Vertex attributes: 0
// position, 1 normal, 2 uv, 3 smoothed normal (outline hulls); lines use 0 position and 1 colour.
#pragma once

namespace engine::glsl {

inline constexpr const char* kSurfaceVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uNormalMat;
uniform vec4 uUVST;
uniform vec2 uGridCells;
uniform mat4 uShadowViewProj;
uniform float uShadowNormalBias;
out vec3 vNormal;
out vec2 vUV;
out vec3 vWorldPos;
out vec2 vCell;
out vec3 vShadowPos;
void main() {
  vNormal = mat3(uNormalMat) * aNormal;
  vUV = aUV * uUVST.xy + uUVST.zw;
  // Cells across the object's own box (a floor is sized to its grid): 0 at one edge, cells at the other.
  vCell = (aPos.xz + 0.5) * uGridCells;
  vec4 world = uModel * vec4(aPos, 1.0);
  vWorldPos = world.xyz;
  // Where the point lies in the light's map (0..1), pushed out along its normal against acne. The
  // map's view is orthographic, so this interpolates exactly; it covers every receiver.
  vec4 inMap = uShadowViewProj * vec4(world.xyz + normalize(vNormal) * uShadowNormalBias, 1.0);
  vShadowPos = inMap.xyz * 0.5 + 0.5;
  gl_Position = uViewProj * world;
}
)";

// Colour x texture, optionally lit by one directional light plus a hemisphere ambient (ground
// colour facing down, sky colour facing up). Built in variants, since a software rasteriser runs
// both sides of every branch: SHADOWS 0 none, 1 one filtered tap, 2 two filtered taps half a
// step either side of the point on a diagonal that alternates pixel by pixel (over two neighbours
// a 3x3 texel footprint at step 1); GRID 1 shows the cells of the object's box on its upward
// faces as soft lines, every other cell optionally a little darker; TEX 1 multiplies by the main
// texture (a sample every fragment would pay for, textured or not).
inline constexpr const char* kSurfaceFragment = R"(in vec3 vNormal;
in vec2 vUV;
in vec3 vWorldPos;
in vec2 vCell;
in vec3 vShadowPos;
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
#if TEX
uniform sampler2D uMainTex;
#endif
#if GRID
uniform vec4 uGridLineColor;
uniform float uGridLineWidth;
uniform float uGridChecker;
#endif
#if SHADOWS
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowBias;
uniform float uShadowStep;
#endif
out vec4 fragColor;
// 1 where the light reaches, less in the shadows.
float Lit(vec3 n) {
#if SHADOWS
  vec3 p = vec3(vShadowPos.xy, vShadowPos.z - uShadowBias);
#if SHADOWS == 1
  float lit = texture(uShadowMap, p);
#else
  // Two filtered taps across a diagonal that turns a quarter from each pixel to the next (a
  // checker): neighbours sample the four corners of the square between them, so the penumbra reads
  // as four taps' for the fill cost of two.
  float h = 0.5 * uShadowStep;
  float turn = mod(floor(gl_FragCoord.x) + floor(gl_FragCoord.y), 2.0) * 2.0 - 1.0;
  vec3 d = vec3(h, h * turn, 0.0);
  float lit = 0.5 * (texture(uShadowMap, p + d) + texture(uShadowMap, p - d));
#endif
  return mix(1.0, lit, uShadowStrength);
#else
  return 1.0;
#endif
}
vec3 Grid(vec3 rgb, vec3 n) {
#if GRID
  if (n.y < 0.5) return rgb;
  vec2 toEdge = abs(fract(vCell + 0.5) - 0.5);
  vec2 blur = max(fwidth(vCell), vec2(1e-4));
  vec2 line = 1.0 - smoothstep(vec2(uGridLineWidth * 0.5), vec2(uGridLineWidth * 0.5) + blur, toEdge);
  vec2 cell = floor(vCell);
  float odd = mod(cell.x + cell.y, 2.0);
  rgb *= 1.0 - uGridChecker * odd;
  return mix(rgb, uGridLineColor.rgb, max(line.x, line.y) * uGridLineColor.a);
#else
  return rgb;
#endif
}
void main() {
  vec4 albedo = uColor;
#if TEX
  albedo *= texture(uMainTex, vUV);
#endif
  vec3 rgb = albedo.rgb;
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  rgb = Grid(rgb, n);
  if (uLit == 1) {
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    float direct = max(dot(n, -uLightDir), 0.0) * Lit(n);
    rgb = rgb * (ambient + uLightColor * direct);
  }
  fragColor = vec4(rgb, albedo.a);
}
)";

// View-space normals (the OpenGL view: +z towards the viewer) encoded into colour.
inline constexpr const char* kNormalsFragment = R"(in vec3 vNormal;
uniform mat4 uView;
out vec4 fragColor;
void main() {
  vec3 n = normalize(mat3(uView) * normalize(vNormal));
  if (!gl_FrontFacing) n = -n;
  fragColor = vec4(n * 0.5 + 0.5, 1.0);
}
)";

// Lit transparent water whose colour turns to foam where the scene behind it is close (read from
// the normals pass's depth) and more so where the scene's surface faces another way than the water.
// SHADOWS 1: the sun's shadows darken it through one filtered tap (water moves: no need of more).
inline constexpr const char* kWaterEdgeFragment = R"(in vec3 vNormal;
in vec2 vUV;
#if SHADOWS
in vec3 vShadowPos;
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowBias;
#endif
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform mat4 uView;
uniform int uHasScene;
uniform sampler2D uSceneNormals;
uniform sampler2D uSceneDepth;
uniform vec4 uViewportRect;
uniform float uNear;
uniform float uFar;
uniform int uOrtho;
uniform vec4 uFoamColor;
uniform float uFoamMaxDistance;
uniform float uFoamMinDistance;
out vec4 fragColor;
float EyeDepth(float d) {
  if (uOrtho == 1) return mix(uNear, uFar, d);
  float z = d * 2.0 - 1.0;
  return 2.0 * uNear * uFar / (uFar + uNear - z * (uFar - uNear));
}
void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  float direct = max(dot(n, -uLightDir), 0.0);
#if SHADOWS
  direct *= mix(1.0, texture(uShadowMap, vec3(vShadowPos.xy, vShadowPos.z - uShadowBias)), uShadowStrength);
#endif
  vec4 water = vec4(uColor.rgb * (ambient + uLightColor * direct), uColor.a);
  float foam = 0.0;
  if (uHasScene == 1) {
    vec2 uv = (gl_FragCoord.xy - uViewportRect.xy) / uViewportRect.zw;
    float behind = EyeDepth(texture(uSceneDepth, uv).r) - EyeDepth(gl_FragCoord.z);
    vec3 sceneNormal = texture(uSceneNormals, uv).xyz * 2.0 - 1.0;
    vec3 waterNormal = normalize(mat3(uView) * n);
    float facing = clamp(dot(sceneNormal, waterNormal), 0.0, 1.0);
    float reach = mix(uFoamMaxDistance, uFoamMinDistance, facing);
    foam = behind > 0.0 ? 1.0 - smoothstep(0.0, max(reach, 1e-4), behind) : 0.0;
  }
  fragColor = mix(water, vec4(uFoamColor.rgb, 1.0), foam * uFoamColor.a);
}
)";

// Inverted hull: back faces pushed out along the smoothed normal by a width in pixels.
inline constexpr const char* kOutlineVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 3) in vec3 aSmooth;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uNormalMat;
uniform vec2 uViewportSize;
uniform float uWidth;
void main() {
  vec4 clip = uViewProj * (uModel * vec4(aPos, 1.0));
  vec3 worldNormal = normalize(mat3(uNormalMat) * aSmooth);
  vec2 dir = (uViewProj * vec4(worldNormal, 0.0)).xy;
  float len = length(dir);
  dir = len > 1e-6 ? dir / len : vec2(0.0);
  clip.xy += dir * uWidth * 2.0 / uViewportSize * clip.w;
  gl_Position = clip;
}
)";

// The shadow casters seen from the light: depth only.
inline constexpr const char* kDepthVertex = R"(layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (uModel * vec4(aPos, 1.0)); }
)";

inline constexpr const char* kDepthFragment = R"(void main() {}
)";

inline constexpr const char* kFlatFragment = R"(uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// The sky: one triangle over the whole viewport, from the horizon colour at its bottom edge to
// the top colour at its top edge, drawn after the opaque objects where the depth is still clear.
inline constexpr const char* kSkyVertex = R"(void main() {
  vec2 corner = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  gl_Position = vec4(corner, 1.0, 1.0);  // on the far plane: drawn only where nothing else is
}
)";

inline constexpr const char* kSkyFragment = R"(uniform vec4 uViewportRect;
uniform vec4 uSkyTop;
uniform vec4 uSkyHorizon;
out vec4 fragColor;
void main() {
  float t = clamp((gl_FragCoord.y - uViewportRect.y) / uViewportRect.w, 0.0, 1.0);
  fragColor = vec4(mix(uSkyHorizon.rgb, uSkyTop.rgb, t * (2.0 - t)), 1.0);
}
)";

inline constexpr const char* kLineVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

inline constexpr const char* kLineFragment = R"(in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace engine::glsl
