/*
 * Draws a world with OpenGL 3.3 into an off-screen colour and depth target, which can then be
 * shown in a window, read back or saved as a PNG. For each camera a shared Frame is built, its
 * lights are uploaded and its shadow map is drawn; then come opaque meshes, decals, blended items,
 * world canvases and flares, and after the cameras the screen canvases. GPU copies of meshes and
 * textures are made on first use, refreshed when their version changes and freed after lying
 * unused. Blending, culling and depth state carry over from pass to pass, so a pass that moves
 * must still set what it relies on.
 */
#include "engine/render/gl/GLRenderer.h"

#include <SDL2/SDL.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasDrawList.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GLProgram.h"
#include "engine/storage/AtomicFile.h"

namespace engine {
namespace {

// Sizes both the uniform arrays in the mesh shader and the arrays BeginMeshPass uploads to them,
// so the two cannot disagree.
constexpr int kMaxDirLights = FrameBuilder::kMaxDirectionalLights;
constexpr int kShadowSize = FrameBuilder::kShadowMapSize;
// Texture units of the mesh program.
constexpr int kUnitMain = 0, kUnitEmission = 1, kUnitShadow = 2, kUnitLightData = 3, kUnitLightIndex = 4,
              kUnitLightCells = 5;
// Evict runs in every 60th frame, so a copy can live somewhat longer: one last used in frame 10
// survives the sweep at 300 (290 frames) and goes at 360 (350 frames).
constexpr int64_t kEvictAfterFrames = 300;  // GPU copies unused this long are freed
constexpr int64_t kFramesPerFence = 4;      // frames drawn between waits for the rasteriser to catch up

// The attribute locations match the vertex layout MeshFor sets up. The normal is passed on without
// normalising: a mesh without normals sends zero, and the fragment shader recognises that by its
// length.
const char* kMeshVS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = uNormalMat * aNormal;
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * w;
}
)";

// Preceded by the version line and the array sizes (MeshFragmentSource), so each size exists once.
// Point and spot lights come from buffers: the light grid cell under the fragment lists the few that
// reach it, 3 texels per light (position and range; colour and spot flag; spot direction and cone cosine).
const char* kMeshFSBody = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTex;
uniform sampler2D uEmissionTex;
uniform int uLit;
uniform float uOpacity;
uniform vec3 uAmbient;
uniform int uDirCount;
uniform vec3 uDirDir[MAX_DIR_LIGHTS];
uniform vec3 uDirColor[MAX_DIR_LIGHTS];
uniform samplerBuffer uLightData;
uniform usamplerBuffer uLightIndex;
uniform usamplerBuffer uLightCells;
uniform vec4 uGrid;
uniform ivec2 uGridSize;
uniform int uShadowOn;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowVP;
uniform vec3 uCamPos;
uniform vec4 uFogColor;
uniform float uFogDensity;
uniform float uAlphaCutoff;
out vec4 fragColor;
void main() {
  vec4 base = texture(uTex, vUv) * uColor * vColor;
  base.a *= uOpacity;
#ifdef ALPHA_TEST
  if (base.a < uAlphaCutoff) discard;
#endif
  vec3 c = base.rgb;
  if (uLit == 1) {
    bool hasNormal = dot(vNormal, vNormal) > 1e-4;
    vec3 n = hasNormal ? normalize(vNormal) : vec3(0.0);
    vec3 light = uAmbient;
    for (int i = 0; i < uDirCount; ++i) {
      vec3 L = -uDirDir[i];
      float ndl = hasNormal ? max(dot(n, L), 0.0) : 1.0;
      if (i == 0 && uShadowOn == 1 && ndl > 0.0) {
        vec4 sp = uShadowVP * vec4(vWorld + n * 0.08, 1.0);
        vec3 s = sp.xyz / sp.w * 0.5 + 0.5;
        if (all(greaterThan(s, vec3(0.0))) && all(lessThan(s, vec3(1.0))))
          ndl *= mix(1.0, texture(uShadowMap, vec3(s.xy, s.z - 0.0008)), uShadowStrength);
      }
      light += uDirColor[i] * ndl;
    }
    ivec2 cell = ivec2(floor((vWorld.xz - uGrid.xy) / uGrid.z));
    if (uGridSize.x > 0 && all(greaterThanEqual(cell, ivec2(0))) && all(lessThan(cell, uGridSize))) {
      uint cellWord = texelFetch(uLightCells, cell.y * uGridSize.x + cell.x).r;
      int first = int(cellWord >> 8u);
      int count = int(cellWord & 255u);
      for (int k = 0; k < count; ++k) {
        int li = int(texelFetch(uLightIndex, first + k).r) * 3;
        vec4 p = texelFetch(uLightData, li);
        vec3 d = p.xyz - vWorld;
        float dist2 = dot(d, d);
        if (dist2 >= p.w * p.w) continue;
        vec4 col = texelFetch(uLightData, li + 1);
        float dist = sqrt(dist2);
        vec3 L = d / max(dist, 1e-4);
        float att = 1.0 - dist / p.w;
        att *= att;
        if (col.w > 0.5) {
          vec4 sd = texelFetch(uLightData, li + 2);
          att *= smoothstep(sd.w, mix(sd.w, 1.0, 0.3), dot(-L, sd.xyz));
        }
        float ndl = hasNormal ? max(dot(n, L), 0.0) : 1.0;
        light += col.rgb * (ndl * att);
      }
    }
    c *= light;
  }
  // Most materials have no emission: skipping the fetch saves a texture read per pixel.
  if (uEmission != vec3(0.0)) c += uEmission * texture(uEmissionTex, vUv).rgb;
  if (uFogDensity > 0.0) {
    float d = length(vWorld - uCamPos) * uFogDensity;
    c = mix(uFogColor.rgb, c, clamp(exp(-d * d), 0.0, 1.0));
  }
  fragColor = vec4(c, base.a);
}
)";

// Depth only, for the shadow map.
const char* kDepthVS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPos, 1.0); }
)";
// No colour is written: the shadow frame buffer has only a depth attachment, and the fragment's
// depth is stored without any shader code.
const char* kDepthFS = R"(#version 330 core
void main() {}
)";

// Positions are in world space when uViewProj is the camera's matrix; DrawFlares passes the
// identity instead and supplies clip-space positions. The locations match FrameBuilder::QuadVertex
// as laid out in InitGL.
const char* kQuadVS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Shared by the quad and the canvas programs. A white tint leaves the texture and vertex colours
// as they are.
const char* kQuadFS = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform vec4 uTint;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor * uTint; }
)";

// Screen-space canvases: positions in pixels, origin bottom-left.
const char* kCanvasVS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos.xy / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Decals: a box drawn over the scene; each pixel's depth gives the surface point, which the box maps to uv.
const char* kDecalVS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPos, 1.0); }
)";

// Two coordinates are needed because a camera may cover only part of its target: suv runs over the
// viewport and gives the clip position, tuv runs over the whole depth texture. With a viewport at
// x 640, 640 wide, in a 1280 wide target, a fragment at x 960 has suv.x 0.5 and tuv.x 0.75. Depth
// 1.0 is background and takes no decal. The box spans -0.5 to 0.5 on each axis, so adding 0.5 to
// local x and y gives the texture coordinate.
const char* kDecalFS = R"(#version 330 core
uniform sampler2D uDepth;
uniform sampler2D uTex;
uniform mat4 uInvViewProj;
uniform mat4 uWorldToBox;
uniform vec4 uViewport;
uniform vec4 uColor;
uniform float uOpacity;
out vec4 fragColor;
void main() {
  vec2 suv = (gl_FragCoord.xy - uViewport.xy) / uViewport.zw;
  vec2 tuv = gl_FragCoord.xy / vec2(textureSize(uDepth, 0));
  float depth = texture(uDepth, tuv).r;
  if (depth >= 1.0) discard;
  vec4 ndc = vec4(suv * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
  vec4 world = uInvViewProj * ndc;
  world /= world.w;
  vec3 local = (uWorldToBox * world).xyz;
  if (any(greaterThan(abs(local), vec3(0.5)))) discard;
  vec4 c = texture(uTex, local.xy + 0.5) * uColor;
  fragColor = vec4(c.rgb, c.a * uOpacity);
}
)";

