/*
 * Draws a frame with OpenGL 3.3. BeginFrame chooses where the 3D image goes (the window, a
 * multisampled target or an image for edge smoothing) and keeps it in target_; DrawCamera then
 * runs per camera, EndCameras brings the result into the window, and Draw2D lays the interface on
 * top. Textures, meshes and image effects carry their own GL names along with the serial of the
 * context that made them, so a stale name is noticed and re-created. Their destructors only list
 * names in a shared garbage store, which is emptied at the next BeginFrame or Prepare. Prepare
 * uploads a scene beforehand and draws the expected pipeline states once, so that play meets few
 * new ones.
 */
#include "platform/render/gl_backend.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/app/screen.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/draw2d.h"
#include "platform/render/light.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/post_effect.h"
#include "platform/render/shader.h"
#include "platform/render/sprite_renderer.h"
#include "platform/time/time.h"

namespace engine {

namespace {

// ---------------------------------------------------------------- shaders

// Curved world: see Shader::CurveOffset for the formula; this is its GPU twin.
// z is the camera-space depth (the camera looks along +z), and the offset is
// added to camera-space x/y before projection, so lanes keep their depth.
const char* kMeshVS = R"GLSL(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 i_m0;
layout(location = 4) in vec4 i_m1;
layout(location = 5) in vec4 i_m2;
layout(location = 6) in vec4 i_m3;
layout(location = 7) in vec4 i_color;
layout(location = 8) in vec4 i_params;   // x: lit, y: curved, z: world texture scale, w: rim
uniform mat4 u_view;
uniform mat4 u_proj;
uniform vec4 _NearCurve;
uniform vec4 _FarCurve;
uniform float _Dist;
uniform vec2 u_fog;                      // start, 1 / (end - start); 0 0: none
uniform vec4 u_toCamera;                 // xyz: camera position, or direction to the camera when w = 1 (orthographic)
// Few outputs: a processor-drawn frame sets up and interpolates each one for
// every triangle, so what is the same over an instance is flat and the rest packed.
out vec4 v_toCam;                        // xyz: towards the camera, w: fog
out vec3 v_normal;
out vec2 v_uv;                           // picture or world tiling coordinates
flat out vec4 v_color;
flat out vec2 v_shade;                   // x: lit, y: rim

// d = max(z, 0) / _Dist; bend = _NearCurve.xy * d^2 + _FarCurve.xy * d^3 / 1000
vec2 CurveOffset(float z) {
    if (_Dist <= 0.0) return vec2(0.0);
    float d = max(z, 0.0) / _Dist;
    float d2 = d * d;
    return _NearCurve.xy * d2 + _FarCurve.xy * (d2 * d * 0.001);
}

void main() {
    mat4 model = mat4(i_m0, i_m1, i_m2, i_m3);
    vec4 world = model * vec4(a_pos, 1.0);
    vec4 view = u_view * world;
    float fog = u_fog.y > 0.0 ? clamp((length(view.xyz) - u_fog.x) * u_fog.y, 0.0, 1.0) : 0.0;
    if (i_params.y > 0.5) view.xy += CurveOffset(view.z);
    gl_Position = u_proj * view;
    // inverse transpose of a rotation times a scale: each column over its squared length
    vec3 c0 = model[0].xyz, c1 = model[1].xyz, c2 = model[2].xyz;
    mat3 nm = mat3(c0 / max(dot(c0, c0), 1e-12), c1 / max(dot(c1, c1), 1e-12), c2 / max(dot(c2, c2), 1e-12));
    v_normal = nm * a_normal;
    v_toCam = vec4(u_toCamera.w > 0.5 ? u_toCamera.xyz : u_toCamera.xyz - world.xyz, fog);
    // texture rows are stored top first
    v_uv = i_params.z > 0.0 ? world.xz * i_params.z : vec2(a_uv.x, 1.0 - a_uv.y);
    v_color = i_color;
    v_shade = i_params.xw;
}
)GLSL";

// Vertex normals (smooth on round meshes, per face on boxes), turned towards
// the viewer; a sky/ground hemisphere term, the directional lights and a
// distance fog towards the camera's horizon colour.
const char* kMeshFS = R"GLSL(#version 330 core
in vec4 v_toCam;
in vec3 v_normal;
in vec2 v_uv;
flat in vec4 v_color;
flat in vec2 v_shade;
uniform sampler2D u_tex;
uniform vec3 u_ambSky;
uniform vec3 u_ambGround;
uniform vec3 u_fogColor;
uniform int u_lightCount;
uniform vec3 u_lightDir[4];
uniform vec3 u_lightColor[4];
out vec4 fragColor;
void main() {
    vec4 c = texture(u_tex, v_uv) * v_color;
    if (v_shade.x > 0.5 || v_shade.y > 0.0) {
        vec3 n = normalize(v_normal);
        vec3 toCam = normalize(v_toCam.xyz);
        float facing = dot(n, toCam);
        if (facing < 0.0) { n = -n; facing = -facing; }
        if (v_shade.x > 0.5) {
            vec3 light = mix(u_ambGround, u_ambSky, n.y * 0.5 + 0.5);
            for (int i = 0; i < u_lightCount; ++i) light += u_lightColor[i] * max(dot(n, -u_lightDir[i]), 0.0);
            c.rgb *= light;
        }
        if (v_shade.y > 0.0) {
            // fresnel rim: clear in the middle, bright at the edge
            float rim = pow(1.0 - facing, 3.0) * v_shade.y;
            c.rgb += vec3(rim);
            c.a = clamp(c.a + rim, 0.0, 1.0);
        }
    }
    c.rgb = mix(c.rgb, u_fogColor, v_toCam.w);
    fragColor = c;
}
)GLSL";

// There is no model matrix: the corners arrive in world space, already turned towards the camera
// on the processor. Prepare passes an identity u_viewProj, so there the same corners count as clip
// coordinates.
const char* kQuadVS = R"GLSL(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
out vec2 v_uv;
out vec4 v_color;
void main() {
    gl_Position = u_viewProj * vec4(a_pos, 1.0);
    v_uv = a_uv;
    v_color = a_color;
}
)GLSL";

// The 0.004 limit lies just above 1/255, so pixels that could change an 8-bit target by about one
// step at most are dropped before blending. The warm-up quads of Prepare have alpha 0 and are
// discarded here.
const char* kQuadFS = R"GLSL(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
out vec4 fragColor;
void main() {
    vec4 c = texture(u_tex, v_uv) * v_color;
    if (c.a < 0.004) discard;
    fragColor = c;
}
)GLSL";

// interface quads in window pixels, y down
const char* kUiVS = R"GLSL(#version 330 core
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    gl_Position = vec4(a_pos.x / u_screen.x * 2.0 - 1.0, 1.0 - a_pos.y / u_screen.y * 2.0, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
}
)GLSL";

// Without a discard, a pixel of alpha 0 still goes through blending, where the factors of Draw2D
// leave the colour below it as it was.
const char* kUiFS = R"GLSL(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
out vec4 fragColor;
void main() { fragColor = texture(u_tex, v_uv) * v_color; }
)GLSL";

// v_corner carries weights for bottom-left, bottom-right, top-right and top-left that sum to 1 at
// each pixel, so an effect can blend a value given per corner. The quad is split along the
// bottom-left to top-right diagonal, so its centre gets (0.5, 0, 0.5, 0) and not a quarter of
// each.
const char* kFullVS = R"GLSL(#version 330 core
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_corner;
out vec2 v_uv;
out vec4 v_corner;
void main() {
    gl_Position = vec4(a_pos, 0.0, 1.0);
    v_uv = a_uv;
    v_corner = a_corner;
}
)GLSL";

// the sky's full-screen quad at the far plane: drawn after the opaque meshes,
// it shades only the pixels they left empty
const char* kSkyVS = R"GLSL(#version 330 core
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
out vec2 v_uv;
void main() {
    gl_Position = vec4(a_pos, 1.0, 1.0);
    v_uv = a_uv;
}
)GLSL";

// The gradient follows the height in the viewport, not the view direction, so turning the camera
// does not move it. A quarter of the way up, smoothstep gives 0.156, so the bottom colour lasts
// longer than in a linear blend.
const char* kSkyFS = R"GLSL(#version 330 core
in vec2 v_uv;
uniform vec4 u_bottom;
uniform vec4 u_top;
out vec4 fragColor;
void main() { fragColor = mix(u_bottom, u_top, smoothstep(0.0, 1.0, v_uv.y)); }
)GLSL";

// A sky for a camera that knows its ground: the view ray's height above the
// horizon picks haze, sky or ground, and low hills stand along the horizon.
const char* kWorldSkyFS = R"GLSL(#version 330 core
in vec2 v_uv;
uniform vec4 u_bottom;     // horizon haze
uniform vec4 u_top;        // sky overhead
uniform vec4 u_ground;     // below the horizon
uniform vec4 u_hills;      // rgb: hill colour, a: hill height
uniform vec3 u_fwd;
uniform vec3 u_right;
uniform vec3 u_up;
uniform vec2 u_tan;        // tan(fov/2) * aspect, tan(fov/2)
out vec4 fragColor;
void main() {
    vec2 ndc = v_uv * 2.0 - 1.0;
    vec3 ray = normalize(u_fwd + u_right * (ndc.x * u_tan.x) + u_up * (ndc.y * u_tan.y));
    float e = ray.y;
    float az = atan(ray.x, ray.z);
    float hill = u_hills.a * (0.55 + 0.25 * sin(az * 7.0 + 1.3) + 0.15 * sin(az * 17.0 + 0.4) + 0.05 * sin(az * 41.0));
    vec3 c;
    if (e >= hill) {
        c = mix(u_bottom.rgb, u_top.rgb, smoothstep(0.0, 0.55, e));
    } else if (e >= 0.0) {
        c = mix(u_hills.rgb, u_bottom.rgb, 0.3 + 0.5 * (1.0 - e / max(hill, 1e-4)));  // hazier at the foot
    } else {
        c = mix(u_bottom.rgb, u_ground.rgb, smoothstep(0.0, 0.12, -e));
    }
    fragColor = vec4(c, 1.0);
}
)GLSL";

// Edge smoothing of the finished 3D image, cheap enough for a processor-drawn
// frame: five unfiltered reads a pixel. Where the pixel and its four neighbours
// differ enough, it is blended towards the neighbour across the edge (the side
// of the larger step), more where it sticks out (the corner of a staircase);
// flat areas come out as they went in.
const char* kSmoothFS = R"GLSL(#version 330 core
uniform sampler2D u_image;
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    ivec2 top = textureSize(u_image, 0) - 1;
    vec3 m = texelFetch(u_image, p, 0).rgb;
    vec3 n = texelFetch(u_image, ivec2(p.x, min(p.y + 1, top.y)), 0).rgb;
    vec3 s = texelFetch(u_image, ivec2(p.x, max(p.y - 1, 0)), 0).rgb;
    vec3 e = texelFetch(u_image, ivec2(min(p.x + 1, top.x), p.y), 0).rgb;
    vec3 w = texelFetch(u_image, ivec2(max(p.x - 1, 0), p.y), 0).rgb;
    float lM = Luma(m), lN = Luma(n), lS = Luma(s), lE = Luma(e), lW = Luma(w);
    float lMin = min(lM, min(min(lN, lS), min(lE, lW)));
    float lMax = max(lM, max(max(lN, lS), max(lE, lW)));
    float range = lMax - lMin;
    // the edge runs along the rows when the change across them is the larger
    bool alongRows = abs(lN + lS - 2.0 * lM) >= abs(lE + lW - 2.0 * lM);
    vec3 other = alongRows ? (abs(lN - lM) >= abs(lS - lM) ? n : s) : (abs(lE - lM) >= abs(lW - lM) ? e : w);
    float stickOut = clamp(abs((lN + lS + lE + lW) * 0.25 - lM) / max(range, 1e-4), 0.0, 1.0);
    float blend = range < max(1.0 / 16.0, lMax * 0.125) ? 0.0 : min(0.5, stickOut);
    fragColor = vec4(mix(m, other, blend), 1.0);
}
)GLSL";