// Two variants: a shader that may discard loses the rasteriser's early depth test for every draw, so only
// alpha-tested materials use the one that does.
std::string MeshFragmentSource(bool alphaTest) {
  // GLSL wants the version line before anything else, so the defines go between it and the body.
  // The body's uAlphaCutoff test exists only when ALPHA_TEST is defined.
  return "#version 330 core\n#define MAX_DIR_LIGHTS " + std::to_string(kMaxDirLights) + "\n" +
         (alphaTest ? "#define ALPHA_TEST\n" : "") + kMeshFSBody;
}

// Uniforms of each program, in the order of the name lists given to GLProgram::Build.
enum class MeshU {
  // GLProgram uses an enumerator's value as a position in the name list: NormalMat is 2 and
  // kMeshUniforms[2] is "uNormalMat". A new uniform therefore goes at the same place in both.
  Model,
  ViewProj,
  NormalMat,
  Color,
  Emission,
  Tex,
  EmissionTex,
  Lit,
  Opacity,
  Ambient,
  DirCount,
  DirDir,
  DirColor,
  LightData,
  LightIndex,
  LightCells,
  Grid,
  GridSize,
  ShadowOn,
  ShadowStrength,
  ShadowMap,
  ShadowVP,
  CamPos,
  FogColor,
  FogDensity,
  AlphaCutoff
};
constexpr const char* kMeshUniforms[] = {"uModel",      "uViewProj",    "uNormalMat", "uColor",     "uEmission",
                                         "uTex",        "uEmissionTex", "uLit",       "uOpacity",   "uAmbient",
                                         "uDirCount",   "uDirDir",      "uDirColor",  "uLightData", "uLightIndex",
                                         "uLightCells", "uGrid",        "uGridSize",  "uShadowOn",  "uShadowStrength",
                                         "uShadowMap",  "uShadowVP",    "uCamPos",    "uFogColor",  "uFogDensity",
                                         "uAlphaCutoff"};
// Catches a missing or surplus name, but not two names in the wrong order. It counts up to the
// last enumerator, so it has to name the new one when the enum grows at its end.
static_assert(std::size(kMeshUniforms) == static_cast<size_t>(MeshU::AlphaCutoff) + 1);
enum class DepthU { Model, ViewProj };
constexpr const char* kDepthUniforms[] = {"uModel", "uViewProj"};
enum class QuadU { ViewProj, Tex, Tint };
constexpr const char* kQuadUniforms[] = {"uViewProj", "uTex", "uTint"};
static_assert(std::size(kQuadUniforms) == static_cast<size_t>(QuadU::Tint) + 1);
enum class CanvasU { Screen, Tex, Tint };
constexpr const char* kCanvasUniforms[] = {"uScreen", "uTex", "uTint"};
static_assert(std::size(kCanvasUniforms) == static_cast<size_t>(CanvasU::Tint) + 1);
enum class DecalU { Model, ViewProj, Depth, Tex, InvViewProj, WorldToBox, Viewport, Color, Opacity };
constexpr const char* kDecalUniforms[] = {"uModel",      "uViewProj", "uDepth", "uTex",    "uInvViewProj",
                                          "uWorldToBox", "uViewport", "uColor", "uOpacity"};
static_assert(std::size(kDecalUniforms) == static_cast<size_t>(DecalU::Opacity) + 1);

// GL_FALSE means no transposing: GL takes the 16 floats as column-major.
void SetMat4(int location, const Matrix4x4& m) { glUniformMatrix4fv(location, 1, GL_FALSE, m.data()); }
void SetColor(int location, Color c) { glUniform4f(location, c.r, c.g, c.b, c.a); }

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// A frame buffer whose colour and depth are both textures, so that cameras can show a render
// texture and the decal shader can read a copied depth. There is no destructor to free the GL
// names: the owner calls Destroy while the context is current. A copy would hold the same names,
// so only one may be destroyed.
struct Target {
  GLuint fbo = 0, color = 0, depth = 0;
  int w = 0, h = 0;
  void Create(int width, int height) {
    Destroy();
    // A zero or negative size becomes 1, so the textures below always have storage.
    w = std::max(1, width);
    h = std::max(1, height);
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, which these textures do not have; sampled with
    // it, they would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenTextures(1, &depth);
    glBindTexture(GL_TEXTURE_2D, depth);
    // DrawDecals blits depth from one Target to another, which GL allows only between equal depth
    // formats. Creating both through this method keeps them equal.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, w, h, 0, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      Log::Error("GL frame buffer of {}x{} is incomplete", w, h);
  }
  void Destroy() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteTextures(1, &color);
    if (depth) glDeleteTextures(1, &depth);
    // Zeroed names make a second Destroy harmless, and Create relies on that when it runs on a
    // Target that was never filled.
    fbo = color = depth = 0;
  }
};

// The GL side of one Mesh: interleaved vertices, one index buffer for all submeshes, and the
// vertex array that ties them together. MeshFor fills and refreshes it, FreeMesh releases its
// names.
struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  // The Mesh version last looked at, whether or not it could be drawn.
  uint64_t version = 0;
  uint64_t topologyVersion = 0;                     // index lists and vertex count the buffers were laid out for
  std::vector<std::pair<GLsizei, GLsizei>> ranges;  // first index, count per submesh
  // False after the index check failed; MeshFor then answers null until the mesh's version
  // changes.
  bool valid = false;
  // The frameNo of the last MeshFor call, which Evict compares with the current frame.
  int64_t lastUsed = 0;
};

// The GL copy of one Texture2D. The id stays the same when new pixels are uploaded; only the
// contents and the version change.
struct GpuTexture {
  GLuint id = 0;
  uint64_t version = 0;
  int64_t lastUsed = 0;
};

}  // namespace

// Holds the context and the GL objects made in it. One of two context pairs is in use: window and
// sdlContext, or eglDisplay and eglContext. Whichever is set decides how MakeCurrent and the
// destructor act.
struct GLRenderer::Impl {
  Options opt;
  // Set by the attempt that succeeded: "window", "sdl-offscreen" or "egl-surfaceless". Present and
  // hasWindow test for "window", so the spelling matters.
  std::string kind;
  SDL_Window* window = nullptr;
  SDL_GLContext sdlContext = nullptr;
  bool sdlStarted = false;
  EGLDisplay eglDisplay = EGL_NO_DISPLAY;
  EGLContext eglContext = EGL_NO_CONTEXT;

  // The picture is drawn here rather than into the window's own buffer, so rendering and read-back
  // work the same with and without a window.
  Target main;
  Target depthCopy;
  std::unordered_map<uint64_t, Target> renderTextures;  // by RenderTexture instance id
  std::unordered_map<uint64_t, GpuMesh> meshes;         // by Mesh instance id
  std::unordered_map<uint64_t, GpuTexture> textures;    // by Texture2D instance id
  GLProgram meshProg, meshCutProg, quadProg, canvasProg, decalProg, depthProg;
  // Set by BeginMeshPass together with glUseProgram. DrawMeshItem writes its uniforms through this
  // pointer, so it must name the program that is bound.
  GLProgram* mp = &meshProg;  // the mesh program in use
  // Light buffers, refilled each camera: light data, per-cell indices, grid cells (buffer, texture).
  GLuint lightBuf[3] = {}, lightTex[3] = {};
  GLuint shadowFbo = 0, shadowTex = 0;
  // Kept between cameras so its memory is reused; UploadLights clears and refills it.
  std::vector<float> lightData;
  GLuint quadVao = 0, quadVbo = 0;
  GLuint cubeVao = 0, cubeVbo = 0;
  GLuint whiteTex = 0, spotTex = 0;
  int64_t frameNo = 0;
  GLsync groupDone = nullptr;  // fence after the last group of kFramesPerFence frames
  // Refilled by DrawCamera for each camera. DrawMeshItem reads the shadow state from here and not
  // from a parameter, so a camera's draws must be finished before the next Build.
  FrameBuilder::Frame frame;
  std::vector<FrameBuilder::QuadVertex> canvasVerts;