// Placed in front of an effect's source, which therefore must not declare these names or a version
// again. The closing #line makes compile messages count from the effect's own first line.
// LinearEyeDepth undoes the perspective depth: with near 0.5 and far 100, d = 0 gives 100 / 200 =
// 0.5 and d = 1 gives 100 / 1 = 100. An orthographic depth is already linear, so it is only
// scaled.
const char* kEffectPreamble = R"GLSL(#version 330 core
in vec2 v_uv;
in vec4 v_corner;
out vec4 fragColor;
uniform sampler2D _MainTex;
uniform sampler2D _CameraDepthTexture;
uniform vec4 _CameraParams;
uniform vec3 _WorldSpaceCameraPos;
uniform vec4 _Time;
float LinearEyeDepth(float d) {
    float n = _CameraParams.x, f = _CameraParams.y;
    if (_CameraParams.z > 0.5) return n + d * (f - n);
    float z = d * 2.0 - 1.0;
    return 2.0 * n * f / ((f + n) - z * (f - n));
}
#line 1
)GLSL";

// Linked behind the same preamble as an effect, so ApplyEffect can draw with it through the same
// steps when there is no usable effect program.
const char* kCopyBody = R"GLSL(
void main() { fragColor = texture(_MainTex, v_uv); }
)GLSL";

// A screen-sized image the frame draws into and a later pass reads pixel for pixel.
GLuint NewTargetTexture(GLint internalFormat, GLenum format, GLenum type, int w, int h) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    // The texture stays bound on return; EnsureTarget relies on that to set one more parameter on
    // the depth image.
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, w, h, 0, format, type, nullptr);
    // The default minifying filter reads mipmaps, and with level 0 alone the texture would be
    // incomplete and not readable. Nearest also gives a later pass the exact pixel.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return tex;
}