  // Tears down in reverse order of creation: GL objects while their context still exists, then the
  // context, the window and the video subsystem.
  ~Impl() {
    // Without a context there are no GL objects, and GL must not be called.
    if (sdlContext || eglContext != EGL_NO_CONTEXT) ReleaseGL();
    if (sdlContext) SDL_GL_DeleteContext(sdlContext);
    if (window) SDL_DestroyWindow(window);
    if (sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (eglContext != EGL_NO_CONTEXT) {
      // EGL puts off destroying a context that is still current, so it is unbound first.
      eglMakeCurrent(eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      eglDestroyContext(eglDisplay, eglContext);
    }
    // Separate from the context test, since TryEgl can fail after it has obtained a display.
    if (eglDisplay != EGL_NO_DISPLAY) eglTerminate(eglDisplay);
  }

  // GL calls go to whatever context is current on the thread, so the public methods that use GL
  // call this first. With no context it does nothing.
  void MakeCurrent() {
    if (sdlContext) SDL_GL_MakeCurrent(window, sdlContext);
    else if (eglContext != EGL_NO_CONTEXT)
      eglMakeCurrent(eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, eglContext);
  }

  // Also runs when InitGL stopped early. The names that were never made are still 0, and GL's
  // delete calls ignore 0.
  void ReleaseGL() {
    MakeCurrent();
    if (groupDone) glDeleteSync(groupDone);
    groupDone = nullptr;
    main.Destroy();
    depthCopy.Destroy();
    for (auto& [id, t] : renderTextures) t.Destroy();
    for (auto& [id, m] : meshes) FreeMesh(m);
    for (auto& [id, t] : textures) glDeleteTextures(1, &t.id);
    // GLProgram's destructor does not delete the program, so it has to happen here, with the
    // context current.
    for (GLProgram* p : {&meshProg, &meshCutProg, &quadProg, &canvasProg, &decalProg, &depthProg}) p->Release();
    glDeleteBuffers(3, lightBuf);
    glDeleteTextures(3, lightTex);
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    if (shadowTex) glDeleteTextures(1, &shadowTex);
    glDeleteVertexArrays(1, &quadVao);
    glDeleteBuffers(1, &quadVbo);
    glDeleteVertexArrays(1, &cubeVao);
    glDeleteBuffers(1, &cubeVbo);
    glDeleteTextures(1, &whiteTex);
    glDeleteTextures(1, &spotTex);
  }

  // Makes a window and a 3.3 core context, visible or hidden. On failure everything started here
  // is undone, so that Create can go on to its next attempt.
  bool TrySdl(bool offscreenDriver) {
    // The driver is chosen while the video subsystem starts, so the hint comes first. A driver
    // named in the environment takes precedence.
    if (offscreenDriver && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      Log::Debug("SDL video did not start: {}", SDL_GetError());
      return false;
    }
    sdlStarted = true;
    // These attributes apply to windows and contexts created afterwards, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const Uint32 flags =
        SDL_WINDOW_OPENGL | (offscreenDriver ? SDL_WINDOW_HIDDEN : (SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE));
    window = SDL_CreateWindow(opt.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opt.width, opt.height,
                              flags);
    // sdlContext stays null when the window could not be made, so the one test below covers both
    // failures.
    if (window) sdlContext = SDL_GL_CreateContext(window);
    if (!sdlContext) {
      Log::Debug("SDL GL context not made: {}", SDL_GetError());
      if (window) SDL_DestroyWindow(window);
      window = nullptr;
      // Shutting the subsystem down lets the following attempt start it again with another driver.
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      sdlStarted = false;
      return false;
    }
    // Acts on the current context, which SDL_GL_CreateContext has just made current. Only a
    // visible window waits for the display.
    if (!offscreenDriver) SDL_GL_SetSwapInterval(opt.vsync ? 1 : 0);
    kind = offscreenDriver ? "sdl-offscreen" : "window";
    return true;
  }

  // Last resort: a context with no window system at all, through Mesa's surfaceless platform. On
  // failure the display or context obtained so far stays in its member, and the destructor cleans
  // it up.
  bool TryEgl() {
    // Asking with EGL_NO_DISPLAY queries the client extensions, which are known before any display
    // exists.
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) return false;
    eglDisplay = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (eglDisplay == EGL_NO_DISPLAY || !eglInitialize(eglDisplay, &major, &minor)) return false;
    // Must precede eglCreateContext, because EGL's default API is OpenGL ES.
    eglBindAPI(EGL_OPENGL_API);
    const EGLint attrs[] = {
        EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    // No config is chosen because there is no EGL surface to match: drawing goes to frame buffer
    // objects.
    eglContext = eglCreateContext(eglDisplay, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attrs);
    if (eglContext == EGL_NO_CONTEXT) return false;
    if (!eglMakeCurrent(eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, eglContext)) return false;
    kind = "egl-surfaceless";
    return true;
  }

  // False (logged with the driver's info log) when a shader program cannot be built.
  bool InitGL() {
    // Stops at the first program that fails. Those already built are freed when Create drops the
    // Impl.
    if (!meshProg.Build("mesh", kMeshVS, MeshFragmentSource(false), kMeshUniforms) ||
        !meshCutProg.Build("mesh cut-out", kMeshVS, MeshFragmentSource(true), kMeshUniforms) ||
        !quadProg.Build("quad", kQuadVS, kQuadFS, kQuadUniforms) ||
        !canvasProg.Build("canvas", kCanvasVS, kQuadFS, kCanvasUniforms) ||
        !decalProg.Build("decal", kDecalVS, kDecalFS, kDecalUniforms) ||
        !depthProg.Build("depth", kDepthVS, kDepthFS, kDepthUniforms))
      return false;
    // Samplers read fixed texture units, so they are set once.
    for (GLProgram* p : {&meshProg, &meshCutProg}) {
      // Uniform values belong to a program and glUniform writes to the one in use, so both mesh
      // variants have to be bound and set in turn.
      glUseProgram(p->id());
      glUniform1i((*p)[MeshU::Tex], kUnitMain);
      glUniform1i((*p)[MeshU::EmissionTex], kUnitEmission);
      glUniform1i((*p)[MeshU::ShadowMap], kUnitShadow);
      glUniform1i((*p)[MeshU::LightData], kUnitLightData);
      glUniform1i((*p)[MeshU::LightIndex], kUnitLightIndex);
      glUniform1i((*p)[MeshU::LightCells], kUnitLightCells);
    }
    glUseProgram(quadProg.id());
    glUniform1i(quadProg[QuadU::Tex], 0);
    glUseProgram(canvasProg.id());
    glUniform1i(canvasProg[CanvasU::Tex], 0);
    glUseProgram(decalProg.id());
    glUniform1i(decalProg[DecalU::Tex], 0);
    // Unit 1, where DrawDecals binds the copied depth; the decal's own texture is on unit 0.
    glUniform1i(decalProg[DecalU::Depth], 1);
    glUseProgram(0);
    glGenVertexArrays(1, &quadVao);
    glGenBuffers(1, &quadVbo);
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    const GLsizei stride = sizeof(FrameBuilder::QuadVertex);
    glEnableVertexAttribArray(0);
    // The vertex array remembers quadVbo by name. Later glBufferData calls replace the buffer's
    // storage but not its name, so this layout holds for quads, flares and canvases without being
    // set again.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(FrameBuilder::QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(FrameBuilder::QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(FrameBuilder::QuadVertex, color)));
    // Unit cube for decal boxes, drawn as 12 triangles.
    const float c[] = {-.5f, -.5f, -.5f, .5f, -.5f, -.5f, .5f, .5f, -.5f, -.5f, .5f, -.5f,
                       -.5f, -.5f, .5f,  .5f, -.5f, .5f,  .5f, .5f, .5f,  -.5f, .5f, .5f};
    // Each group of six indices is one face made of two triangles: 0,1,2 and 0,2,3 form the face
    // at z = -0.5. Written out corner by corner, the six faces give the 36 vertices that
    // DrawDecals asks for.
    const int idx[] = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                       3, 2, 6, 3, 6, 7, 0, 3, 7, 0, 7, 4, 1, 5, 6, 1, 6, 2};
    std::vector<float> tri;
    for (int i : idx) tri.insert(tri.end(), {c[i * 3], c[i * 3 + 1], c[i * 3 + 2]});
    glGenVertexArrays(1, &cubeVao);
    glGenBuffers(1, &cubeVbo);
    glBindVertexArray(cubeVao);
    glBindBuffer(GL_ARRAY_BUFFER, cubeVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(tri.size() * sizeof(float)), tri.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    glBindVertexArray(0);

    // Stands in wherever a texture is absent: sampling gives 1 in each channel, so the shader's
    // multiplication leaves the colour unchanged.
    const uint8_t white[4] = {255, 255, 255, 255};
    whiteTex = MakeTexture(1, 1, white, GL_NEAREST);
    // Soft round spot for particles and flares without a texture of their own.
    constexpr int kSpot = 32;
    std::vector<uint8_t> spot(kSpot * kSpot * 4, 255);
    for (int y = 0; y < kSpot; ++y)
      for (int x = 0; x < kSpot; ++x) {
        // Maps the pixel's centre to the range -1 to 1: column 0 gives 0.5 / 32 * 2 - 1 = -0.969
        // and column 16 gives 0.031. The half pixel keeps the spot symmetrical.
        const float dx = (static_cast<float>(x) + 0.5f) / kSpot * 2 - 1,
                    dy = (static_cast<float>(y) + 0.5f) / kSpot * 2 - 1;
        // Fades from the middle to nothing at radius 1, and the square below softens the edge. At
        // pixel (16, 16) the distance is 0.044, so a is 0.956 and the stored alpha 232; in the
        // corners the distance exceeds 1 and the clamp gives 0. Red, green and blue stay 255, so
        // tint and vertex colour decide the hue.
        const float a = Mathf::Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
        spot[static_cast<size_t>((y * kSpot + x) * 4 + 3)] = static_cast<uint8_t>(a * a * 255.0f);
      }
    spotTex = MakeTexture(kSpot, kSpot, spot.data(), GL_LINEAR);
    glGenBuffers(3, lightBuf);
    glGenTextures(3, lightTex);
    // In the order of lightBuf: light data read as four floats per texel, then grid indices and
    // grid cells as one unsigned integer each. They must agree with the samplerBuffer and
    // usamplerBuffer declarations in the mesh shader.
    const GLenum formats[3] = {GL_RGBA32F, GL_R32UI, GL_R32UI};
    for (int i = 0; i < 3; ++i) {
      glBindBuffer(GL_TEXTURE_BUFFER, lightBuf[i]);
      glBufferData(GL_TEXTURE_BUFFER, 16, nullptr, GL_STREAM_DRAW);
      glBindTexture(GL_TEXTURE_BUFFER, lightTex[i]);
      // Ties the texture to the buffer object rather than to its present storage, so UploadLights
      // can reallocate the buffer without repeating this call.
      glTexBuffer(GL_TEXTURE_BUFFER, formats[i], lightBuf[i]);
    }
    glBindBuffer(GL_TEXTURE_BUFFER, 0);
    glBindTexture(GL_TEXTURE_BUFFER, 0);
    // Shadow map compared in the sampler; linear filtering gives 2x2 soft edges.
    glGenTextures(1, &shadowTex);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The shader reads this map through a sampler2DShadow, which needs comparison switched on.
    // With GL_LEQUAL the result is 1, lit, where the fragment's depth is no greater than the
    // stored one.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    // There is no colour attachment. In GL 3.3 the frame buffer would be incomplete if drawing or
    // reading still named one.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("GL shadow map is incomplete");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    main.Create(opt.width, opt.height);
    return true;
  }

  // The caller owns the returned texture. It stays bound on the active unit.
  static GLuint MakeTexture(int w, int h, const uint8_t* px, GLint filter) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
  }

  // Clears the names afterwards, so an entry freed twice does no harm.
  static void FreeMesh(GpuMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ebo) glDeleteBuffers(1, &m.ebo);
    m.vao = m.vbo = m.ebo = 0;
  }

  // The texture object to sample for `t`; white for none or an empty texture.
  GLuint TextureFor(const Texture* t) {
    if (!t) return whiteTex;
    if (t->isRenderTexture()) {
      // Looked up with find so that asking does not add an entry: Render is what creates these
      // targets. A render texture no camera has drawn into yet shows white.
      auto it = renderTextures.find(t->instanceId());
      return it != renderTextures.end() ? it->second.color : whiteTex;
    }
    const auto* t2 = static_cast<const Texture2D*>(t);
    // glTexImage2D reads width * height * 4 bytes whatever the vector holds, so a 4x4 texture with
    // fewer than 64 bytes must not get that far.
    if (t2->width() <= 0 || t2->height() <= 0 ||
        t2->pixels().size() < static_cast<size_t>(t2->width()) * static_cast<size_t>(t2->height()) * 4)
      return whiteTex;
    GpuTexture& g = textures[t->instanceId()];
    g.lastUsed = frameNo;
    // The usual path: nothing is uploaded while the version is unchanged. Filter and wrap mode are
    // also applied only together with an upload.
    if (g.id && g.version == t->version()) return g.id;
    if (!g.id) glGenTextures(1, &g.id);
    // Binds on whichever texture unit is active. Callers therefore select their unit before they
    // ask for a texture and bind the returned id afterwards.
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t2->width(), t2->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 t2->pixels().data());
    const bool mips = t->filterMode == Texture::FilterMode::Trilinear;
    if (mips) glGenerateMipmap(GL_TEXTURE_2D);
    const GLint mag = t->filterMode == Texture::FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    // Only the minifying filter can use mipmaps. Trilinear textures get the mipmapped filter, the
    // others use the same filter in both directions.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mips ? GL_LINEAR_MIPMAP_LINEAR : mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    // Any mode other than Repeat is drawn clamped.
    const GLint wrap = t->wrapMode == Texture::WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    g.version = t->version();
    return g.id;
  }

  // Returns the up-to-date GPU copy, or null when the mesh cannot be drawn. There are three ways
  // through: an unchanged version returns at once, changed vertex streams rewrite the vertex
  // buffer, and anything else rebuilds both buffers. The pointer stays good for the drawing of a
  // frame, because inserting into an unordered_map does not move its elements and Evict runs after
  // the draws.
  GpuMesh* MeshFor(const Mesh& mesh) {
    GpuMesh& g = meshes[mesh.instanceId()];
    g.lastUsed = frameNo;
    if (g.vao && g.version == mesh.version()) return g.valid ? &g : nullptr;
    // Only the vertex streams changed (a deformed body): rewrite the vertex buffer in place.
    const bool streamsOnly = g.vao && g.valid && g.topologyVersion == mesh.topologyVersion();
    // Stored before the index check, so a mesh with bad indices is checked and logged once for
    // each version and not in every frame.
    g.version = mesh.version();
    g.topologyVersion = mesh.topologyVersion();
    // The check can be skipped for changed streams: the indices and vertex count are those that
    // passed it before.
    if (!streamsOnly && !mesh.IndicesValid()) {
      Log::Error("Mesh '{}' has triangle indices outside its {} vertices; it is not drawn", mesh.name(),
                 mesh.vertexCount());
      g.valid = false;
      // Nothing will be drawn from it, but the early return above takes a non-zero vao as the sign
      // that this version has been handled.
      if (!g.vao) glGenVertexArrays(1, &g.vao);
      return nullptr;
    }
    const size_t n = mesh.vertices().size();
    // A stream counts only if it has one entry per vertex; otherwise defaults are used. The
    // default normal is zero, which the shader takes as "no normal" and lights without regard to
    // angle. The default colour is white.
    const bool hasN = mesh.normals().size() == n, hasUv = mesh.uv().size() == n, hasC = mesh.colors().size() == n;
    std::vector<float> data;
    // 12 floats per vertex: position 3, normal 3, uv 2, colour 4.
    data.reserve(n * 12);
    for (size_t i = 0; i < n; ++i) {
      const Vector3 p = mesh.vertices()[i];
      const Vector3 nr = hasN ? mesh.normals()[i] : Vector3{};
      const Vector2 uv = hasUv ? mesh.uv()[i] : Vector2{};
      const Color c = hasC ? mesh.colors()[i] : Color::white();
      data.insert(data.end(), {p.x, p.y, p.z, nr.x, nr.y, nr.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
    }
    if (streamsOnly) {
      glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
      // Needs the buffer to be as large as the data. An equal topologyVersion stands for an equal
      // vertex count, and the layout is always 12 floats, so the size matches the earlier
      // glBufferData.
      glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data());
      return &g;
    }
    std::vector<GLuint> idx;
    g.ranges.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
      const auto& t = mesh.GetTriangles(s);
      // Recorded before the indices are appended, so idx.size() is where this submesh starts.
      // Submeshes of 36 and 12 indices give (0, 36) and (36, 12).
      g.ranges.emplace_back(static_cast<GLsizei>(idx.size()), static_cast<GLsizei>(t.size()));
      for (int i : t) idx.push_back(static_cast<GLuint>(i));
    }
    if (!g.vao) {
      glGenVertexArrays(1, &g.vao);
    }
    // Each name is tested on its own, since an entry that failed the index check has a vertex
    // array but no buffers.
    if (!g.vbo) glGenBuffers(1, &g.vbo);
    if (!g.ebo) glGenBuffers(1, &g.ebo);
    glBindVertexArray(g.vao);
    const GLenum usage = mesh.isDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), usage);
    // This binding is stored in the vertex array, so g.vao has to be bound at this point.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(GLuint)), idx.data(), usage);
    const GLsizei stride = 12 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    // Offsets are in bytes within the 48-byte vertex: normal at 12, uv at 24, colour at 32.
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    // Unbound so that a later element buffer binding cannot change this mesh's vertex array.
    glBindVertexArray(0);
    g.valid = true;
    return &g;
  }

  // Goes by last use alone and does not ask whether the Mesh or Texture2D still exists: one that
  // is gone is simply no longer requested. Anything evicted too early is rebuilt at its next use,
  // at the cost of an upload. Render textures are left alone, since their pixels could not be
  // restored that way.
  void Evict() {
    for (auto it = meshes.begin(); it != meshes.end();) {
      if (frameNo - it->second.lastUsed > kEvictAfterFrames) {
        FreeMesh(it->second);
        // erase invalidates the iterator and returns the following one, so the loop advances in
        // only one of the two branches.
        it = meshes.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = textures.begin(); it != textures.end();) {
      if (frameNo - it->second.lastUsed > kEvictAfterFrames) {
        glDeleteTextures(1, &it->second.id);
        it = textures.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Draws one submesh with the program in mp. BeginMeshPass must have run for that program first,
  // because only the values that differ per item are set here. Blending, culling and depth state
  // are left to the caller.
  void DrawMeshItem(const FrameBuilder::MeshItem& item) {
    GpuMesh* g = MeshFor(*item.mesh);
    // Items whose mesh cannot be drawn, or whose submesh lies past the last range, are left out
    // without a message.
    if (!g || item.submesh >= static_cast<int>(g->ranges.size())) return;
    const auto [first, count] = g->ranges[static_cast<size_t>(item.submesh)];
    if (count == 0) return;
    const Material& m = *item.material;
    SetMat4((*mp)[MeshU::Model], item.model);
    const Matrix4x4 inv = item.model.inverse();
    // Normal matrix: inverse transpose of the upper 3x3 (column-major).
    float nm[9];
    // Writing row c, column r of the inverse into column c transposes it on the way. For a model
    // stretched by 2 along x, the normal's x is scaled by 0.5, which keeps normals perpendicular
    // to the stretched surface.
    for (int c = 0; c < 3; ++c)
      for (int r = 0; r < 3; ++r) nm[c * 3 + r] = inv.at(c, r);
    glUniformMatrix3fv((*mp)[MeshU::NormalMat], 1, GL_FALSE, nm);
    glUniform1i((*mp)[MeshU::ShadowOn], frame.shadow.enabled && item.receiveShadows ? 1 : 0);
    SetColor((*mp)[MeshU::Color], m.baseColor());
    const Color e = m.emission();
    glUniform3f((*mp)[MeshU::Emission], e.r, e.g, e.b);
    // Wheel blur discs fade in and out through this one float.
    glUniform1f((*mp)[MeshU::Opacity], m.HasProperty("_BlurIntensity") && std::isfinite(m.GetFloat("_BlurIntensity"))
                                           ? Mathf::Clamp01(m.GetFloat("_BlurIntensity"))
                                           : 1.0f);
    // Decided by parts of the shader's name. Such materials skip the whole light calculation but
    // still get emission and fog.
    const bool unlit = Contains(m.shader, "Unlit") || Contains(m.shader, "Particles") || Contains(m.shader, "UI");
    glUniform1i((*mp)[MeshU::Lit], unlit ? 0 : 1);
    // Matters only in the cut-out variant. In the plain one the uniform is compiled away, its
    // location is -1, and GL ignores a write to that location.
    glUniform1f((*mp)[MeshU::AlphaCutoff], AlphaTested(m) ? 0.5f : -1.0f);
    glActiveTexture(GL_TEXTURE0 + kUnitEmission);
    // With black emission the shader never reads the map, so it is not requested, which also
    // avoids uploading it.
    glBindTexture(GL_TEXTURE_2D, e.r + e.g + e.b > 0 ? TextureFor(m.GetTexture("_EmissionMap").get()) : whiteTex);
    // Done last so that unit 0 is the active one when the method returns.
    glActiveTexture(GL_TEXTURE0 + kUnitMain);
    glBindTexture(GL_TEXTURE_2D, TextureFor(m.mainTexture().get()));
    glBindVertexArray(g->vao);
    // GL wants the start as a byte offset into the index buffer: first index 36 becomes 144.
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(GLuint)));
  }

  // The moon's depth from above, over the casters the frame builder picked.
  void DrawShadowMap(const FrameBuilder::Frame& f) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, kShadowSize, kShadowSize);
    // The depth mask applies to glClear as well; with writes off, the old shadow map would remain.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);  // open meshes (walls without floors) cast too
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the light. Together with the small shifts in the
    // mesh shader, this keeps lit surfaces from shadowing themselves in stripes.
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(depthProg.id());
    SetMat4(depthProg[DepthU::ViewProj], f.shadow.viewProjection);
    for (const auto& item : f.shadow.casters) {
      // Also marks the mesh as used, so a caster outside the camera's view keeps its GPU copy.
      GpuMesh* g = MeshFor(*item.mesh);
      if (!g || item.submesh >= static_cast<int>(g->ranges.size())) continue;
      const auto [first, count] = g->ranges[static_cast<size_t>(item.submesh)];
      if (count == 0) continue;
      SetMat4(depthProg[DepthU::Model], item.model);
      glBindVertexArray(g->vao);
      glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(GLuint)));
    }
    // Left on, the offset would also shift the depths of the camera's own meshes.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
  }

  // Uploads the frame's point and spot lights and their grid into the light buffers.
  void UploadLights(const FrameBuilder::Frame& f) {
    lightData.clear();
    // The directional lights come first in the list and travel as uniforms in BeginMeshPass, so
    // they are skipped. The shader reads grid index k at texel 3k, which makes index 0 stand for
    // lights[directionalCount].
    for (size_t i = static_cast<size_t>(f.directionalCount); i < f.lights.size(); ++i) {
      const auto& l = f.lights[i];
      lightData.insert(lightData.end(),
                       {l.position.x, l.position.y, l.position.z, l.range, l.color.r, l.color.g, l.color.b,
                        l.spot ? 1.0f : 0.0f, l.direction.x, l.direction.y, l.direction.z, l.spotCos});
    }
    const FrameBuilder::LightGrid& g = f.lightGrid;
    // The buffer is reallocated with no data before it is filled. The driver can then hand out new
    // memory instead of waiting for draws that still read the previous camera's lights.
    auto upload = [&](int i, const void* data, size_t bytes) {
      glBindBuffer(GL_TEXTURE_BUFFER, lightBuf[i]);
      // Never empty: a zero-sized buffer texture is incomplete on some drivers.
      glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(std::max<size_t>(bytes, 16)), nullptr, GL_STREAM_DRAW);
      if (bytes) glBufferSubData(GL_TEXTURE_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
    };
    upload(0, lightData.data(), lightData.size() * sizeof(float));
    upload(1, g.indices.data(), g.indices.size() * sizeof(uint32_t));
    // The shader unpacks each cell as a start in the upper 24 bits and a count in the lower 8:
    // 1283 is 5 * 256 + 3, so three indices from position 5 on. A cell can thus list at most 255
    // lights.
    upload(2, g.cells.data(), g.cells.size() * sizeof(uint32_t));
    glBindBuffer(GL_TEXTURE_BUFFER, 0);
  }

  // Transparent materials are excluded because their queue is also above the threshold, while they
  // are blended and not cut out.
  static bool AlphaTested(const Material& m) {
    return m.renderQueue >= Material::kAlphaTestQueue && !m.isTransparent();
  }
  // Binds a mesh program and sets everything that holds for the whole camera. Uniforms are kept
  // per program, so this has to run again when the variant changes, and also after the quad
  // program was in use, since DrawMeshItem relies on the binding.
  void BeginMeshPass(const FrameBuilder::Frame& f, GLProgram& program) {
    mp = &program;
    glUseProgram(mp->id());
    SetMat4((*mp)[MeshU::ViewProj], f.viewProjection);
    glUniform3f((*mp)[MeshU::Ambient], f.ambient.r, f.ambient.g, f.ambient.b);
    glUniform3f((*mp)[MeshU::CamPos], f.cameraPosition.x, f.cameraPosition.y, f.cameraPosition.z);
    const Color fog = RenderSettings::fogColor();
    SetColor((*mp)[MeshU::FogColor], fog);
    // Density 0 switches fog off in the shader. Otherwise exp(-(distance * density)^2) of the
    // colour remains: at distance 50 and density 0.02 that is exp(-1), about 37 percent, and the
    // rest is fog colour.
    glUniform1f((*mp)[MeshU::FogDensity], RenderSettings::fog() ? RenderSettings::fogDensity() : 0.0f);
    // Directional lights beyond the size of the shader's arrays are dropped. The shader applies
    // the shadow map to light 0 only, so the order in the list matters.
    const int n = std::min(f.directionalCount, kMaxDirLights);
    glUniform1i((*mp)[MeshU::DirCount], n);
    float dir[kMaxDirLights * 3] = {}, col[kMaxDirLights * 3] = {};
    for (int i = 0; i < n; ++i) {
      const auto& l = f.lights[static_cast<size_t>(i)];
      dir[i * 3] = l.direction.x;
      dir[i * 3 + 1] = l.direction.y;
      dir[i * 3 + 2] = l.direction.z;
      col[i * 3] = l.color.r;
      col[i * 3 + 1] = l.color.g;
      col[i * 3 + 2] = l.color.b;
    }
    glUniform3fv((*mp)[MeshU::DirDir], kMaxDirLights, dir);
    glUniform3fv((*mp)[MeshU::DirColor], kMaxDirLights, col);
    const FrameBuilder::LightGrid& g = f.lightGrid;
    // The shader finds a fragment's cell as floor((position - origin) / cellSize): with origin -20
    // and cell size 10, x = 7 gives 2.7 and so column 2.
    glUniform4f((*mp)[MeshU::Grid], g.originX, g.originZ, g.cellSize, 0);
    // A size of 0 makes the shader skip point and spot lights altogether instead of reading cells
    // that are not there.
    glUniform2i((*mp)[MeshU::GridSize], g.cells.empty() ? 0 : g.nx, g.cells.empty() ? 0 : g.nz);
    glUniform1f((*mp)[MeshU::ShadowStrength], f.shadow.strength);
    SetMat4((*mp)[MeshU::ShadowVP], f.shadow.viewProjection);
    for (int i = 0; i < 3; ++i) {
      // Relies on the units for light data, indices and cells being consecutive and in the order
      // of lightTex.
      glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + kUnitLightData + i));
      glBindTexture(GL_TEXTURE_BUFFER, lightTex[i]);
    }
    glActiveTexture(GL_TEXTURE0 + kUnitShadow);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    // DrawMeshItem and DrawQuadBatch select their units themselves, but leaving unit 0 active
    // matches how the other passes end.
    glActiveTexture(GL_TEXTURE0 + kUnitMain);
  }

  void DrawQuadBatch(const FrameBuilder::Frame& f, const FrameBuilder::QuadBatch& b) {
    glUseProgram(quadProg.id());
    SetMat4(quadProg[QuadU::ViewProj], f.viewProjection);
    // The batch's own texture wins over its material; the soft spot is used when neither supplies
    // one. The tint and additive blending come from the material alone.
    GLuint tex = spotTex;
    Color tint = Color::white();
    bool additive = false;
    if (b.texture) {
      tex = TextureFor(b.texture);
    } else if (b.material) {
      auto mt = b.material->mainTexture();
      tex = mt ? TextureFor(mt.get()) : spotTex;
      tint = b.material->baseColor();
      additive = Contains(b.material->shader, "Additive");
    }
    SetColor(quadProg[QuadU::Tint], tint);
    // Additive batches brighten what lies behind them, the others cover it in proportion to their
    // alpha.
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    glBindVertexArray(quadVao);
    // firstVertex counts within frame.quadVertices, which DrawCamera has put into quadVbo. Nothing
    // else may refill that buffer while batches are still to be drawn.
    glDrawArrays(GL_TRIANGLES, b.firstVertex, b.vertexCount);
    // BeginMeshPass does not set a blend function, so a transparent mesh after an additive batch
    // depends on this reset.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }

  void DrawDecals(const FrameBuilder::Frame& f, const Target& t, const Rect& vp) {
    if (f.decals.empty()) return;
    // The depth buffer cannot be sampled while bound, so it is copied first.
    if (depthCopy.w != t.w || depthCopy.h != t.h) depthCopy.Create(t.w, t.h);
    // Both bindings are set after the resize, since Create leaves the copy's frame buffer bound.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, depthCopy.fbo);
    // A depth blit must use GL_NEAREST. Source and destination have the same size, so each pixel
    // is copied unchanged.
    glBlitFramebuffer(0, 0, t.w, t.h, 0, 0, t.w, t.h, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glUseProgram(decalProg.id());
    SetMat4(decalProg[DecalU::ViewProj], f.viewProjection);
    // Takes the shader from a pixel's clip position and depth back to the world position of the
    // surface there.
    SetMat4(decalProg[DecalU::InvViewProj], f.viewProjection.inverse());
    glUniform4f(decalProg[DecalU::Viewport], vp.x, vp.y, vp.width, vp.height);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, depthCopy.depth);
    // The box itself must not be hidden by the scene; the shader decides from the stored depth
    // whether a pixel's surface lies inside it.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);  // back faces still cover the box when the camera is inside it
    glEnable(GL_BLEND);
    glBindVertexArray(cubeVao);
    for (const auto& d : f.decals) {
      SetMat4(decalProg[DecalU::Model], d.boxToWorld);
      SetMat4(decalProg[DecalU::WorldToBox], d.boxToWorld.inverse());
      SetColor(decalProg[DecalU::Color], d.material->baseColor());
      glUniform1f(decalProg[DecalU::Opacity], d.opacity);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, TextureFor(d.material->mainTexture().get()));
      glDrawArrays(GL_TRIANGLES, 0, 36);
    }
    // Back to the usual side for the blended meshes. Depth test and depth mask stay off;
    // DrawCamera sets what it needs next.
    glCullFace(GL_BACK);
    glActiveTexture(GL_TEXTURE0);
  }

  void DrawFlares(const FrameBuilder::Frame& f, const Rect& vp) {
    if (f.flares.empty()) return;
    std::vector<FrameBuilder::QuadVertex> v;
    // A flare's size is half its height in clip units, and dividing by the aspect keeps it square
    // in pixels. At 1280x720 a size of 0.1 is 0.1 * 360 = 36 pixels up and 0.05625 * 640 = 36
    // pixels sideways.
    const float aspect = vp.height > 0 ? vp.width / vp.height : 1;
    for (const auto& fl : f.flares) {
      // From viewport coordinates of 0 to 1 to clip coordinates of -1 to 1.
      const Vector3 c{fl.viewport.x * 2 - 1, fl.viewport.y * 2 - 1, 0};
      const Vector3 r{fl.size / aspect, 0, 0}, u{0, fl.size, 0};
      const Vector3 bl = c - r - u, tl = c - r + u, tr = c + r + u, br = c + r - u;
      for (auto [p, uv] : {std::pair{bl, Vector2{0, 0}},
                           {tl, Vector2{0, 1}},
                           {tr, Vector2{1, 1}},
                           {bl, Vector2{0, 0}},
                           {tr, Vector2{1, 1}},
                           {br, Vector2{1, 0}}})
        v.push_back({p, uv, fl.color});
    }
    glUseProgram(quadProg.id());
    // The corners are already in clip space, so the matrix must change nothing.
    SetMat4(quadProg[QuadU::ViewProj], Matrix4x4::identity());
    SetColor(quadProg[QuadU::Tint], Color::white());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    // Replaces the contents of quadVbo, so flares can only come after the camera's quad batches
    // and world canvases.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(v[0])), v.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    size_t first = 0;
    // Same order as the loop that built the vertices, so each flare's six vertices follow the
    // previous flare's.
    for (const auto& fl : f.flares) {
      glBindTexture(GL_TEXTURE_2D, fl.texture ? TextureFor(fl.texture) : spotTex);
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), 6);
      first += 6;
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }

  // Draws one camera into t. The shadow map comes before t is bound because it uses a frame buffer
  // and viewport of its own. Opaque meshes go first since they write the depth that the later
  // passes test against or read.
  void DrawCamera(World& world, const Camera& cam, Target& t) {
    FrameBuilder::Build(world, cam, frame);
    UploadLights(frame);
    if (frame.shadow.enabled) DrawShadowMap(frame);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    // pixelRect is in screen pixels; a render texture target uses its own size.
    const Rect r = cam.pixelRect();
    glViewport(static_cast<GLint>(r.x), static_cast<GLint>(r.y), static_cast<GLsizei>(r.width),
               static_cast<GLsizei>(r.height));
    // glClear ignores the viewport but respects the scissor. Without it, a camera covering half
    // the screen would wipe what another has drawn in the other half.
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(r.x), static_cast<GLint>(r.y), static_cast<GLsizei>(r.width),
              static_cast<GLsizei>(r.height));
    // Clearing depth needs depth writes on.
    glDepthMask(GL_TRUE);
    switch (cam.clearFlags) {
      case Camera::ClearFlags::Skybox:
      case Camera::ClearFlags::SolidColor: {
        const Color c =
            cam.clearFlags == Camera::ClearFlags::Skybox ? Color{0.52f, 0.68f, 0.88f, 1} : cam.backgroundColor;
        glClearColor(c.r, c.g, c.b, cam.clearFlags == Camera::ClearFlags::Skybox ? 1.0f : c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      }
      // Keeps the colours, so this camera draws over the picture of the cameras before it without
      // being hidden by their depth.
      case Camera::ClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
      case Camera::ClearFlags::Nothing: break;
    }
    glDisable(GL_SCISSOR_TEST);

    // Opaque, front faces only (clockwise in the left-handed frame).
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    BeginMeshPass(frame, meshProg);
    for (const auto& item : frame.opaque) {
      // The program is switched only when the variant changes from one item to the next, as each
      // switch sets all camera uniforms again.
      GLProgram& want = AlphaTested(*item.material) ? meshCutProg : meshProg;
      if (&want != mp) BeginMeshPass(frame, want);
      DrawMeshItem(item);
    }

    // After the opaque meshes, whose depth the decals are projected onto, and before the blended
    // items, which are therefore drawn over them.
    DrawDecals(frame, t, r);

    // Blended: meshes and quad batches back to front, depth tested but not written.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // All quad batches share this one upload; each then draws its own stretch of it.
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.quadVertices.size() * sizeof(FrameBuilder::QuadVertex)),
                 frame.quadVertices.data(), GL_STREAM_DRAW);
    // True while the mesh program is still bound from the previous item. The sequence mesh, mesh,
    // quads, mesh calls BeginMeshPass twice: for the first mesh and for the one after the quads.
    bool meshPass = false;
    for (const auto& b : frame.blended) {
      if (b.isQuads) {
        // Quads are visible from both sides, so culling is switched per item.
        glDisable(GL_CULL_FACE);
        DrawQuadBatch(frame, frame.quadBatches[static_cast<size_t>(b.index)]);
        meshPass = false;
      } else {
        glEnable(GL_CULL_FACE);
        if (!meshPass) BeginMeshPass(frame, meshProg);
        meshPass = true;
        DrawMeshItem(frame.transparent[static_cast<size_t>(b.index)]);
      }
    }
    DrawWorldCanvases(world, cam, frame);
    // Depth writes were off for the blended passes; this turns them on again before the camera is
    // done.
    glDepthMask(GL_TRUE);
    DrawFlares(frame, r);
    glBindVertexArray(0);
  }

  // World-space canvases in this camera's view: blended over the scene, depth-tested, not written, far to near.
  void DrawWorldCanvases(World& world, const Camera& cam, const FrameBuilder::Frame& f) {
    CanvasDrawList* lists = world.GetSystem<CanvasDrawList>();
    if (!lists) return;
    std::vector<std::pair<float, const CanvasDrawList::Canvas*>> shown;
    for (const CanvasDrawList::Canvas* c : lists->Ordered())
      if (c->worldSpace && !c->quads.empty() && cam.cullingMask.Contains(c->layer))
        shown.emplace_back((c->position - f.cameraPosition).sqrMagnitude(), c);
    if (shown.empty()) return;
    // Squared distances sort the same as distances and save a root. The stable sort keeps canvases
    // at equal distance in the order the list gave them.
    std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    const Quaternion camRotation = cam.transform().rotation();
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(quadProg.id());
    SetMat4(quadProg[QuadU::ViewProj], f.viewProjection);
    SetColor(quadProg[QuadU::Tint], Color::white());
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glActiveTexture(GL_TEXTURE0);
    for (const auto& [distance, c] : shown) {
      // A canvas that faces the camera takes the camera's rotation, so it lies parallel to the
      // screen wherever it stands; the others use their own matrix.
      const Matrix4x4 m = c->faceCamera ? Matrix4x4::TRS(c->position, camRotation, c->scale) : c->toWorld;
      canvasVerts.clear();
      for (const auto& q : c->quads)
        for (int i : {0, 1, 2, 0, 2, 3}) {
          // Corners 0, 1, 2 and 0, 2, 3 make the quad's two triangles. Canvas points are flat, so
          // z is 0 before the matrix is applied.
          const Vector2 p = q.corners[static_cast<size_t>(i)];
          canvasVerts.push_back({m.MultiplyPoint3x4({p.x, p.y, 0}), q.uvs[static_cast<size_t>(i)], q.color});
        }
      // Refilled for each canvas through the binding made before the loop. TextureFor may upload a
      // texture in between, but it leaves the array buffer binding alone.
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(canvasVerts.size() * sizeof(canvasVerts[0])),
                   canvasVerts.data(), GL_STREAM_DRAW);
      size_t start = 0;
      while (start < c->quads.size()) {
        size_t end = start + 1;
        while (end < c->quads.size() && c->quads[end].texture == c->quads[start].texture) ++end;
        glBindTexture(GL_TEXTURE_2D, TextureFor(c->quads[start].texture));
        // Quad k owns vertices 6k to 6k + 5, so a run of quads 2 to 4 starts at vertex 12 and has
        // 18 vertices.
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(start * 6), static_cast<GLsizei>((end - start) * 6));
        start = end;
      }
    }
    glBindVertexArray(0);
  }

  // Draws the screen-space canvases over the finished picture. Depth testing is off, so the order
  // of the list alone decides which canvas is on top.
  void DrawCanvases(World& world) {
    CanvasDrawList* lists = world.GetSystem<CanvasDrawList>();
    if (!lists || lists->quadCount() == 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, main.fbo);
    glViewport(0, 0, main.w, main.h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha is blended with a factor of its own so that an opaque target stays opaque: a source
    // alpha of 0.5 over 1 gives 0.5 + 0.5 = 1, where the ordinary function would give 0.25 + 0.5 =
    // 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(canvasProg.id());
    glUniform2f(canvasProg[CanvasU::Screen], static_cast<float>(main.w), static_cast<float>(main.h));
    SetColor(canvasProg[CanvasU::Tint], Color::white());
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glActiveTexture(GL_TEXTURE0);
    for (const CanvasDrawList::Canvas* c : lists->Ordered()) {
      // World-space canvases have already been drawn by each camera that sees them.
      if (c->quads.empty() || c->worldSpace) continue;
      canvasVerts.clear();
      for (const auto& q : c->quads) {
        auto v = [&](int i) {
          return FrameBuilder::QuadVertex{
              Vector3{q.corners[static_cast<size_t>(i)].x, q.corners[static_cast<size_t>(i)].y, 0},
              q.uvs[static_cast<size_t>(i)], q.color};
        };
        for (int i : {0, 1, 2, 0, 2, 3}) canvasVerts.push_back(v(i));
      }
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(canvasVerts.size() * sizeof(canvasVerts[0])),
                   canvasVerts.data(), GL_STREAM_DRAW);
      if (c->clip) {
        glEnable(GL_SCISSOR_TEST);
        // Clip rectangles are in target pixels from the bottom left, as glScissor expects.
        // Negative sizes are a GL error, so they become 0, which hides the canvas completely.
        glScissor(static_cast<GLint>(c->clipRect.x), static_cast<GLint>(c->clipRect.y),
                  static_cast<GLsizei>(std::max(0.0f, c->clipRect.width)),
                  static_cast<GLsizei>(std::max(0.0f, c->clipRect.height)));
      }
      // Runs of quads with the same texture are one draw.
      size_t start = 0;
      while (start < c->quads.size()) {
        size_t end = start + 1;
        while (end < c->quads.size() && c->quads[end].texture == c->quads[start].texture) ++end;
        glBindTexture(GL_TEXTURE_2D, TextureFor(c->quads[start].texture));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(start * 6), static_cast<GLsizei>((end - start) * 6));
        start = end;
      }
      // Otherwise the rectangle would also cut off the next canvas, and later clears too.
      if (c->clip) glDisable(GL_SCISSOR_TEST);
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(0);
  }

  // Off-screen nothing paces the loop the way a window's buffer swap does, and a software rasteriser
  // that falls behind keeps every queued frame's binned draws (1.6 GB at 1280x720 before it levels off).
  // Waiting at the end of each group of frames for the group before keeps at most two groups queued;
  // waiting after every frame made off-screen runs about a third slower.
  void PaceFrames() {
    // Frame 4 only sets a fence, as there is none to wait for. Frame 8 waits for that fence, so
    // for frames 1 to 4, and then sets one behind frames 5 to 8.
    if (frameNo % kFramesPerFence != 0) return;
    if (groupDone) {
      constexpr GLuint64 kTimeoutNs = 5'000'000'000;
      // The flush flag makes sure the fence itself has been submitted, since otherwise the wait
      // could go on for nothing. After a timeout the old fence is dropped and rendering continues.
      if (glClientWaitSync(groupDone, GL_SYNC_FLUSH_COMMANDS_BIT, kTimeoutNs) == GL_TIMEOUT_EXPIRED)
        Log::Warning("GL frames up to {} took over 5 s to draw", frameNo - kFramesPerFence);
      glDeleteSync(groupDone);
    }
    groupDone = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  }

  // Draws one frame into main. Showing it in the window is left to Present.
  void Render(World& world) {
    MakeCurrent();
    // Counted up before anything is drawn, so lastUsed, the fences and Evict all work with the
    // same number for this frame.
    ++frameNo;
    // Set before the cameras are drawn, because their pixelRect is in screen pixels.
    Screen::SetSize(main.w, main.h);
    std::vector<Camera*> cams = Camera::allCameras(world);
    // A lower depth is drawn earlier, so higher ones end up on top. Cameras of equal depth keep
    // their order.
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // Cameras that fill render textures draw first so the screen cameras can show them.
    for (Camera* c : cams) {
      if (!c->targetTexture) continue;
      // A new entry starts with size 0x0, so the comparison below creates its textures on first
      // use as well as after a change of size.
      Target& t = renderTextures[c->targetTexture->instanceId()];
      if (t.w != c->targetTexture->width() || t.h != c->targetTexture->height())
        t.Create(c->targetTexture->width(), c->targetTexture->height());
      DrawCamera(world, *c, t);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, main.fbo);
    glViewport(0, 0, main.w, main.h);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    // Covers the whole target, since the cameras may fill only parts of it or clear nothing.
    // DrawCamera leaves the scissor off, so no old rectangle limits this.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (Camera* c : cams)
      if (!c->targetTexture) DrawCamera(world, *c, main);
    DrawCanvases(world);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    PaceFrames();
    // After the draws, when no pointer from MeshFor is held any more.
    if (frameNo % 60 == 0) Evict();
  }
};