// Returns a shader object the caller must delete, or 0 with the driver's message in log; the
// failed object is already deleted then.
GLuint CompileStage(GLenum kind, const std::string& src, std::string& log) {
    GLuint s = glCreateShader(kind);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        GLsizei n = 0;
        glGetShaderInfoLog(s, sizeof buf, &n, buf);
        // n leaves out the terminating zero, and a message longer than the buffer is cut to 2047
        // characters.
        log.assign(buf, static_cast<size_t>(n));
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// 0 and a message in `log` on failure
GLuint LinkProgram(const std::string& vs, const std::string& fs, std::string& log) {
    GLuint v = CompileStage(GL_VERTEX_SHADER, vs, log);
    if (!v) return 0;
    GLuint f = CompileStage(GL_FRAGMENT_SHADER, fs, log);
    if (!f) {
        // The vertex stage compiled but has no program to go into, so it is freed here.
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader only marks it: it lives on until the program is deleted, so
    // nobody has to keep these two names.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        GLsizei n = 0;
        glGetProgramInfoLog(p, sizeof buf, &n, buf);
        log.assign(buf, static_cast<size_t>(n));
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// For the programs the backend cannot draw without: a failure ends construction with an exception.
// Image effects go through LinkProgram directly, because for them a failure only means falling
// back to the plain copy.
GLuint MustLink(const char* what, const std::string& vs, const std::string& fs) {
    std::string log;
    GLuint p = LinkProgram(vs, fs, log);
    if (!p) throw std::runtime_error(std::string("renderer: built-in shader '") + what + "' failed: " + log);
    return p;
}

// GPU objects released by destructors, deleted at the next frame of their context
struct Garbage {
    std::vector<GLuint> textures, buffers, arrays, programs;
};
// Compared with the serial stored in each object before its GL name is used. A texture uploaded
// under serial 1 is created afresh under serial 2, where its old number could belong to something
// else.
uint32_t g_context = 0;  // serial of the live GL context (0: none)
Garbage g_garbage;

// A name from another context is dropped without deleting: that number may now belong to a live
// object of the current context. Listing instead of deleting also means a destructor makes no GL
// call itself.
void ReleaseTexture(uint32_t id, uint32_t ctx) {
    if (ctx == g_context) g_garbage.textures.push_back(id);
}
// A mesh never uploaded has zero names, which are left out of the lists.
void ReleaseMesh(uint32_t vbo, uint32_t ebo, uint32_t vao, uint32_t ctx) {
    if (ctx != g_context) return;
    if (vbo) g_garbage.buffers.push_back(vbo);
    if (ebo) g_garbage.buffers.push_back(ebo);
    if (vao) g_garbage.arrays.push_back(vao);
}
// Takes the compiled program of an image effect. Its cached uniform locations stay in
// effectUniforms_ until EffectProgram links a program that gets the same number.
void ReleaseProgram(uint32_t p, uint32_t ctx) {
    if (ctx == g_context) g_garbage.programs.push_back(p);
}

// One corner of a sprite or particle. The fields match locations 0 to 2 of kQuadVS through the
// offsets in MakeVao, so a change here needs one there and in the shader.
struct QuadVertex {
    Vec3 pos;
    Vec2 uv;
    Vec4 color;
};
// One corner of an interface quad: a position in window pixels without depth, since the interface
// is layered by drawing order alone.
struct UiVertex {
    Vec2 pos;
    Vec2 uv;
    Vec4 color;
};
// Read by kMeshVS as six vec4 attributes: the matrix columns at locations 3 to 6, color at 7 and
// params at 8. params holds lit, curved, world tiling and rim, in that order. With floats packed
// this is 64 + 16 + 16 = 96 bytes.
struct Instance {
    Mat4 model;
    Vec4 color;
    Vec4 params;
};
// A corner of the full-screen quad, in clip coordinates. The sky and smoothing passes share this
// layout but do not read the corner weights.
struct FullVertex {
    Vec2 pos;
    Vec2 uv;
    Vec4 corner;
};

// Gives a colour four consecutive floats whose first element's address can be handed to GL.
Vec4 ToVec(Color c) { return {c.r, c.g, c.b, c.a}; }

// Only one instance may be alive at a time: the context serial, the garbage lists and the release
// hooks are global, so a second one would take them over from the first, and either destructor
// would clear them for both.
class GlBackend final : public RenderBackend {
public:
    // Needs a current GL context with GLEW already initialised, as it compiles shaders at once.
    // The hooks go in first; the buffers and layouts follow once the programs have linked.
    GlBackend() {
        // Counts on through the life of the process, so a later backend does not repeat the serial
        // of an earlier one, and 0 stays free to mean no context.
        static uint32_t serial = 0;
        g_context = ++serial;
        // Names still listed are forgotten, not deleted: in this context the same numbers could
        // stand for other objects.
        g_garbage = Garbage{};
        // Room for 256 names of each kind, so that objects released in play are normally listed
        // without allocating.
        for (auto* v : {&g_garbage.textures, &g_garbage.buffers, &g_garbage.arrays, &g_garbage.programs}) v->reserve(256);
        Texture::releaseHook = ReleaseTexture;
        Mesh::releaseHook = ReleaseMesh;
        PostEffect::releaseHook = ReleaseProgram;

        meshProg_ = MustLink("mesh", kMeshVS, kMeshFS);
        quadProg_ = MustLink("quad", kQuadVS, kQuadFS);
        uiProg_ = MustLink("ui", kUiVS, kUiFS);
        skyProg_ = MustLink("sky", kSkyVS, kSkyFS);
        worldSkyProg_ = MustLink("world sky", kSkyVS, kWorldSkyFS);
        copyProg_ = MustLink("copy", kFullVS, std::string(kEffectPreamble) + kCopyBody);
        // The sky's vertex shader serves here too: the smoothing pass finds its pixel from
        // gl_FragCoord and runs without a depth test, so neither the texture coordinates nor the
        // far-plane depth matter.
        smoothProg_ = MustLink("edge smoothing", kSkyVS, kSmoothFS);
        // Locations exist only after linking, so both caches are filled after the last built-in
        // program is made.
        CacheMeshUniforms();
        CacheUniforms();
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
        // glGetString may return null, in which case software_ stays false. Otherwise a processor
        // renderer is recognised by its name, and the answer is passed on through isSoftware.
        if (const GLubyte* r = glGetString(GL_RENDERER)) {
            std::string name(reinterpret_cast<const char*>(r));
            software_ = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
                        name.find("Software") != std::string::npos || name.find("SwiftShader") != std::string::npos;
        }

        glGenBuffers(1, &instVbo_);
        glGenBuffers(1, &quadIbo_);
        MakeVao(quadVao_, quadVbo_, 3);
        MakeVao(uiVao_, uiVbo_, 2);
        // Has to come after both MakeVao calls and the creation of quadIbo_, because it attaches
        // the index buffer to both layouts. 8 * 2048 makes room for 16384 quads from the start.
        EnsureQuadIndices(8 * Draw2D::kRoom);
        // full-screen quad with corner weights (bottom-left, bottom-right, top-right, top-left)
        glGenVertexArrays(1, &fullVao_);
        glGenBuffers(1, &fullVbo_);
        glBindVertexArray(fullVao_);
        glBindBuffer(GL_ARRAY_BUFFER, fullVbo_);
        // Each corner has weight 1 in its own component. The two corners on the shared diagonal
        // appear twice, since this quad is drawn without an index list.
        FullVertex v[6] = {{{-1, -1}, {0, 0}, {1, 0, 0, 0}}, {{1, -1}, {1, 0}, {0, 1, 0, 0}}, {{1, 1}, {1, 1}, {0, 0, 1, 0}},
                           {{-1, -1}, {0, 0}, {1, 0, 0, 0}}, {{1, 1}, {1, 1}, {0, 0, 1, 0}}, {{-1, 1}, {0, 1}, {0, 0, 0, 1}}};
        glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(FullVertex), reinterpret_cast<void*>(offsetof(FullVertex, pos)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(FullVertex), reinterpret_cast<void*>(offsetof(FullVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(FullVertex), reinterpret_cast<void*>(offsetof(FullVertex, corner)));
        glBindVertexArray(0);

        // Bound wherever a draw has no picture: multiplying by white leaves the vertex or instance
        // colour, so untextured draws need no shader of their own.
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        uint8_t px[4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        // The wrap mode is left at GL's default, repeat. SamplerBits describes this texture with a
        // fixed value, which has to be changed together with its size, filter or wrap.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }

    // The context must still be current here, since each of these calls goes to it.
    ~GlBackend() override {
        // Names already listed by destructors are deleted while the context that owns them is
        // still the live one.
        Flush();
        glDeleteProgram(meshProg_);
        glDeleteProgram(quadProg_);
        glDeleteProgram(uiProg_);
        glDeleteProgram(skyProg_);
        glDeleteProgram(worldSkyProg_);
        glDeleteProgram(copyProg_);
        glDeleteProgram(smoothProg_);
        GLuint bufs[] = {instVbo_, quadVbo_, uiVbo_, fullVbo_, quadIbo_};
        glDeleteBuffers(5, bufs);
        GLuint vaos[] = {quadVao_, uiVao_, fullVao_};
        glDeleteVertexArrays(3, vaos);
        glDeleteTextures(1, &white_);
        FreeTarget();
        FreeMultisample();
        FreeSmooth();
        // objects still holding ids of this context will re-create them in the next one
        g_context = 0;
        // Objects that outlive the backend find no hook any more, so they cannot list names for a
        // context that is going away.
        Texture::releaseHook = nullptr;
        Mesh::releaseHook = nullptr;
        PostEffect::releaseHook = nullptr;
    }

    bool isGL() const override { return true; }
    bool isSoftware() const override { return software_; }

    // Multisampling wins when antiAliasing is above 1. If that target cannot be made,
    // EnsureMultisample returns 0 and smoothing gets its chance in the same frame; if that fails
    // too, target_ stays 0 and the cameras draw straight into the window.
    void BeginFrame(bool smoothEdges) override {
        // Deleting at the start of the frame means that names released while the previous frame
        // was being built were not pulled out from under its draws.
        Flush();
        // cameras that clear nothing still start from a known frame
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, Screen::width, Screen::height);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        // A depth clear has an effect only while depth writes are on; the draw methods that switch
        // them off switch them on again before they return.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // the 3D image goes through a multisampled target when asked for
        target_ = RenderSettings::antiAliasing > 1 ? EnsureMultisample(RenderSettings::antiAliasing) : 0;
        // else, for edge smoothing, into an image the smoothing pass reads
        smoothing_ = !target_ && smoothEdges && (target_ = EnsureSmooth()) != 0;
        // The chosen target is cleared as well, with the same black, since it still holds the
        // image of the last frame that used it.
        if (target_) {
            glBindFramebuffer(GL_FRAMEBUFFER, target_);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
    }

    // Runs after the last camera and before Draw2D, which writes to the window directly. With
    // target_ at 0 the image is already there. Both paths set target_ back to 0, so a second call
    // in the same frame does nothing.
    void EndCameras(RenderStats& st) override {
        if (!target_) return;
        if (smoothing_) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, smW_, smH_);
            // The pass must replace each pixel of the window, so everything that could reject or
            // mix one is switched off first.
            glDisable(GL_SCISSOR_TEST);
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_BLEND);
            glDisable(GL_CULL_FACE);
            glUseProgram(smoothProg_);
            glUniform1i(lu_.smoothImage, 0);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, smColor_);
            // Set ahead of Note, which builds its key from this field.
            targetKind_ = kWindow;
            Note(smoothProg_, kSmooth, 0, st);
            glBindVertexArray(fullVao_);
            glDrawArrays(GL_TRIANGLES, 0, 6);
            glBindVertexArray(0);
            Count(st, 6);
            st.edgesSmoothed = true;
            smoothing_ = false;
            target_ = 0;
            return;
        }
        // Blitting from a multisampled framebuffer to a plain one averages the samples of each
        // pixel. Such a resolve needs source and destination rectangles of equal size, and a
        // scissor left on would cut it.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        glBlitFramebuffer(0, 0, msW_, msH_, 0, 0, msW_, msH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        target_ = 0;
    }

    // Draws one camera into target_, or into its own image when it has an effect, which
    // ApplyEffect then brings to target_. Opaque meshes come first, then the sky in the pixels
    // they left, then transparent meshes and last the sprites and particles; these blend with what
    // is behind them, so it must already be there.
    void DrawCamera(Camera& cam, const CameraDrawList& list, RenderStats& st) override {
        int W = Screen::width, H = Screen::height;
        // cam.rect holds fractions of the window, with y counted from the bottom as glViewport
        // does. At W = 1280, x = 0.5 and z = 0.5 give a viewport starting at pixel 640 and 640
        // wide. Sizes are at least 1, so that a tiny rectangle still gets a target that can exist.
        int vx = static_cast<int>(std::lround(cam.rect.x * W)), vy = static_cast<int>(std::lround(cam.rect.y * H));
        int vw = std::max(1, static_cast<int>(std::lround(cam.rect.z * W)));
        int vh = std::max(1, static_cast<int>(std::lround(cam.rect.w * H)));
        bool effect = list.postEffect != nullptr;
        // The effect image is just as large as the camera's rectangle, so drawing starts at its
        // corner; vx and vy matter again only when ApplyEffect places it.
        if (effect) {
            EnsureTarget(vw, vh);
            glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
            glViewport(0, 0, vw, vh);
            glDisable(GL_SCISSOR_TEST);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, target_);
            glViewport(vx, vy, vw, vh);
            // glClear ignores the viewport. Without the scissor, clearing for one camera would
            // wipe what others drew elsewhere in the window.
            glEnable(GL_SCISSOR_TEST);
            glScissor(vx, vy, vw, vh);
        }
        targetKind_ = effect ? kEffectImage : KindOf(target_);
        Clear(cam, effect);

        Mat4 view = cam.worldToCameraMatrix();
        Mat4 proj = cam.projectionMatrix();
        // Fills draws_, opaqueDraws_ and the instance buffer that both DrawMeshes calls below
        // read, so it has to come first.
        PrepareMeshes(cam, view, list, st);
        DrawMeshes(cam, view, proj, 0, opaqueDraws_, st);
        // The sky passes the depth test only where nothing opaque was written, and must be there
        // before transparent meshes blend over it.
        if (cam.clearFlags == CameraClearFlags::Skybox) DrawSky(cam, st);
        DrawMeshes(cam, view, proj, opaqueDraws_, draws_.size(), st);
        DrawWorldQuads(cam, proj * view, list, st);

        if (effect) ApplyEffect(cam, *list.postEffect, vx, vy, vw, vh, st);
        glDisable(GL_SCISSOR_TEST);
        // Textures, meshes and effect programs created during this camera are handed to the
        // statistics, and the counter starts again for the next one.
        st.firstUploads += uploads_;
        uploads_ = 0;
    }

    // Draws the list into the window in the order given, with no depth test, so later quads cover
    // earlier ones. It binds framebuffer 0 itself and must therefore follow EndCameras.
    void Draw2D(const std::vector<Quad2D>& quads, RenderStats& st) override {
        if (quads.empty()) return;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, Screen::width, Screen::height);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
        // 0.75. Using the source alpha as factor for alpha as well would give 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        ui_.clear();
        // grown with room to spare: a screen with a few more quads than ever before allocates seldom
        if (ui_.capacity() < quads.size() * 4) ui_.reserve(std::max<size_t>(quads.size() * 8, 4 * Draw2D::kRoom));
        for (const Quad2D& q : quads) {
            Vec4 c = ToVec(q.color);
            for (int k = 0; k < 4; ++k) ui_.push_back({q.pos[k], q.uv[k], c});
        }
        // Has to stand before the layout is bound below, because growing the index list binds both
        // layouts and ends with none bound.
        EnsureQuadIndices(quads.size());
        targetKind_ = kWindow;
        glUseProgram(uiProg_);
        glUniform2f(lu_.uiScreen, static_cast<float>(Screen::width), static_cast<float>(Screen::height));
        glUniform1i(lu_.uiTex, 0);
        glBindVertexArray(uiVao_);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
        StreamData(GL_ARRAY_BUFFER, ui_.data(), ui_.size() * sizeof(UiVertex));
        up_.bytes += static_cast<long>(ui_.size() * sizeof(UiVertex));
        glActiveTexture(GL_TEXTURE0);
        size_t start = 0;
        // Neighbouring quads with the same texture share one draw call, and i runs one past the
        // end to send the last run. For textures A A B, i = 2 draws quads 0 and 1, and i = 3 draws
        // quad 2. Runs further apart are not joined, since that would change what covers what.
        for (size_t i = 1; i <= quads.size(); ++i) {
            if (i < quads.size() && quads[i].texture == quads[start].texture) continue;
            // the interface's pictures (words among them) come and go: only their sampling counts
            countUploads_ = false;
            glBindTexture(GL_TEXTURE_2D, Tex(quads[start].texture));
            countUploads_ = true;
            // Comes after Tex, which finishes a picture still being painted before its size and
            // pixels are looked at here.
            Note(uiProg_, kUi, SamplerBits(quads[start].texture), st);
            DrawQuads(start, i - start, st);
            start = i;
        }
        glBindVertexArray(0);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }

    // Meant for loading time. The first half uploads meshes and textures, reserves room and
    // compiles effects; the second draws the combinations of program, target, state and sampling
    // that a frame is expected to use. The second half needs a camera to read sky, fog and light
    // settings from.
    void Prepare(const PrepareList& p, RenderStats& st) override {
        Flush();
        for (Mesh* m : p.meshes) {
            // with its lighter twins, each drawn in place of the one before further off
            for (Mesh* twin = m; twin; twin = twin->coarse.get()) BindMesh(*twin);
        }
        // BindMesh leaves its layout bound, and an index buffer bound later would be recorded in
        // that mesh.
        glBindVertexArray(0);
        for (Texture* t : p.meshTextures) Tex(t);
        for (Texture* t : p.quadTextures) Tex(t);
        // room for every sprite and full particle system at once, so a busy frame needs no more
        if (quads_.capacity() < 4 * p.worldQuads) quads_.reserve(4 * p.worldQuads);
        if (batches_.capacity() < p.quadSources) batches_.reserve(p.quadSources);
        EnsureQuadIndices(p.worldQuads);
        for (PostEffect* e : p.effects) {
            // Called for its side effect: the program is compiled and linked now and found ready
            // by ApplyEffect later.
            EffectProgram(*e);
            for (auto& [n, t] : e->textures) Tex(t.get());
        }
        // What was loaded here does not count as a first upload during play.
        uploads_ = 0;
        Camera* cam = p.cameras.empty() ? nullptr : p.cameras.front();
        if (!cam) return;
        // Mesa's software renderer builds a shader variant for each program, target format,
        // blending and depth state and way of sampling the bound picture, the first time a
        // draw needs it: each is drawn here once, into one pixel of every target a frame can use.
        std::vector<Texture*> meshKinds = OnePerSampling(p.meshTextures), quadKinds = OnePerSampling(p.quadTextures);
        // The sample pictures are kept, so a later Prepare does not make them again.
        if (uiKinds_.empty()) {
            // the interface's pictures are made as it goes (words among them): every way to sample one
            for (int k = 0; k < 16; ++k) {
                // The four bits of k stand for filter, wrap, width and height, as in SamplerBits.
                // A side of 2 is a power of two and 3 is not; k = 6, for instance, gives a
                // nearest, repeating picture 2 wide and 3 high.
                auto t = std::make_unique<Texture>((k & 4) ? 2 : 3, (k & 8) ? 2 : 3);
                t->linearFilter = k & 1;
                t->repeat = k & 2;
                uiKinds_.push_back(std::move(t));
            }
        }
        std::vector<Texture*> uiKinds;
        for (auto& t : uiKinds_) uiKinds.push_back(t.get());
        // The result starts with a null entry for plain white. Combination 14 (nearest, repeating,
        // both sides a power of two) is sampled just like white, so it drops out.
        uiKinds = OnePerSampling(uiKinds);
        // The triangle reaches from (-1, -1) to 3 on both axes, which covers the whole clip square
        // with one shape. Its corners run clockwise, the front side of an unmirrored opaque draw.
        if (!warmMesh_) {
            warmMesh_ = std::make_unique<Mesh>();
            // one triangle over the whole view (drawn with identity matrices)
            warmMesh_->vertices = {{{-1, -1, 0.5f}, {0, 0, -1}, {0, 0}}, {{-1, 3, 0.5f}, {0, 0, -1}, {0, 2}}, {{3, -1, 0.5f}, {0, 0, -1}, {2, 0}}};
        }
        const Mat4 I(1.f);
        struct Target {
            GLuint fbo;
            Kind kind;
        };
        // The window is in the list in any case, since effects and interface can draw into it
        // whatever the settings are.
        std::vector<Target> targets = {{0, kWindow}};
        if (RenderSettings::antiAliasing > 1)
            if (GLuint ms = EnsureMultisample(RenderSettings::antiAliasing)) targets.push_back({ms, kMultisample});
        if (GLuint sm = EnsureSmooth()) targets.push_back({sm, kSmoothImage});
        // There is one effect image, so the last camera found with an effect decides the size it
        // is given here.
        Camera* effectCam = nullptr;
        for (PostEffect* e : p.effects)
            if (auto* c = e->gameObject().GetComponent<Camera>()) effectCam = c;
        if (effectCam) {
            // Rounded exactly as in DrawCamera, so that EnsureTarget finds the size it wants in
            // play and keeps this image instead of making another.
            int vw = std::max(1, static_cast<int>(std::lround(effectCam->rect.z * Screen::width)));
            int vh = std::max(1, static_cast<int>(std::lround(effectCam->rect.w * Screen::height)));
            EnsureTarget(vw, vh);
            targets.push_back({fbo_, kEffectImage});
        }
        for (const Target& t : targets) {
            glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
            // One pixel is enough to make the driver prepare a state and keeps the fill cost of
            // all these draws tiny.
            glViewport(0, 0, 1, 1);
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, 0, 1, 1);
            targetKind_ = t.kind;
            // the scene's meshes: opaque, opaque mirrored, then transparent, for each way of
            // sampling, from the instance buffer's start and from further on
            inst_.assign(2, {I, Vec4(1, 1, 1, 0), Vec4(1, 0, 0, 0.5f)});
            draws_.clear();
            // Instance 1 lies past the start of the buffer, which Note records as a layout of its
            // own. With n ways of sampling this makes 4n opaque entries, followed by 2n
            // transparent ones below.
            for (size_t first : {0, 1})
                for (Texture* tex : meshKinds) {
                    draws_.push_back({warmMesh_.get(), tex, first, 1, false});
                    draws_.push_back({warmMesh_.get(), tex, first, 1, true});
                }
            opaqueDraws_ = draws_.size();
            for (size_t first : {0, 1})
                for (Texture* tex : meshKinds) draws_.push_back({warmMesh_.get(), tex, first, 1, false});
            // PrepareMeshes is bypassed, so the two instances are sent by hand before DrawMeshes
            // points its attributes at them.
            glBindBuffer(GL_ARRAY_BUFFER, instVbo_);
            StreamData(GL_ARRAY_BUFFER, inst_.data(), inst_.size() * sizeof(Instance));
            DrawMeshes(*cam, I, I, 0, opaqueDraws_, st);
            // Both skies are drawn whichever one the camera asks for, since it may change during
            // play.
            DrawSky(*cam, st, 0);
            DrawSky(*cam, st, 1);
            DrawMeshes(*cam, I, I, opaqueDraws_, draws_.size(), st);
            // sprites and particles
            quads_.clear();
            batches_.clear();
            for (Texture* tex : quadKinds) {
                batches_.push_back({tex, quads_.size() / 4, 1});
                // the one triangle, as a quad with its last corner twice
                for (int k : {0, 1, 2, 2}) quads_.push_back({warmMesh_->vertices[static_cast<size_t>(k)].position, warmMesh_->vertices[static_cast<size_t>(k)].uv, Vec4(1, 1, 1, 0)});
            }
            DrawQuadBatches(I, st);
            glDisable(GL_SCISSOR_TEST);
            // The effect image is what an effect reads. Drawing an effect into it would read and
            // write the same texture at once.
            if (t.kind == kEffectImage) continue;
            // an image effect draws into this target
            target_ = t.fbo;
            for (PostEffect* e : p.effects)
                if (auto* c = e->gameObject().GetComponent<Camera>()) {
                    // With target_ set to this framebuffer, the effect ends up here just as it
                    // would at the end of DrawCamera.
                    ApplyEffect(*c, *e, 0, 0, 1, 1, st);
                    // the plain copy too: the image goes through it while the shader is off
                    std::string keep = std::move(e->fragmentSource);
                    // A string that was moved from may still hold anything, so it is emptied
                    // explicitly: only an empty source makes EffectProgram choose the plain copy.
                    // The compiled program stays with the effect, and putting the source back
                    // needs no new compile.
                    e->fragmentSource.clear();
                    ApplyEffect(*c, *e, 0, 0, 1, 1, st);
                    e->fragmentSource = std::move(keep);
                }
            target_ = 0;
        }
        // the smoothing pass, then the interface, into the window
        if (smFbo_) {
            // Sets the two fields as BeginFrame would, so that EndCameras takes its smoothing
            // path; it resets both before it returns.
            target_ = smFbo_;
            smoothing_ = true;
            EndCameras(st);
        }
        std::vector<Quad2D> quads;
        for (Texture* tex : uiKinds) {
            // One pixel of the window with alpha 0, so the draw builds its state without leaving a
            // visible mark.
            Quad2D q;
            q.pos[0] = {0, 0};
            q.pos[1] = {1, 0};
            q.pos[2] = {1, 1};
            q.pos[3] = {0, 1};
            q.color = Color(1, 1, 1, 0);
            q.texture = tex;
            quads.push_back(q);
        }
        // OnePerSampling returns at least its null entry, so there is a first quad to copy.
        Quad2D plain = quads.front();
        plain.texture = nullptr;
        quads.push_back(plain);
        Draw2D(quads, st);
        // leave every target as a frame expects to find it
        for (const Target& t : targets) {
            glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
            // The warm-up left a pixel and some depth in each target, which are wiped before the
            // first real frame.
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        draws_.clear();
        opaqueDraws_ = 0;
        quads_.clear();
        batches_.clear();
        target_ = 0;
        smoothing_ = false;
        // The counters are emptied so that the first draw of play is not charged with the uploads
        // made while loading.
        uploads_ = 0;
        up_ = {};
        // Waits until the driver has carried out everything queued, so the cost falls here and not
        // in the first frame shown.
        glFinish();
    }

    // Copies the window's back buffer into rgba, top row first, so it has to run before the
    // buffers are swapped. w and h are set even when it returns false, and rgba is then left as it
    // was.
    bool ReadPixels(int& w, int& h, std::vector<uint8_t>& rgba) override {
        w = Screen::width;
        h = Screen::height;
        if (w <= 0 || h <= 0) return false;
        std::vector<uint8_t> raw(static_cast<size_t>(w) * h * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
        if (glGetError() != GL_NO_ERROR) return false;
        // GL rows start at the bottom
        rgba.resize(raw.size());
        // Row y of the result comes from row h - 1 - y of the GL data: with h = 3, the top row is
        // read from raw row 2.
        size_t row = static_cast<size_t>(w) * 4;
        for (int y = 0; y < h; ++y)
            std::copy_n(&raw[static_cast<size_t>(h - 1 - y) * row], row, &rgba[static_cast<size_t>(y) * row]);
        for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the window is opaque
        return true;
    }

private:
    // one draw call of `vertices` corners in triangles, with the uploads made since the last one
    void Count(RenderStats& st, long vertices) {
        // For instanced draws the caller passes index count times instances, so these figures tell
        // what was asked for, not how many corners the driver really shaded.
        ++st.drawCalls;
        st.vertices += vertices;
        st.triangles += vertices / 3;
        st.textureUploads += up_.textures;
        st.meshUploads += up_.meshes;
        st.uploadBytes += up_.bytes;
        up_ = {};
    }

    // posDims picks the layout: 3 for QuadVertex, anything else for UiVertex. Each attribute
    // pointer records the buffer bound at that moment, so vbo must be bound before the pointers
    // are set; streaming new data into that buffer later needs no new setup.
    void MakeVao(GLuint& vao, GLuint& vbo, int posDims) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        if (posDims == 3) {
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, pos)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, color)));
        } else {
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, pos)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, color)));
        }
        glBindVertexArray(0);
    }

    // A uniform the linker dropped gets location -1, which the glUniform calls ignore, so unused
    // names need no check.
    void CacheMeshUniforms() {
        auto L = [this](const char* n) { return glGetUniformLocation(meshProg_, n); };
        mu_.view = L("u_view");
        mu_.proj = L("u_proj");
        mu_.near = L("_NearCurve");
        mu_.far = L("_FarCurve");
        mu_.dist = L("_Dist");
        mu_.tex = L("u_tex");
        mu_.toCam = L("u_toCamera");
        mu_.ambSky = L("u_ambSky");
        mu_.ambGround = L("u_ambGround");
        mu_.fog = L("u_fog");
        mu_.fogColor = L("u_fogColor");
        mu_.lightCount = L("u_lightCount");
        // The name of an array gives the place of its first element, and DrawMeshes fills as many
        // elements from there as there are lights.
        mu_.lightDir = L("u_lightDir");
        mu_.lightColor = L("u_lightColor");
    }

    // Where the uniforms of the built-in programs are, asked once: a question to the driver
    // waits for every call queued before it when Mesa runs the GL on its own thread.
    void CacheUniforms() {
        lu_.smoothImage = glGetUniformLocation(smoothProg_, "u_image");
        lu_.uiScreen = glGetUniformLocation(uiProg_, "u_screen");
        lu_.uiTex = glGetUniformLocation(uiProg_, "u_tex");
        lu_.quadViewProj = glGetUniformLocation(quadProg_, "u_viewProj");
        lu_.quadTex = glGetUniformLocation(quadProg_, "u_tex");
        lu_.skyBottom = glGetUniformLocation(skyProg_, "u_bottom");
        lu_.skyTop = glGetUniformLocation(skyProg_, "u_top");
        // Both sky programs have u_bottom and u_top, but a location is only valid for the program
        // it was asked of, so each has its own fields.
        auto W = [this](const char* n) { return glGetUniformLocation(worldSkyProg_, n); };
        lu_.worldBottom = W("u_bottom");
        lu_.worldTop = W("u_top");
        lu_.worldFwd = W("u_fwd");
        lu_.worldRight = W("u_right");
        lu_.worldUp = W("u_up");
        lu_.worldTan = W("u_tan");
        lu_.worldGround = W("u_ground");
        lu_.worldHills = W("u_hills");
    }

    // an image effect program's uniforms, looked up the first time it is drawn
    struct EffectUniforms {
        // Starts at -1, so setting a uniform that an effect does not use is simply ignored.
        GLint mainTex = -1, depthTex = -1, params = -1, cameraPos = -1, time = -1;
        std::vector<std::pair<std::string, GLint>> samplers;  // besides the image and its depth
        std::unordered_map<std::string, GLint> named;
        // Remembers misses too: a parameter that the program does not have is stored as -1 and the
        // driver is not asked about it again.
        GLint Named(GLuint prog, const std::string& n) {
            auto it = named.find(n);
            if (it == named.end()) it = named.emplace(n, glGetUniformLocation(prog, n.c_str())).first;
            return it->second;
        }
    };
    // The reference stays valid while more programs are added, because an unordered_map does not
    // move its elements when it grows. EffectProgram erases the entry when a newly linked program
    // gets the same number.
    EffectUniforms& EffectLocations(GLuint prog) {
        auto [it, fresh] = effectUniforms_.try_emplace(prog);
        EffectUniforms& L = it->second;
        if (!fresh) return L;
        L.mainTex = glGetUniformLocation(prog, "_MainTex");
        L.depthTex = glGetUniformLocation(prog, "_CameraDepthTexture");
        L.params = glGetUniformLocation(prog, "_CameraParams");
        L.cameraPos = glGetUniformLocation(prog, "_WorldSpaceCameraPos");
        L.time = glGetUniformLocation(prog, "_Time");
        GLint count = 0;
        glGetProgramiv(prog, GL_ACTIVE_UNIFORMS, &count);
        // Walks the uniforms the linker kept, so that ApplyEffect can give each extra sampler a
        // texture even when the effect has none by that name.
        for (GLint i = 0; i < count; ++i) {
            char name[128];
            GLsizei len = 0;
            GLint size = 0;
            GLenum type = 0;
            glGetActiveUniform(prog, static_cast<GLuint>(i), sizeof name, &len, &size, &type, name);
            if (type != GL_SAMPLER_2D) continue;
            std::string n(name, static_cast<size_t>(len));
            // These two have fixed units, 0 and 1; listing them would make ApplyEffect bind
            // something else for them.
            if (n == "_MainTex" || n == "_CameraDepthTexture") continue;
            GLint loc = glGetUniformLocation(prog, n.c_str());
            L.samplers.emplace_back(std::move(n), loc);
        }
        return L;
    }

    // A frame's vertices or instances into the bound buffer, in pieces: Mesa's GL thread
    // copies a call's data into its queue only up to a few kilobytes, and a larger call
    // waits until the whole queue before it has run.
    static void StreamData(GLenum target, const void* data, size_t bytes) {
        constexpr size_t kPiece = 4096;
        // Null data asks for fresh storage, so draws already queued keep the old contents and the
        // processor need not wait for them.
        glBufferData(target, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
        const auto* p = static_cast<const char*>(data);
        // The last piece is cut to what is left: 10000 bytes go out as 4096, 4096 and 1808.
        for (size_t off = 0; off < bytes; off += kPiece)
            glBufferSubData(target, static_cast<GLintptr>(off), static_cast<GLsizeiptr>(std::min(kPiece, bytes - off)), p + off);
    }

    // Called where no draw of the current frame can still depend on a listed name: at the start of
    // a frame, before preparing and at shutdown. Programs are deleted one by one, as GL has no
    // call for a whole array of them.
    void Flush() {
        if (!g_garbage.textures.empty()) glDeleteTextures(static_cast<GLsizei>(g_garbage.textures.size()), g_garbage.textures.data());
        if (!g_garbage.buffers.empty()) glDeleteBuffers(static_cast<GLsizei>(g_garbage.buffers.size()), g_garbage.buffers.data());
        if (!g_garbage.arrays.empty()) glDeleteVertexArrays(static_cast<GLsizei>(g_garbage.arrays.size()), g_garbage.arrays.data());
        for (GLuint p : g_garbage.programs) glDeleteProgram(p);
        // emptied, keeping their room: a word's picture let go in play lists its name without allocating
        g_garbage.textures.clear();
        g_garbage.buffers.clear();
        g_garbage.arrays.clear();
        g_garbage.programs.clear();
    }

    // Returns the GL name to bind for t, creating or refreshing it first. When it does, t is left
    // bound on the active texture unit, so the caller has to select the unit before calling.
    GLuint Tex(Texture* t) {
        // a picture still painted on another thread is finished before its first upload
        if (t && t->uploadedVersion != t->version) t->WaitPainted();
        // A missing or empty picture, or one with fewer bytes than its size needs, is drawn as
        // white, so glTexImage2D does not read past the end of pixels. The cast keeps the product
        // from overflowing an int: 32768 x 32768 x 4 would not fit one.
        if (!t || t->width <= 0 || t->height <= 0 || t->pixels.size() < static_cast<size_t>(t->width) * t->height * 4) return white_;
        // The name belongs to a context that is gone. It is forgotten without deleting, and a new
        // one is made below.
        if (t->glContext != g_context) {
            t->glId = 0;
            t->uploadedVersion = 0;
        }
        if (!t->glId) {
            glGenTextures(1, &t->glId);
            t->glContext = g_context;
            // Draw2D switches this off around its own pictures, which are expected to appear
            // during play.
            if (countUploads_) ++uploads_;
        }
        glBindTexture(GL_TEXTURE_2D, t->glId);
        // The version tells whether pixels changed since the last upload, so code that paints into
        // a texture has to raise it for the change to show.
        if (t->uploadedVersion != t->version) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels.data());
            ++up_.textures;
            up_.bytes += static_cast<long>(t->width) * t->height * 4;
            // Filter and wrap are set only together with an upload; changing linearFilter or
            // repeat afterwards has no effect until the version changes too.
            GLint f = t->linearFilter ? GL_LINEAR : GL_NEAREST;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
            GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
            // no mipmaps: filtering between them costs a processor-drawn frame several times
            // the whole scene; the ground textures are soft and the fog hides the distance
            t->uploadedVersion = t->version;
        }
        return t->glId;
    }

    // binds the mesh's VAO, uploading it when new or changed
    void BindMesh(Mesh& m) {
        // As in Tex, names of an earlier context are dropped and all three objects are made again.
        if (m.glContext != g_context) {
            m.glVbo = m.glVao = m.glEbo = 0;
            m.uploadedVersion = 0;
        }
        if (!m.glVao) {
            ++uploads_;
            glGenVertexArrays(1, &m.glVao);
            glGenBuffers(1, &m.glVbo);
            glGenBuffers(1, &m.glEbo);
            m.glContext = g_context;
            glBindVertexArray(m.glVao);
            // The index buffer binding is stored in the layout, so binding the layout later brings
            // it back; the index upload further down relies on that.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.glEbo);
            glBindBuffer(GL_ARRAY_BUFFER, m.glVbo);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
            // Locations 3 to 8 step once per instance instead of once per corner. Their pointers
            // are not set here, since DrawMeshes moves them to the first instance of each draw.
            for (int i = 3; i <= 8; ++i) {
                glEnableVertexAttribArray(static_cast<GLuint>(i));
                glVertexAttribDivisor(static_cast<GLuint>(i), 1);
            }
        } else {
            glBindVertexArray(m.glVao);
        }
        if (m.uploadedVersion != m.version) {
            // Corners shared by faces with the same normal are shaded once:
            // index the triangle list by position, normal and uv.
            std::vector<Vertex> unique;
            std::vector<uint32_t> index;
            // The key is the raw bytes, so only bit-identical corners merge; 0.0 and -0.0 stay
            // apart. Two triangles of a flat rectangle have 6 corners, of which 4 remain when
            // position, normal and uv agree along the shared edge.
            std::unordered_map<std::string, uint32_t> seen;
            index.reserve(m.vertices.size());
            for (const Vertex& v : m.vertices) {
                // Built field by field, so that other bytes of Vertex, such as padding, cannot
                // keep equal corners apart.
                std::string key(reinterpret_cast<const char*>(&v.position), sizeof(Vec3));
                key.append(reinterpret_cast<const char*>(&v.normal), sizeof(Vec3));
                key.append(reinterpret_cast<const char*>(&v.uv), sizeof(Vec2));
                // The size of unique before the push is the place the new corner will get. If the
                // key is known, nothing is inserted and the earlier number is used.
                auto [it, fresh] = seen.try_emplace(std::move(key), static_cast<uint32_t>(unique.size()));
                if (fresh) unique.push_back(v);
                index.push_back(it->second);
            }
            // A layout does not bring back the plain array buffer binding, so it is bound again
            // for a mesh whose layout already existed.
            glBindBuffer(GL_ARRAY_BUFFER, m.glVbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(unique.size() * sizeof(Vertex)), unique.data(), GL_STATIC_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(index.size() * sizeof(uint32_t)), index.data(), GL_STATIC_DRAW);
            // The number of list entries, not of unique corners; DrawMeshes passes it to the draw
            // call.
            m.glIndexCount = static_cast<int>(index.size());
            m.uploadedVersion = m.version;
            ++up_.meshes;
            up_.bytes += static_cast<long>(unique.size() * sizeof(Vertex) + index.size() * sizeof(uint32_t));
        }
    }

    // Works on the framebuffer already bound. For a camera without an effect the scissor set by
    // DrawCamera keeps it inside the camera's rectangle.
    void Clear(Camera& cam, bool offscreen) {
        CameraClearFlags flags = cam.clearFlags;
        // an off-screen image starts undefined: give it the camera's background
        if (offscreen && (flags == CameraClearFlags::Depth || flags == CameraClearFlags::Nothing)) flags = CameraClearFlags::SolidColor;
        // With depth writes off, glClear would leave the old depth in place.
        glDepthMask(GL_TRUE);
        switch (flags) {
        case CameraClearFlags::SolidColor: {
            Color c = cam.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Skybox: glClear(GL_DEPTH_BUFFER_BIT); break;  // the sky comes after the opaque meshes
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
        }
    }

    // every pixel still at the far plane gets the sky
    // world: -1 as the camera asks, 0 the plain gradient, 1 the world sky
    void DrawSky(Camera& cam, RenderStats& st, int world = -1) {
        glEnable(GL_DEPTH_TEST);
        // The sky lies at depth 1.0, exactly the cleared value, so a strict less-than test would
        // reject it everywhere. Depth writes are off, as this depth is there already.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        GLuint prog = skyProg_;
        // With world at -1 the camera gets the world sky only if its ground colour has some alpha
        // and it is a perspective camera, because the shader builds its rays from a field of view.
        if (world < 0 ? cam.groundColor.a > 0 && !cam.orthographic : world > 0) {
            prog = worldSkyProg_;
            glUseProgram(prog);
            const Transform& t = cam.transform();
            Vec3 f = t.forward(), r = t.right(), u = t.up();
            // Half the field of view in radians. For 60 degrees ty is 0.577, and with an aspect of
            // 16:9 the horizontal value sent below is 1.026.
            float ty = std::tan(cam.fieldOfView * 0.5f * 3.14159265f / 180.f);
            glUniform3f(lu_.worldFwd, f.x, f.y, f.z);
            glUniform3f(lu_.worldRight, r.x, r.y, r.z);
            glUniform3f(lu_.worldUp, u.x, u.y, u.z);
            glUniform2f(lu_.worldTan, ty * cam.aspect(), ty);
            // The temporary lives until the end of the full expression, so its address is still
            // valid while GL copies the four floats.
            glUniform4fv(lu_.worldGround, 1, &ToVec(cam.groundColor)[0]);
            Color h = cam.hillColor;
            // A hill colour without alpha turns the hills off: with height 0 the shader's hill
            // line is the horizon itself, and no ray falls between the two.
            glUniform4f(lu_.worldHills, h.r, h.g, h.b, h.a > 0 ? cam.hillHeight : 0.f);
        } else {
            glUseProgram(prog);
        }
        const bool worldSky = prog == worldSkyProg_;
        glUniform4fv(worldSky ? lu_.worldBottom : lu_.skyBottom, 1, &ToVec(cam.backgroundColor)[0]);
        glUniform4fv(worldSky ? lu_.worldTop : lu_.skyTop, 1, &ToVec(cam.skyColor)[0]);
        Note(prog, kSky, 0, st);
        glBindVertexArray(fullVao_);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        Count(st, 6);
        glDepthMask(GL_TRUE);
        glBindVertexArray(0);
    }

    // Instances of every mesh the camera sees, uploaded once: opaque batches
    // (mirrored instances apart, their corners wind the other way), then the
    // transparent ones in their far-to-near order. Meshes outside the view are left out.
    void PrepareMeshes(Camera& cam, const Mat4& view, const CameraDrawList& list, RenderStats& st) {
        // Both are reset before the early return below, so a camera without meshes does not draw
        // the list of the camera before it.
        draws_.clear();
        opaqueDraws_ = 0;
        size_t total = list.opaque.size() + list.transparent.size();
        if (size_t room = list.opaque.capacity() + list.transparent.capacity(); inst_.capacity() < room) {
            // as much room as the draw lists have (set with the scene), so no frame grows these
            inst_.reserve(room);
            draws_.reserve(room);
            for (auto& g : groups_) g.reserve(list.opaque.capacity());
        }
        // Sized for the case that nothing is culled; k counts the entries really filled, and only
        // those are uploaded.
        inst_.resize(total);
        if (total == 0) return;
        const float dist = Shader::GetGlobalFloat("_Dist");
        const Vec4 nearC = Shader::GetGlobalVector("_NearCurve"), farC = Shader::GetGlobalVector("_FarCurve");
        // Must give the same result as CurveOffset in kMeshVS, or meshes would be culled where
        // they are in fact drawn. With _Dist 100 and z 200, d is 2, so a near curve of 1 and a far
        // curve of 10 bend by 4 + 10 * 0.008 = 4.08.
        auto bend = [&](float z) {
            if (dist <= 0) return Vec2(0);
            float d = std::max(z, 0.f) / dist, d2 = d * d, d3 = d2 * d * 0.001f;
            return Vec2(nearC.x * d2 + farC.x * d3, nearC.y * d2 + farC.y * d3);
        };
        // side planes of the view through the camera, as unit normals in camera space
        const bool persp = !cam.orthographic;
        // tx and ty are half the width and height of the view at depth 1, so at depth z the view
        // reaches to tx * z and ty * z.
        const float ty = std::tan(cam.fieldOfView * 0.5f * 3.14159265f / 180.f), tx = ty * cam.aspect();
        // These scale a sideways overshoot to a true distance from the slanted plane. At a field
        // of view of 90 degrees ty is 1 and ny is 0.707.
        const float nx = 1.f / std::sqrt(1.f + tx * tx), ny = 1.f / std::sqrt(1.f + ty * ty);
        // a round mesh this few pixels across (in radius) is drawn with its lightest twin
        // whose outline stays this close to a circle
        const float pixelsPerUnit = cam.pixelHeight() * 0.5f / ty, kTwinBelowPixels = 10.f, kOutlinePixels = 1.25f;
        // 0 stands for no fog, which switches off the fog test in seen.
        const float fogEnd = cam.fogEnd > cam.fogStart ? cam.fogEnd : 0.f;
        // With w = 0 the direction is only turned, not moved. Its dot product with a camera-space
        // point tells how far that point is above the camera.
        const Vec3 worldUp = Vec3(view * Vec4(0.f, 1.f, 0.f, 0.f));
        int level = 0;  // 0: the mesh itself, 1: its coarse twin, 2: the twin's twin...
        // Tells whether a mesh can be visible and, as a side effect, leaves in level the twin to
        // use, so level must be read before the next call. An orthographic camera skips the tests:
        // everything is drawn with its full mesh.
        auto seen = [&](MeshRenderer* r, const Mat4& model) {
            level = 0;
            if (!persp) return true;
            Vec3 c;
            float rad;
            r->mesh->BoundingSphere(c, rad);
            // The longest column of the matrix is the largest scale, so the sphere still encloses
            // the mesh when it is stretched unevenly: scales of 1, 3 and 2 enlarge the radius by
            // 3.
            float scale = std::sqrt(std::max({glm::dot(Vec3(model[0]), Vec3(model[0])), glm::dot(Vec3(model[1]), Vec3(model[1])),
                                              glm::dot(Vec3(model[2]), Vec3(model[2]))}));
            rad *= scale;
            Vec3 v = Vec3(view * (model * Vec4(c, 1.f)));
            // Tested before bending, which moves only x and y and leaves the depth alone.
            if (v.z + rad < cam.nearClipPlane || v.z - rad > cam.farClipPlane) return false;
            const float nearSide = glm::length(v) - rad;  // unbent, as the fog measures it
            // Requiring v.z > rad keeps the division below away from zero and leaves meshes around
            // the camera alone. The comparison is the pixel radius against its limit, multiplied
            // out by the depth.
            if (r->mesh->coarse && v.z > rad && rad * pixelsPerUnit < kTwinBelowPixels * v.z) {
                const float px = rad * pixelsPerUnit / v.z;
                // roundDeparture times the pixel radius is the outline error in pixels. At 7.5
                // pixels a twin with 0.1 is off by 0.75 and is taken; the next with 0.2 would be
                // off by 1.5, so the walk stops at level 1. The level stays below kLevels, which
                // bounds the index into groups_.
                for (const Mesh* m = r->mesh->coarse.get(); m && level < kLevels - 1 && px * m->roundDeparture < kOutlinePixels;
                     m = m->coarse.get())
                    ++level;
            }
            if (r->material->curved) {
                // the bend moves the whole sphere; how much it differs across its depth widens it
                Vec2 o = bend(v.z), lo = bend(v.z - rad), hi = bend(v.z + rad);
                v.x += o.x;
                v.y += o.y;
                rad += std::max(glm::length(lo - o), glm::length(hi - o));
            }
            // wholly past the fog and below the horizon, a mesh is the fog's colour over fogged
            // ground; above the horizon the hills and the sky show behind it, so it stays
            if (fogEnd > 0 && nearSide > fogEnd && glm::dot(v, worldUp) + rad < 0.f) return false;
            // For each pair of side planes, the distance of the centre beyond the plane must be
            // less than the radius. With tx = 1, z = 10 and radius 2, x = 12 gives 2 * 0.707 =
            // 1.41 and is drawn, while x = 13 gives 2.12 and is culled. Taking the absolute value
            // tests left and right at once.
            return (std::abs(v.x) - tx * v.z) * nx < rad && (std::abs(v.y) - ty * v.z) * ny < rad;
        };
        size_t k = 0;
        // Each renderer is added at most once, so k cannot run past the total that inst_ was sized
        // for. Colour and material switches travel with the instance, so renderers with different
        // ones can still share a draw.
        auto add = [&](MeshRenderer* r, const Mat4& model) {
            const Material& m = *r->material;
            inst_[k++] = {model, ToVec(m.color), Vec4(m.lit ? 1.f : 0.f, m.curved ? 1.f : 0.f, m.worldTiling, m.rim)};
        };
        // Finds the end of the run sharing mesh and texture that begins at start. Only neighbours
        // are compared, so how well draws combine depends on the order of the list.
        auto batchEnd = [](const std::vector<MeshRenderer*>& v, size_t start) {
            size_t i = start + 1;
            while (i < v.size() && v[i]->mesh == v[start]->mesh && v[i]->material->texture == v[start]->material->texture) ++i;
            return i;
        };
        // Records the instances added since first as one draw, or nothing when all of them were
        // culled.
        auto push = [&](Mesh* mesh, Texture* tex, size_t first, bool mirrored) {
            if (k > first) draws_.push_back({mesh, tex, first, k - first, mirrored});
        };
        // instances of one batch apart by mesh (itself or a twin) and winding (plain or mirrored)
        auto& groups = groups_;
        const auto& op = list.opaque;
        for (size_t start = 0; start < op.size();) {
            size_t end = batchEnd(op, start);
            Mesh* full = op[start]->mesh.get();
            // An empty mesh is passed over as a whole; start still moves on below, so the loop
            // ends.
            if (!full->vertices.empty()) {
                size_t first = k;
                for (auto& g : groups) g.clear();
                for (size_t i = start; i < end; ++i) {
                    const Mat4& model = op[i]->transform().localToWorldMatrix();
                    if (!seen(op[i], model)) {
                        ++st.culled;
                        continue;
                    }
                    // The group number packs both choices: level 2 with a mirrored matrix gives 2
                    // * 2 + 1 = 5. A negative determinant means the matrix mirrors, which reverses
                    // the winding of the corners.
                    int g = level * 2 + (glm::determinant(glm::mat3(model)) < 0 ? 1 : 0);
                    // The usual case goes straight into inst_. The rest waits in groups_, because
                    // each draw needs its instances in one unbroken stretch.
                    if (g == 0) add(op[i], model);
                    else groups[g].push_back(op[i]);
                }
                Texture* tex = op[start]->material->texture.get();
                push(full, tex, first, false);
                Mesh* twin = full;
                for (int g = 1; g < 2 * kLevels; ++g) {
                    // The twin advances at each even number: group 1 is the mirrored full mesh, 2
                    // and 3 are the first twin, 4 and 5 the second, 6 and 7 the third. This has to
                    // happen before empty groups are skipped, or later groups would get the wrong
                    // mesh.
                    if (g % 2 == 0) twin = twin ? twin->coarse.get() : nullptr;
                    if (groups[g].empty()) continue;
                    first = k;
                    for (MeshRenderer* r : groups[g]) add(r, r->transform().localToWorldMatrix());
                    push(twin, tex, first, g & 1);
                }
            }
            start = end;
        }
        opaqueDraws_ = draws_.size();
        // These are not split by twin or winding, as that would break their far-to-near order. The
        // full mesh is used whatever level says, and mirroring does not matter because transparent
        // draws do not cull faces.
        const auto& tr = list.transparent;
        for (size_t start = 0; start < tr.size();) {
            size_t end = batchEnd(tr, start);
            if (!tr[start]->mesh->vertices.empty()) {
                size_t first = k;
                for (size_t i = start; i < end; ++i) {
                    const Mat4& model = tr[i]->transform().localToWorldMatrix();
                    if (seen(tr[i], model)) add(tr[i], model);
                    else ++st.culled;
                }
                push(tr[start]->mesh.get(), tr[start]->material->texture.get(), first, false);
            }
            start = end;
        }
        if (k == 0) return;
        glBindBuffer(GL_ARRAY_BUFFER, instVbo_);
        // Sends only the k entries in use, once for both DrawMeshes calls of this camera.
        StreamData(GL_ARRAY_BUFFER, inst_.data(), k * sizeof(Instance));
        up_.bytes += static_cast<long>(k * sizeof(Instance));
    }

    // draws_[from, to): opaque ones one-sided and depth-writing, transparent ones blended and two-sided
    void DrawMeshes(Camera& cam, const Mat4& view, const Mat4& proj, size_t from, size_t to, RenderStats& st) {
        if (from >= to) return;
        // One set of blending and depth states covers the whole range, so a range must not span
        // opaqueDraws_.
        const bool opaque = from < opaqueDraws_;
        glUseProgram(meshProg_);
        glUniformMatrix4fv(mu_.view, 1, GL_FALSE, &view[0][0]);
        glUniformMatrix4fv(mu_.proj, 1, GL_FALSE, &proj[0][0]);
        // Read afresh for each call, as the curve globals can change between frames; PrepareMeshes
        // culls with the same three values.
        Vec4 nearC = Shader::GetGlobalVector("_NearCurve"), farC = Shader::GetGlobalVector("_FarCurve");
        glUniform4fv(mu_.near, 1, &nearC[0]);
        glUniform4fv(mu_.far, 1, &farC[0]);
        glUniform1f(mu_.dist, Shader::GetGlobalFloat("_Dist"));
        glUniform1i(mu_.tex, 0);
        // The w component tells the shader how to read the rest. All rays of an orthographic
        // camera are parallel, so the direction back to it is the same everywhere; otherwise the
        // shader subtracts each point from the camera's position.
        Vec4 toCam = cam.orthographic ? Vec4(-cam.transform().forward(), 1.f) : Vec4(cam.transform().position(), 0.f);
        glUniform4fv(mu_.toCam, 1, &toCam[0]);
        Color amb = RenderSettings::ambientLight;
        // An alpha of 0 means the camera sets no colour of its own. If both fall back to
        // ambientLight, the hemisphere term is the same in all directions.
        Color sky = cam.ambientSky.a > 0 ? cam.ambientSky : amb, ground = cam.ambientGround.a > 0 ? cam.ambientGround : amb;
        glUniform3f(mu_.ambSky, sky.r, sky.g, sky.b);
        glUniform3f(mu_.ambGround, ground.r, ground.g, ground.b);
        bool fog = cam.fogEnd > cam.fogStart && !cam.orthographic;
        // The shader multiplies instead of dividing: with start 20 and end 70 the factor is 0.02,
        // so a distance of 45 is fogged by 25 * 0.02 = 0.5. A factor of 0 turns fog off, which
        // also covers an end not beyond its start, where the division is not made.
        glUniform2f(mu_.fog, cam.fogStart, fog ? 1.f / (cam.fogEnd - cam.fogStart) : 0.f);
        glUniform3f(mu_.fogColor, cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b);
        // The shader's light arrays have four entries, so kMaxLights has to stay within four.
        Vec3 dirs[Light::kMaxLights], cols[Light::kMaxLights];
        int n = 0;
        for (Light* l : Light::all()) {
            if (n >= Light::kMaxLights) break;
            // Skipped before anything is stored, so a disabled light does not use up one of the
            // places.
            if (!l->isActiveAndEnabled()) continue;
            dirs[n] = l->direction();
            cols[n] = Vec3(l->color.r, l->color.g, l->color.b) * l->intensity;
            ++n;
        }
        glUniform1i(mu_.lightCount, n);
        if (n) {
            glUniform3fv(mu_.lightDir, n, &dirs[0][0]);
            glUniform3fv(mu_.lightColor, n, &cols[0][0]);
        }
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        if (opaque) {
            // closed meshes: their far side is hidden anyway, so it is never set up or shaded
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        } else {
            // bubbles and glows show their inside too
            glDisable(GL_CULL_FACE);
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        for (size_t d = from; d < to; ++d) {
            const Draw& dr = draws_[d];
            Mesh& mesh = *dr.mesh;
            // Comes before the attribute pointers below, because those are stored in the layout it
            // binds.
            BindMesh(mesh);
            // A pointer refers to whichever array buffer is bound when it is set, and BindMesh may
            // have left the mesh's own buffer there.
            glBindBuffer(GL_ARRAY_BUFFER, instVbo_);
            // GL 3.3 has no draw call that takes a first instance, so the pointers are moved
            // instead: with 96 bytes an instance, first = 5 starts at byte 480.
            size_t off = dr.first * sizeof(Instance);
            // A mat4 attribute takes up four locations, one for each column.
            for (int c = 0; c < 4; ++c)
                glVertexAttribPointer(static_cast<GLuint>(3 + c), 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                      reinterpret_cast<void*>(off + offsetof(Instance, model) + sizeof(Vec4) * c));
            glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(off + offsetof(Instance, color)));
            glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(off + offsetof(Instance, params)));
            glBindTexture(GL_TEXTURE_2D, Tex(dr.tex));
            // a camera looks along +z, so a face towards it winds clockwise on the screen
            // (counter-clockwise for a mirrored instance)
            if (opaque) glFrontFace(dr.mirrored ? GL_CCW : GL_CW);
            // instances past the start of the buffer reach the driver as another vertex layout
            Note(meshProg_, opaque ? (dr.mirrored ? kOpaqueMirrored : kOpaque) : kTransparent, SamplerBits(dr.tex) | (dr.first ? 16u : 0u), st);
            glDrawElementsInstanced(GL_TRIANGLES, mesh.glIndexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(dr.count));
            Count(st, static_cast<long>(mesh.glIndexCount) * static_cast<long>(dr.count));
        }
        // Returns to the state the other passes expect: the quads rely on culling being off, and
        // later clears on depth writes being on.
        glDisable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
    }

    // sprites, then particles: alpha blended, depth tested, no depth writes
    void DrawWorldQuads(Camera& cam, const Mat4& viewProj, const CameraDrawList& list, RenderStats& st) {
        if (list.sprites.empty() && list.particles.empty()) return;
        // The lists are rebuilt for each camera, because particle quads depend on its position and
        // axes; their memory is kept.
        quads_.clear();
        batches_.clear();
        // Opens a batch only when the texture changes, so neighbouring sprites, and even a sprite
        // followed by particles, can share one. first counts quads, hence the division by four
        // corners.
        auto begin = [&](Texture* t) {
            if (batches_.empty() || batches_.back().tex != t) batches_.push_back({t, quads_.size() / 4, 0});
        };
        // Adds to the newest batch, so begin has to be called before it.
        auto push = [&](const Vec3 p[4], const Vec2 uv[4], Vec4 c) {
            for (int k = 0; k < 4; ++k) quads_.push_back({p[k], uv[k], c});
            ++batches_.back().count;
        };
        for (SpriteRenderer* r : list.sprites) {
            const Sprite& s = *r->sprite;
            Texture* t = s.texture.get();
            // A missing or zero size becomes 1, which keeps the divisions below defined.
            float tw = t && t->width ? static_cast<float>(t->width) : 1.f, th = t && t->height ? static_cast<float>(t->height) : 1.f;
            // Turns the sprite's pixel rectangle into texture coordinates: x = 64 and w = 32 in a
            // picture 256 wide give 0.25 to 0.375. Without a texture the range is 0 to 1.
            float u0 = t ? s.x / tw : 0, u1 = t ? (s.x + s.w) / tw : 1;
            float vTop = t ? s.y / th : 0, vBottom = t ? (s.y + s.h) / th : 1;  // rect y counts from the top row
            // Flipping swaps the texture coordinates and leaves the corners in place, so the
            // sprite keeps its position and outline.
            if (r->flipX) std::swap(u0, u1);
            if (r->flipY) std::swap(vTop, vBottom);
            Vec3 p[4];
            r->WorldCorners(p);
            Vec2 uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
            Color c = r->color;
            begin(t);
            push(p, uv, ToVec(c));
        }
        const Transform& ct = cam.transform();
        const Vec3 right = ct.right(), up = ct.up(), fwd = ct.forward(), eye = ct.position();
        // The world size of one pixel at distance 1: at 60 degrees and 1080 pixels it is 1.155 /
        // 1080, about 0.00107. The max guards against a division by zero for a view without
        // height.
        const float pixelAtUnit = 2.f * std::tan(cam.fieldOfView * 0.5f * mathf::Deg2Rad) / std::max(1.f, cam.pixelHeight());
        for (ParticleSystem* ps : list.particles) {
            begin(ps->texture.get());
            Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            Vec3 p[4];
            Color c;
            // QuadFor fills p and c and returns false for a particle that is not to be drawn, so a
            // system can leave an empty batch behind.
            for (const Particle& pt : ps->particles())
                if (ps->QuadFor(pt, eye, fwd, right, up, pixelAtUnit, p, c)) push(p, uv, ToVec(c));
        }
        DrawQuadBatches(viewProj, st);
    }

    // quads_ in batches_, alpha blended, depth tested, no depth writes
    void DrawQuadBatches(const Mat4& viewProj, RenderStats& st) {
        if (quads_.empty()) return;
        // Must run before the layout is bound, as it may bind others and unbinds at the end.
        EnsureQuadIndices(quads_.size() / 4);
        glUseProgram(quadProg_);
        glUniformMatrix4fv(lu_.quadViewProj, 1, GL_FALSE, &viewProj[0][0]);
        glUniform1i(lu_.quadTex, 0);
        glBindVertexArray(quadVao_);
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
        StreamData(GL_ARRAY_BUFFER, quads_.data(), quads_.size() * sizeof(QuadVertex));
        up_.bytes += static_cast<long>(quads_.size() * sizeof(QuadVertex));
        // Quads are hidden by nearer opaque meshes but write no depth themselves, so overlapping
        // ones blend instead of cutting holes into each other.
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE0);
        for (auto& b : batches_) {
            // Left by a particle system that produced no quad.
            if (!b.count) continue;
            glBindTexture(GL_TEXTURE_2D, Tex(b.tex));
            Note(quadProg_, kQuads, SamplerBits(b.tex), st);
            DrawQuads(b.first, b.count, st);
        }
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glBindVertexArray(0);
    }

    // Quads are sent as four corners each, drawn as two triangles through one shared list
    // of corner numbers: a third fewer corners to copy and shade than six a quad.
    void EnsureQuadIndices(size_t quads) {
        if (quads <= quadIndexRoom_) return;
        // At least doubles, so a slowly growing number of quads seldom rebuilds the list: from
        // 16384, a request for 20000 makes room for 32768.
        const size_t room = std::max(quads, quadIndexRoom_ * 2);
        std::vector<uint32_t> index(room * 6);
        for (size_t q = 0; q < room; ++q) {
            const auto v = static_cast<uint32_t>(q * 4);
            // The triangles share the diagonal from corner 0 to corner 2. Quad 2 starts at vertex
            // 8 and gets 8, 9, 10 and 8, 10, 11.
            const uint32_t corners[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
            std::copy_n(corners, 6, &index[q * 6]);
        }
        // the element list belongs to both vertex layouts that draw quads
        for (GLuint vao : {quadVao_, uiVao_}) {
            glBindVertexArray(vao);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
        }
        // The loop leaves a layout with quadIbo_ attached bound, so this fills that buffer, and
        // both layouts see the new contents.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(index.size() * sizeof(uint32_t)), index.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        quadIndexRoom_ = room;
    }

    // `count` quads from quad `first` of the bound quad layout
    void DrawQuads(size_t first, size_t count, RenderStats& st) {
        // With a bound index buffer the pointer argument is a byte offset: first = 3 starts at 3 *
        // 6 * 4 = 72.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT, reinterpret_cast<void*>(first * 6 * sizeof(uint32_t)));
        ++st.drawCalls;
        // Four corners a quad, as the shared ones are sent once; this is why Count, which takes
        // three per triangle, is not used here.
        st.vertices += static_cast<long>(count * 4);
        st.triangles += static_cast<long>(count * 2);
        st.textureUploads += up_.textures;
        st.meshUploads += up_.meshes;
        st.uploadBytes += up_.bytes;
        up_ = {};
    }

    // Makes the image that a camera with an effect draws into, or keeps it while the size fits.
    // Two such cameras of different size make it anew for each of them in every frame.
    void EnsureTarget(int w, int h) {
        if (fbo_ && fboW_ == w && fboH_ == h) return;
        FreeTarget();
        fboW_ = w;
        fboH_ = h;
        fboColor_ = NewTargetTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, w, h);
        // The depth is a texture and not a renderbuffer, because effects read it as
        // _CameraDepthTexture.
        fboDepth_ = NewTargetTexture(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, w, h);
        // Applies to the depth texture just made, which is still bound. With comparison off, a
        // plain sampler2D reads the stored depth.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fboColor_, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, fboDepth_, 0);
        // Unlike the other two targets this one has no fallback: the effect has no image to read
        // without it.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw std::runtime_error("renderer: off-screen target for the image effect is incomplete");
    }

    // 0 when the driver has no multisampled target of that size
    GLuint EnsureMultisample(int samples) {
        // A request above the driver's limit is lowered to it, and the lowered number is the one
        // compared and stored, so the target is not made anew each frame.
        samples = std::min(samples, static_cast<int>(maxSamples_));
        if (samples < 2) return 0;
        int w = Screen::width, h = Screen::height;
        if (msFbo_ && msW_ == w && msH_ == h && msSamples_ == samples) return msFbo_;
        FreeMultisample();
        msW_ = w;
        msH_ = h;
        msSamples_ = samples;
        // Renderbuffers are enough, since this image is only resolved by a blit in EndCameras and
        // not sampled by a shader.
        glGenRenderbuffers(1, &msColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glGenRenderbuffers(1, &msDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
        glGenFramebuffers(1, &msFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
        bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!ok) {
            LogLine(LogLevel::Warning) << "no multisampled target of " << samples << " samples: edges stay hard";
            FreeMultisample();
            // Turning the setting off keeps the next frames from trying, failing and logging
            // again.
            RenderSettings::antiAliasing = 0;
            return 0;
        }
        return msFbo_;
    }

    // the 3D image of the screen's size with a depth buffer, read pixel by pixel by the smoothing pass
    GLuint EnsureSmooth() {
        int w = Screen::width, h = Screen::height;
        // A resized window no longer matches, so the image is made again at the new size on the
        // next request.
        if (smFbo_ && smW_ == w && smH_ == h) return smFbo_;
        FreeSmooth();
        smW_ = w;
        smH_ = h;
        // The colour is a texture because the smoothing shader fetches from it; the depth below
        // serves only the depth test, so a renderbuffer does.
        smColor_ = NewTargetTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, w, h);
        glGenRenderbuffers(1, &smDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, smDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glGenFramebuffers(1, &smFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, smFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, smColor_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, smDepth_);
        bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!ok) {
            LogLine(LogLevel::Warning) << "no off-screen image for edge smoothing: edges stay hard";
            FreeSmooth();
            RenderSettings::edgeSmoothing = false;
            return 0;
        }
        return smFbo_;
    }

    // Names and sizes go back to 0, so EnsureSmooth sees that nothing is there; calling it again,
    // or before anything was made, does nothing. The two below work the same way.
    void FreeSmooth() {
        if (smFbo_) glDeleteFramebuffers(1, &smFbo_);
        if (smColor_) glDeleteTextures(1, &smColor_);
        if (smDepth_) glDeleteRenderbuffers(1, &smDepth_);
        smFbo_ = smColor_ = smDepth_ = 0;
        smW_ = smH_ = 0;
    }

    void FreeMultisample() {
        if (msFbo_) glDeleteFramebuffers(1, &msFbo_);
        if (msColor_) glDeleteRenderbuffers(1, &msColor_);
        if (msDepth_) glDeleteRenderbuffers(1, &msDepth_);
        msFbo_ = msColor_ = msDepth_ = 0;
        msW_ = msH_ = msSamples_ = 0;
    }

    void FreeTarget() {
        if (fbo_) glDeleteFramebuffers(1, &fbo_);
        if (fboColor_) glDeleteTextures(1, &fboColor_);
        if (fboDepth_) glDeleteTextures(1, &fboDepth_);
        fbo_ = fboColor_ = fboDepth_ = 0;
        fboW_ = fboH_ = 0;
    }

    GLuint EffectProgram(PostEffect& e) { return EffectProgram(e, e.fragmentSource); }
    // Gives the program to draw with: the effect's own one when its source compiles, else the
    // plain copy. It links only when the source differs from the one compiled last or the context
    // is new, so calling it each frame costs a string comparison.
    GLuint EffectProgram(PostEffect& e, const std::string& source) {
        if (e.glContext != g_context) {
            e.glProgram = 0;
            e.compiledSource.clear();
            e.compileFailed = false;
        }
        // An empty source means the effect is off. The compiled program is kept, so turning it on
        // again with the same source is free.
        if (source.empty()) return copyProg_;
        if (e.glProgram && e.compiledSource == source) return e.glProgram;
        // A source known to fail is not compiled and logged again every frame; changing it gives
        // it another try.
        if (e.compileFailed && e.compiledSource == source) return copyProg_;
        // Deleted at once instead of going through the garbage list, as the context is known to be
        // current here.
        if (e.glProgram) glDeleteProgram(e.glProgram);
        e.glProgram = 0;
        // Stored before linking, so that a failure is also remembered together with its source.
        e.compiledSource = source;
        e.glContext = g_context;
        ++uploads_;
        std::string log;
        e.glProgram = LinkProgram(kFullVS, std::string(kEffectPreamble) + source, log);
        effectUniforms_.erase(e.glProgram);  // a new program may reuse a deleted one's name
        e.compileFailed = e.glProgram == 0;
        if (e.compileFailed) LogLine(LogLevel::Error) << "image effect on " << e.name() << " failed to compile, drawing the plain image: " << log;
        return e.glProgram ? e.glProgram : copyProg_;
    }

    // Draws the camera's finished image through the effect's program into target_, at the camera's
    // place in the window. It reads fboColor_ and fboDepth_, so the scene must already be in them.
    void ApplyEffect(Camera& cam, PostEffect& e, int vx, int vy, int vw, int vh, RenderStats& st) {
        glBindFramebuffer(GL_FRAMEBUFFER, target_);
        glViewport(vx, vy, vw, vh);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        GLuint prog = EffectProgram(e);
        glUseProgram(prog);
        EffectUniforms& L = EffectLocations(prog);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, fboColor_);
        glUniform1i(L.mainTex, 0);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, fboDepth_);
        glUniform1i(L.depthTex, 1);
        // z tells LinearEyeDepth whether the depth is already linear.
        glUniform4f(L.params, cam.nearClipPlane, cam.farClipPlane, cam.orthographic ? 1.f : 0.f, cam.aspect());
        Vec3 cp = cam.transform().position();
        glUniform3f(L.cameraPos, cp.x, cp.y, cp.z);
        float t = static_cast<float>(Time::time);
        // Four speeds of the same clock: at t = 40 seconds the effect gets 2, 40, 80 and 120.
        glUniform4f(L.time, t / 20.f, t, t * 2.f, t * 3.f);
        // The copy reads nothing but the image, so the effect's own parameters are skipped for it.
        if (prog != copyProg_) {
            for (auto& [n, v] : e.floats) glUniform1f(L.Named(prog, n), v);
            for (auto& [n, v] : e.vectors) glUniform4fv(L.Named(prog, n), 1, &v[0]);
            for (auto& [n, m] : e.matrices) glUniformMatrix4fv(L.Named(prog, n), 1, GL_FALSE, &m[0][0]);
            // every other sampler reads white
            int unit = 2;
            for (const auto& [n, loc] : L.samplers) {
                auto it = e.textures.find(n);
                // The unit is selected first because both glBindTexture and an upload inside Tex
                // act on the active one. Extra samplers start at unit 2, after the image and its
                // depth.
                glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
                glBindTexture(GL_TEXTURE_2D, it != e.textures.end() ? Tex(it->second.get()) : white_);
                glUniform1i(loc, unit);
                ++unit;
            }
        }
        // While the scene was drawn this said kEffectImage; the effect itself lands in the
        // camera's real target.
        targetKind_ = KindOf(target_);
        Note(prog, kEffect, 0, st);
        glBindVertexArray(fullVao_);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        Count(st, 6);
        glBindVertexArray(0);
        // The rest of the code binds to unit 0, so it is made active again.
        glActiveTexture(GL_TEXTURE0);
    }

    // the target of the draws that follow, and their pipeline state
    enum Kind : uint32_t { kWindow, kMultisample, kSmoothImage, kEffectImage };
    // These values go into eight bits of the key built in Note.
    enum State : uint32_t { kOpaque, kOpaqueMirrored, kTransparent, kSky, kQuads, kUi, kEffect, kSmooth };
    // The zero test comes first, so a target that does not exist, and whose name is therefore 0,
    // is not mistaken for the window.
    Kind KindOf(GLuint fbo) const { return fbo == 0 ? kWindow : fbo == msFbo_ ? kMultisample : fbo == smFbo_ ? kSmoothImage : kEffectImage; }

    // how a picture is sampled (what Tex binds for it): filter, wrap, power-of-two sides
    static uint32_t SamplerBits(const Texture* t) {
        // A power of two has a single bit set, so v & (v - 1) is 0 for 8 (8 & 7) but 4 for 6 (6 &
        // 5).
        auto pot = [](int v) { return v > 0 && (v & (v - 1)) == 0; };
        // The same test as in Tex, and it must stay so: these are the pictures drawn as white.
        if (!t || t->width <= 0 || t->height <= 0 || t->pixels.size() < static_cast<size_t>(t->width) * t->height * 4)
            return 0b1110;  // white_: nearest, repeating, 1 x 1
        return (t->linearFilter ? 1u : 0u) | (t->repeat ? 2u : 0u) | (pot(t->width) ? 4u : 0u) | (pot(t->height) ? 8u : 0u);
    }
    // one picture (or none, for white) per way of sampling among `v`
    static std::vector<Texture*> OnePerSampling(const std::vector<Texture*>& v) {
        // Starting with the null entry puts white into each result and keeps it from being empty.
        // At most 16 entries come out, one per combination of the four bits.
        std::vector<Texture*> out = {nullptr};
        for (Texture* t : v) {
            bool known = false;
            for (Texture* o : out) known = known || SamplerBits(o) == SamplerBits(t);
            if (!known) out.push_back(t);
        }
        return out;
    }
    // counts a draw in a state never drawn before
    void Note(GLuint prog, State state, uint32_t sampler, RenderStats& st) {
        // The program takes the upper half, then come target, state and five bits of sampling.
        // Program 1 drawing transparent (2) into the multisampled target (1) with sampler bits 7
        // gives a lower half of 0x00010207.
        uint64_t key = (static_cast<uint64_t>(prog) << 32) | (targetKind_ << 16) | (state << 8) | sampler;
        // Prepare fills the same set, so a state counted during play is one that the warm-up did
        // not cover.
        if (states_.insert(key).second) ++st.newStates;
    }

    struct MeshUniforms {
        GLint view, proj, near, far, dist, tex, toCam, ambSky, ambGround, fog, fogColor, lightCount, lightDir, lightColor;
    } mu_{};
    struct Uniforms {
        GLint smoothImage, uiScreen, uiTex, quadViewProj, quadTex, skyBottom, skyTop;
        GLint worldBottom, worldTop, worldFwd, worldRight, worldUp, worldTan, worldGround, worldHills;
    } lu_{};
    GLint maxSamples_ = 0;
    // Keyed by program name; the copy program has its entry here too.
    std::unordered_map<GLuint, EffectUniforms> effectUniforms_;
    // A run of neighbouring quads with one texture. The pointer is not owned and is only used
    // while the camera is being drawn.
    struct Batch {
        Texture* tex;
        size_t first, count;  // quads in quads_
    };
    // One instanced draw call: the mesh, or the twin in its place, with a stretch of the instance
    // buffer. Mesh and texture are borrowed from the scene.
    struct Draw {
        Mesh* mesh;
        Texture* tex;
        size_t first, count;  // instances in inst_
        bool mirrored;
    };
    GLuint meshProg_ = 0, quadProg_ = 0, uiProg_ = 0, skyProg_ = 0, worldSkyProg_ = 0, copyProg_ = 0, smoothProg_ = 0;
    // instVbo_ has no layout of its own: DrawMeshes attaches it to the layout of each mesh it
    // draws.
    GLuint instVbo_ = 0, quadVao_ = 0, quadVbo_ = 0, uiVao_ = 0, uiVbo_ = 0, fullVao_ = 0, fullVbo_ = 0, white_ = 0;
    GLuint quadIbo_ = 0;
    size_t quadIndexRoom_ = 0;  // quads the element list covers
    GLuint fbo_ = 0, fboColor_ = 0, fboDepth_ = 0;
    // target_ is where the cameras' output goes in this frame: 0 for the window, else msFbo_ or
    // smFbo_.
    GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0, target_ = 0;
    int msW_ = 0, msH_ = 0, msSamples_ = 0;
    GLuint smFbo_ = 0, smColor_ = 0, smDepth_ = 0;
    int smW_ = 0, smH_ = 0;
    bool smoothing_ = false;  // this frame's cameras draw into smFbo_
    bool software_ = false;
    int fboW_ = 0, fboH_ = 0;
    // Like the lists below it, emptied and refilled per camera while its memory is kept.
    std::vector<Instance> inst_;
    std::vector<Draw> draws_;
    size_t opaqueDraws_ = 0;  // draws_ before this are opaque
    static constexpr int kLevels = 4;  // a mesh and up to three lighter twins
    // Indexed by level * 2 + mirrored. Group 0 stays empty, because those instances go straight
    // into inst_.
    std::vector<MeshRenderer*> groups_[2 * kLevels];
    std::vector<QuadVertex> quads_;
    std::vector<UiVertex> ui_;
    std::vector<Batch> batches_;
    // Has to be set whenever another target is bound for drawing, as Note does not ask GL.
    Kind targetKind_ = kWindow;
    std::unordered_set<uint64_t> states_;
    int uploads_ = 0;            // first uploads since the last camera's draw
    bool countUploads_ = true;
    std::unique_ptr<Mesh> warmMesh_;
    // Owned here because the interface's own pictures do not exist yet when Prepare runs.
    std::vector<std::unique_ptr<Texture>> uiKinds_;
    // Each counted draw takes these figures into the statistics and sets them to 0, so an upload
    // is charged to the next draw after it.
    struct Uploads {
        int textures = 0, meshes = 0;
        long bytes = 0;
    } up_;  // since the last counted draw
};

} // namespace

// Call it with a GL context current. It throws std::runtime_error when a built-in shader does not
// compile or link.
std::unique_ptr<RenderBackend> MakeGlBackend() { return std::make_unique<GlBackend>(); }

} // namespace engine