// Tries a visible window, then SDL's off-screen driver, then EGL without a surface, and takes the
// first that gives a context. Null is returned when none does or the shaders do not build; the
// Impl then cleans up whatever had been made.
std::unique_ptr<GLRenderer> GLRenderer::Create(const Options& options) {
  auto impl = std::make_unique<Impl>();
  impl->opt = options;
  // Limits both sides to 1 to 8192; a request for 0x10000 gives 1x8192.
  impl->opt.width = std::clamp(options.width, 1, 8192);
  impl->opt.height = std::clamp(options.height, 1, 8192);
  // With neither variable set there is no desktop to open a window on, so that attempt is left
  // out.
  const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  bool ok = false;
  if (!options.offscreen && display) ok = impl->TrySdl(false);
  if (!ok) ok = impl->TrySdl(true);
  if (!ok) ok = impl->TryEgl();
  if (!ok) {
    Log::Error("No OpenGL 3.3 context could be made (no window, no SDL off-screen driver, no EGL surfaceless display)");
    return nullptr;
  }
  if (!impl->InitGL()) {
    Log::Error("OpenGL renderer not created: its shaders do not build on {}",
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return nullptr;
  }
  Log::Info("OpenGL {} on {} ({})", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)), impl->kind);
  return std::unique_ptr<GLRenderer>(new GLRenderer(std::move(impl)));
}

GLRenderer::GLRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here and not in the class because unique_ptr needs the complete Impl type to delete it.
GLRenderer::~GLRenderer() = default;

void GLRenderer::Render(World& world) { impl_->Render(world); }

// Copies main to the window and swaps. Without a visible window it does nothing, so callers need
// not check.
void GLRenderer::Present() {
  // The SDL off-screen context has a hidden window too, so the window pointer alone is not enough.
  if (!impl_->window || impl_->kind != "window") return;
  impl_->MakeCurrent();
  int ww = 0, wh = 0;
  // The drawable size is in pixels and can differ from the window's size on high-density displays.
  // The blit stretches main to fill it.
  SDL_GL_GetDrawableSize(impl_->window, &ww, &wh);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->main.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, impl_->main.w, impl_->main.h, 0, 0, ww, wh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  SDL_GL_SwapWindow(impl_->window);
}

// Replaces the target's textures, so the previous picture is gone until the next Render. The
// window itself keeps its size.
void GLRenderer::Resize(int width, int height) {
  impl_->MakeCurrent();
  impl_->main.Create(std::clamp(width, 1, 8192), std::clamp(height, 1, 8192));
  Screen::SetSize(impl_->main.w, impl_->main.h);
}

int GLRenderer::width() const { return impl_->main.w; }
int GLRenderer::height() const { return impl_->main.h; }
bool GLRenderer::hasWindow() const { return impl_->kind == "window"; }
const std::string& GLRenderer::contextKind() const { return impl_->kind; }
std::string GLRenderer::glRenderer() const {
  impl_->MakeCurrent();
  const auto* s = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // glGetString returns null on failure, and a std::string must not be built from that.
  return s ? s : "";
}

// Returns RGBA bytes with the bottom row first: pixel (x, y) starts at (y * width + x) * 4. The
// call waits until the GPU has finished the picture.
std::vector<uint8_t> GLRenderer::ReadPixels() const {
  impl_->MakeCurrent();
  std::vector<uint8_t> px(static_cast<size_t>(impl_->main.w) * static_cast<size_t>(impl_->main.h) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->main.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, impl_->main.w, impl_->main.h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return px;
}

// y counts from the bottom, as in ReadPixels. A position outside the picture gives the clear
// colour without touching GL.
Color GLRenderer::ReadPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= impl_->main.w || y >= impl_->main.h) return Color::clear();
  impl_->MakeCurrent();
  uint8_t p[4] = {};
  glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->main.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool GLRenderer::SaveScreenshotPNG(const std::string& path) const {
  const int w = impl_->main.w, h = impl_->main.h;
  std::vector<uint8_t> px = ReadPixels();
  // Blending leaves partial alpha in the frame (a faded wheel-blur disc writes 0), which the screen ignores:
  // a viewer would show those pixels as holes.
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  std::vector<uint8_t> png;
  // The encoder may deliver the file in several pieces, so each one is appended. The lambda
  // captures nothing because it has to convert to a plain function pointer; the vector arrives
  // through ctx.
  auto sink = [](void* ctx, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(ctx);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  };
  // GL rows run bottom to top; PNG rows top to bottom: write from the last row with a negative stride.
  const int stride = w * 4;
  // At 1280x720 the stride is 5120 and writing starts at byte 719 * 5120 = 3681280, the top row,
  // then steps back 5120 bytes per row.
  if (!stbi_write_png_to_func(sink, &png, w, h, 4, px.data() + static_cast<size_t>(h - 1) * static_cast<size_t>(stride),
                              -stride)) {
    Log::Error("Screenshot \"{}\" could not be encoded", path);
    return false;
  }
  // Reached only with a complete PNG in memory, so a failed encoding leaves the file at path
  // alone.
  return AtomicFile::WriteAll(path, png);
}

}  // namespace engine
