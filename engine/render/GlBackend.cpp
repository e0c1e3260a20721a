/*
 * Draws the engine's meshes, particles, lines, UI and blits through OpenGL 3.3 core or ES 3.0. GPU
 * copies of meshes, textures and render targets are made at first use, found by instance id, and
 * released by Sweep once the engine object is gone. Programs, texture bindings, uniforms and
 * render state go through GlStateCache to skip repeated calls, so code that changes these directly
 * must tell the cache. BeginFrame comes first, then targets, viewports, cameras, lights and draws,
 * then EndFrame. The GL context must be current from construction to destruction.
 */
#include "engine/render/GlBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/GlStateCache.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// Fixed attribute slots shared with shaders/common.glsl.
enum Slot : GLuint {
  // The model matrix takes four slots, 8 to 11, one for each column, which is why kBoneBase starts
  // at 12. The slots end at 14, and the loops in DrawLines and DrawUi that switch off slots below
  // 15 depend on that.
  kPosition = 0, kNormal = 1, kTangent = 2, kColor = 3, kUv0 = 4, kUv3 = 5, kBoneIndex = 6,
  kBoneWeight = 7, kModel0 = 8, kBoneBase = 12, kParticle = 13, kParticleColor = 14
};
// GetProgram numbers a shader's own samplers from 0 up, so they have units 0 to 13 before they run
// into the upload unit and this one.
constexpr GLint kBoneUnit = 15;
// Textures are made and filled on a unit of their own, so an upload in the middle of binding a
// material's textures does not unbind one already bound.
constexpr GLint kUploadUnit = 14;
constexpr int kBoneTextureWidth = 1024;  // texels; four per matrix

// Copied to instanceVbo as it lies in memory. BindInstanceAttributes expects the matrix first, as
// four columns of four floats, and takes the stride and the place of boneBase from this struct.
struct InstanceData {
  Mat4 model;
  float boneBase;
};

// Disabled has no GL counterpart and would end up as GL_ALWAYS; ApplyState turns the whole test
// off for it before getting here.
GLenum Compare(CompareFunction f) {
  switch (f) {
    case CompareFunction::Never: return GL_NEVER;
    case CompareFunction::Less: return GL_LESS;
    case CompareFunction::Equal: return GL_EQUAL;
    case CompareFunction::LessEqual: return GL_LEQUAL;
    case CompareFunction::Greater: return GL_GREATER;
    case CompareFunction::NotEqual: return GL_NOTEQUAL;
    case CompareFunction::GreaterEqual: return GL_GEQUAL;
    default: return GL_ALWAYS;
  }
}

GLenum Blend(BlendFactor f) {
  switch (f) {
    case BlendFactor::Zero: return GL_ZERO;
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::DstColor: return GL_DST_COLOR;
    case BlendFactor::SrcColor: return GL_SRC_COLOR;
    case BlendFactor::OneMinusDstColor: return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::DstAlpha: return GL_DST_ALPHA;
    case BlendFactor::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::SrcAlphaSaturate: return GL_SRC_ALPHA_SATURATE;
    case BlendFactor::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
  }
  return GL_ONE;
}

GLenum Op(StencilOp o) {
  switch (o) {
    case StencilOp::Keep: return GL_KEEP;
    case StencilOp::Zero: return GL_ZERO;
    case StencilOp::Replace: return GL_REPLACE;
    case StencilOp::IncrementSaturate: return GL_INCR;
    case StencilOp::DecrementSaturate: return GL_DECR;
    case StencilOp::Invert: return GL_INVERT;
    case StencilOp::IncrementWrap: return GL_INCR_WRAP;
    case StencilOp::DecrementWrap: return GL_DECR_WRAP;
  }
  return GL_KEEP;
}

// One compiled variant of a shader. A variant that failed stays in the map with ok false, so it is
// neither compiled nor reported again on later draws. A location of -1 means the shader has no
// such active uniform, and GL ignores uploads to it.
struct Program {
  GLuint id = 0;
  bool ok = false;
  struct Uniform {
    int property;
    GLint location;
    GLenum type;
    GLint unit;  // samplers
  };
  // The uniforms that are not set by the backend itself; ApplyMaterial fills them from the
  // material by property id.
  std::vector<Uniform> properties;
  GLint view = -1, proj = -1, viewProj = -1, cameraPos = -1, cameraForward = -1;
  GLint lightDir = -1, lightColor = -1, ambient = -1, bones = -1;
  // The serials of the camera and light last uploaded to this program. They start at 0 and the
  // backend's at 1, so the first use uploads both.
  uint64_t cameraSerial = 0, lightSerial = 0;
};

// The GPU side of a mesh. The Ref does not describe the data; it goes null with the mesh and so
// tells Sweep to delete these objects. The starts count indices, not bytes.
struct GpuMesh {
  Ref<Mesh> ref;
  uint64_t revision = 0;
  GLuint vao = 0, vbo = 0, ibo = 0;
  std::vector<uint32_t> starts, counts;
  uint32_t missing = 0;  // bit per slot without a stream
};

// filter and wrap are the values GL was last given, compared with the texture's own on each use so
// that a change there is picked up without a new upload.
struct GpuTexture {
  Ref<Texture2D> ref;
  GLuint id = 0;
  FilterMode filter = FilterMode::Point;
  WrapMode wrap = WrapMode::Clamp;
  bool sampled = false;  // filter and wrap set
};

struct GpuTarget {
  Ref<RenderTexture> ref;
  GLuint tex = 0, fbo = 0, depth = 0;
};

// Spares building a program's string key on each draw. The pointers lead into Impl::programs,
// whose elements keep their addresses when the map grows and are not erased while the backend
// lives.
struct MaterialPrograms {
  uint64_t revision = 0;
  Program* program[2] = {nullptr, nullptr};  // plain, skinned
};

}  // namespace

// All GL objects and the state shared by the draw calls. target, camera and light describe what
// the next draw uses; DrawUi and Blit swap some of them for a while and must put them back.
struct GlBackend::Impl {
  bool gles;
  GlScreen screenKind = GlScreen::Offscreen;
  int samples = 0;  // of the offscreen screen (the window's are the context's)
  GlStateCache cache;
  std::unordered_map<std::string, Program> programs;
  std::unordered_map<uint64_t, MaterialPrograms> materialPrograms;
  std::unordered_map<uint64_t, GpuMesh> meshes;
  std::unordered_map<uint64_t, GpuTexture> textures;
  std::unordered_map<uint64_t, GpuTarget> targets;
  GLuint white = 0;
  GLuint instanceVbo = 0;
  GLuint particleVao = 0, particleQuad = 0, particleVbo = 0;
  GLuint streamVao = 0, streamVbo = 0;  // lines and UI
  GLuint quadVao = 0, quadVbo = 0;      // blits
  GLuint bonesTex = 0;
  int bonesRows = 0;
  // The screen: the window's framebuffer (0), or offscreen a (multisampled) framebuffer of
  // our own. Frames are read back through the single-sample resolve framebuffer.
  GLuint screenFbo = 0, screenColor = 0, screenDepth = 0;
  GLuint resolveFbo = 0, resolveColor = 0;
  int screenW = 0, screenH = 0, resolveW = 0, resolveH = 0;
  bool keepFrames = false;
  // The frame whose picture is in the resolve framebuffer; -1 matches no frame, as the counter
  // starts at 0 and only rises.
  long long keptFrame = -1;
  const RenderTexture* target = nullptr;
  CameraParams camera;
  LightParams light;
  // Raised whenever the camera or light is set. A program compares its own serial when it is next
  // used, so setting a camera touches no program at once.
  uint64_t cameraSerial = 1, lightSerial = 1;
  long long frame = 0;
  std::vector<InstanceData> instanceScratch;

  explicit Impl(bool es) : gles(es) {}

  // --- State through the cache ---------------------------------------------------------------
  void UseProgram(GLuint id) {
    // The cache answers whether the value differs from the one it holds, and GL is called only
    // then. A direct glUseProgram elsewhere would make that answer wrong unless the cache is told.
    if (cache.Program(id)) glUseProgram(id);
  }
  void ActiveUnit(int unit) {
    if (cache.ActiveUnit(unit)) glActiveTexture(GL_TEXTURE0 + unit);
  }
  void BindTexture(int unit, GLuint tex) {
    if (!cache.Texture(unit, tex)) return;
    ActiveUnit(unit);
    glBindTexture(GL_TEXTURE_2D, tex);
  }
  // Uploads and parameters go to the active unit's texture: bound, and the unit made active.
  void BindForWriting(int unit, GLuint tex) {
    BindTexture(unit, tex);
    // BindTexture returns early when the texture is already on this unit, and another unit may be
    // the active one then, so the unit is selected here in either case.
    ActiveUnit(unit);
  }
  // Uniforms of the bound program, uploaded when their value changed.
  void Uniform1f(GLint loc, float v) {
    // Uniform values belong to a program in GL, so the cache looks them up by program and
    // location. The right program must be bound first.
    if (cache.Uniform(cache.program(), loc, &v, sizeof v)) glUniform1f(loc, v);
  }
  void Uniform1i(GLint loc, int v) {
    if (cache.Uniform(cache.program(), loc, &v, sizeof v)) glUniform1i(loc, v);
  }
  void Uniform2f(GLint loc, Vec2 v) {
    if (cache.Uniform(cache.program(), loc, &v, sizeof v)) glUniform2f(loc, v.x, v.y);
  }
  void Uniform3f(GLint loc, const Vec3& v) {
    if (cache.Uniform(cache.program(), loc, &v, sizeof v)) glUniform3fv(loc, 1, &v[0]);
  }
  void Uniform4f(GLint loc, const Vec4& v) {
    if (cache.Uniform(cache.program(), loc, &v, sizeof v)) glUniform4fv(loc, 1, &v[0]);
  }
  void UniformMat4(GLint loc, const Mat4& m) {
    if (cache.Uniform(cache.program(), loc, &m, sizeof m)) glUniformMatrix4fv(loc, 1, GL_FALSE, &m[0][0]);
  }

  std::string Header() const {
    // The #version line has to come first in a shader, so the defines are added after this header.
    // ES also has no default float precision in fragment shaders.
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
                : "#version 330 core\n";
  }

  // Returns 0 after logging the driver's message; the failed shader object is deleted here, so the
  // caller has nothing to release.
  GLuint Compile(GLenum stage, const std::string& text, const std::string& what) {
    GLuint s = glCreateShader(stage);
    const char* src = text.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[4096] = {0};
      glGetShaderInfoLog(s, sizeof log, nullptr, log);
      Log::Error("Shader '", what, "' (", stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
                 ") does not compile: ", log);
      glDeleteShader(s);
      return 0;
    }
    return s;
  }

  // Finds or builds the variant of a shader for a set of keywords. Both stages come from one
  // source text, told apart by VERTEX and FRAGMENT. The result is not null, but its ok flag must
  // be checked before use.
  Program* GetProgram(const ShaderInfo& info, const std::set<std::string, std::less<>>& keywords, bool skinned) {
    std::string key = info.key;
    // The keywords come from an ordered set, so the same set gives the same key in whatever order
    // they were switched on. For a shader "X" with A and B, skinned, the key is "X A B SKINNED".
    for (auto& k : keywords) key += " " + k;
    if (skinned) key += " SKINNED";
    auto it = programs.find(key);
    if (it != programs.end()) return &it->second;
    // Entered in the map before compiling, so that a failure below is remembered too and the
    // returned address stays valid.
    Program& p = programs[key];
    std::string defines;
    for (auto& k : keywords) defines += "#define " + k + "\n";
    if (skinned) defines += "#define SKINNED\n";
    std::string body = defines + Shader::CommonSource() + "\n" + info.source;
    GLuint vs = Compile(GL_VERTEX_SHADER, Header() + "#define VERTEX\n" + body, key);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, Header() + "#define FRAGMENT\n" + body, key);
    if (!vs || !fs) {
      if (vs) glDeleteShader(vs);
      if (fs) glDeleteShader(fs);
      return &p;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    glLinkProgram(p.id);
    // GL keeps attached shaders until their program is deleted, so from here on only the program
    // has to be tracked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[4096] = {0};
      glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
      Log::Error("Shader '", key, "' does not link: ", log);
      return &p;
    }
    p.ok = true;
    // Sampler units can only be set on the bound program. This binding bypasses the cache, so the
    // cache must forget which program it believes is bound, or the next UseProgram could be
    // skipped wrongly.
    glUseProgram(p.id);
    cache.ForgetProgram();
    GLint count = 0;
    glGetProgramiv(p.id, GL_ACTIVE_UNIFORMS, &count);
    GLint unit = 0;
    for (GLint i = 0; i < count; ++i) {
      char name[256];
      GLint size = 0;
      GLenum type = 0;
      glGetActiveUniform(p.id, i, sizeof name, nullptr, &size, &type, name);
      GLint loc = glGetUniformLocation(p.id, name);
      std::string n = name;
      // GL reports an array uniform with its first index, so "uBones[0]" is cut to "uBones" before
      // the comparisons.
      if (auto b = n.find('['); b != std::string::npos) n.resize(b);
      if (n == "uView") p.view = loc;
      else if (n == "uProj") p.proj = loc;
      else if (n == "uViewProj") p.viewProj = loc;
      else if (n == "uCameraPos") p.cameraPos = loc;
      else if (n == "uCameraForward") p.cameraForward = loc;
      else if (n == "uLightDir") p.lightDir = loc;
      else if (n == "uLightColor") p.lightColor = loc;
      else if (n == "uAmbient") p.ambient = loc;
      else if (n == "uBones") {
        p.bones = loc;
        glUniform1i(loc, kBoneUnit);
      } else {
        Program::Uniform u{Shader::PropertyToID(n), loc, type, -1};
        if (type == GL_SAMPLER_2D) {
          // Each sampler gets its unit once, for the life of the program. Changing a texture later
          // means binding it to that unit, with no uniform to upload.
          u.unit = unit++;
          glUniform1i(loc, u.unit);
        }
        p.properties.push_back(u);
      }
    }
    return &p;
  }

  // Binds the material's program with the frame's uniforms, its properties and its render
  // state; null (nothing bound) when the shader cannot be had.
  Program* UseMaterial(const Material& m, bool skinned) {
    Program* prog = ProgramFor(m, skinned);
    if (!prog) return nullptr;
    UseProgram(prog->id);
    UseFrameUniforms(*prog);
    ApplyMaterial(*prog, m);
    ApplyState(m.renderState());
    return prog;
  }

  Program* ProgramFor(const Material& m, bool skinned) {
    auto& e = materialPrograms[m.InstanceId()];
    // A changed revision may mean another shader or other keywords, so both pointers are dropped
    // and found again when needed. An existing variant then comes from the programs map without
    // compiling.
    if (e.revision != m.revision()) e = MaterialPrograms{m.revision(), {nullptr, nullptr}};
    Program*& p = e.program[skinned ? 1 : 0];
    if (!p) p = GetProgram(m.shader(), m.keywords(), skinned);
    return p->ok ? p : nullptr;
  }

  void UseFrameUniforms(Program& p) {
    // The program must already be bound, since the uploads go to the cache's current program. One
    // that has not been used for several cameras catches up here with just the latest.
    if (p.cameraSerial != cameraSerial) {
      p.cameraSerial = cameraSerial;
      Mat4 vp = camera.projection * camera.view;
      UniformMat4(p.view, camera.view);
      UniformMat4(p.proj, camera.projection);
      UniformMat4(p.viewProj, vp);
      Uniform3f(p.cameraPos, camera.position);
      Uniform3f(p.cameraForward, camera.forward);
    }
    if (p.lightSerial != lightSerial) {
      p.lightSerial = lightSerial;
      Uniform3f(p.lightDir, light.direction);
      Uniform3f(p.lightColor, light.color);
      Uniform3f(p.ambient, light.ambient);
    }
  }

  // `overrideTex` replaces the texture of property `overrideId` (blits set the source). The
  // program must be bound; only values that differ from what it holds are uploaded.
  void ApplyMaterial(Program& p, const Material& m, int overrideId = -1, GLuint overrideTex = 0) {
    for (auto& u : p.properties) {
      switch (u.type) {
        case GL_FLOAT: Uniform1f(u.location, m.GetFloat(u.property)); break;
        case GL_FLOAT_VEC2: Uniform2f(u.location, Vec2(m.GetVector(u.property))); break;
        case GL_FLOAT_VEC3: Uniform3f(u.location, Vec3(m.GetVector(u.property))); break;
        case GL_FLOAT_VEC4: Uniform4f(u.location, m.GetVector(u.property)); break;
        case GL_INT: Uniform1i(u.location, m.GetInt(u.property)); break;
        case GL_FLOAT_MAT4: UniformMat4(u.location, m.GetMatrix(u.property)); break;
        case GL_SAMPLER_2D: {
          // A sampler with no texture in the material reads the 1x1 white texture instead of
          // whatever an earlier draw left on the unit.
          GLuint tex = white;
          if (u.property == overrideId)
            tex = overrideTex;
          else if (auto t = m.GetTexture(u.property))
            tex = TextureOf(*t);
          else if (auto rt = m.GetRenderTexture(u.property))
            tex = TargetOf(*rt).tex;
          BindTexture(u.unit, tex);
          break;
        }
        default: break;
      }
    }
  }

  void ApplyState(const RenderState& s) {
    // The result has a bit for each group of settings that differs from the last state applied.
    // Only those groups reach GL, and drawing again with an equal state costs no calls.
    uint32_t changed = cache.State(s);
    if (changed & GlStateCache::kDepthTest) {
      if (s.zTest == CompareFunction::Disabled) {
        glDisable(GL_DEPTH_TEST);
      } else {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(Compare(s.zTest));
      }
    }
    if (changed & GlStateCache::kDepthWrite) glDepthMask(s.zWrite ? GL_TRUE : GL_FALSE);
    if (changed & GlStateCache::kCull) {
      if (s.cull == CullMode::Off) {
        glDisable(GL_CULL_FACE);
      } else {
        glEnable(GL_CULL_FACE);
        glCullFace(s.cull == CullMode::Front ? GL_FRONT : GL_BACK);
      }
    }
    if (changed & GlStateCache::kBlend) {
      if (s.blending()) {
        glEnable(GL_BLEND);
        glBlendFunc(Blend(s.srcBlend), Blend(s.dstBlend));
      } else {
        glDisable(GL_BLEND);
      }
    }
    // Red is bit 8, green 4, blue 2 and alpha 1. A mask of 14 writes colour and leaves alpha
    // alone, and 15 writes everything.
    if (changed & GlStateCache::kColorMask)
      glColorMask((s.colorMask & 8) != 0, (s.colorMask & 4) != 0, (s.colorMask & 2) != 0, (s.colorMask & 1) != 0);
    if (changed & GlStateCache::kStencil) {
      if (s.stencilComp == CompareFunction::Disabled) {
        glDisable(GL_STENCIL_TEST);
      } else {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(Compare(s.stencilComp), s.stencilRef, 0xff);
        // Only the operation for pixels that pass both tests comes from the material; failing the
        // stencil or the depth test leaves the stencil value as it is.
        glStencilOp(GL_KEEP, GL_KEEP, Op(s.stencilPass));
      }
    }
  }

  // Returns the GL texture for t, uploading pixels or sampling settings only when they changed. It
  // may be called between the bindings of a draw, so it writes on kUploadUnit.
  GLuint TextureOf(const Texture2D& t) {
    auto& g = textures[t.InstanceId()];
    bool fresh = g.id == 0;
    if (fresh) {
      g.ref = Ref<Texture2D>(const_cast<Texture2D*>(&t));
      glGenTextures(1, &g.id);
    }
    // The handle stored on the texture is checked as well as the revision. If it names some other
    // GL texture, the revision says nothing about what this one contains, and all pixels go up
    // again.
    bool upload = fresh || t.gpuRevision != t.revision() || t.gpuHandle != g.id;
    bool sampling = !g.sampled || g.filter != t.filterMode || g.wrap != t.wrapMode;
    if (!upload && !sampling) return g.id;
    BindForWriting(kUploadUnit, g.id);
    if (upload) {
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      int begin = t.dirtyBegin(), end = t.dirtyEnd();
      // Part of a texture can only be replaced when this GL texture already holds the rest. With
      // 512 rows and rows 100 to 115 changed, begin is 100 and end is 116, so 16 rows are sent,
      // starting 100 full rows into the pixels. A range that covers every row takes the full
      // upload instead.
      bool rows = t.gpuHandle == g.id && !fresh && begin < end && (begin > 0 || end < t.height());
      if (rows) {
        // Only what changed since the last upload (a font atlas takes a glyph at a time).
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, begin, t.width(), end - begin, GL_RGBA, GL_UNSIGNED_BYTE,
                        t.pixels().data() + static_cast<size_t>(begin) * t.width() * 4);
      } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
      }
    }
    if (sampling) {
      GLint mag = t.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
      // Magnification cannot use mipmaps, so a mipmapped texture blends between levels only when
      // it shrinks, even with point filtering.
      GLint min = t.mipmapped() ? GL_LINEAR_MIPMAP_LINEAR : mag;
      GLint w = t.wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
      g.filter = t.filterMode;
      g.wrap = t.wrapMode;
      g.sampled = true;
    }
    // The smaller levels are derived from the base level, so this must follow the upload. It works
    // on the texture bound for writing above.
    if (t.mipmapped() && (upload || sampling)) glGenerateMipmap(GL_TEXTURE_2D);
    // Gives the texture the handle that now holds its pixels, the one the upload check compares
    // next time.
    const_cast<Texture2D&>(t).MarkUploaded(g.id);
    return g.id;
  }

  // Creates the texture and framebuffer at the first use of a render texture. Size, format, filter
  // and wrap are read at that moment only; a non-zero fbo marks the work as done.
  GpuTarget& TargetOf(const RenderTexture& rt) {
    auto& g = targets[rt.InstanceId()];
    if (g.fbo) return g;
    g.ref = Ref<RenderTexture>(const_cast<RenderTexture*>(&rt));
    glGenTextures(1, &g.tex);
    BindForWriting(kUploadUnit, g.tex);
    bool half = rt.format() == RenderTextureFormat::ARGBHalf;
    glTexImage2D(GL_TEXTURE_2D, 0, half ? GL_RGBA16F : GL_RGBA8, rt.width(), rt.height(), 0, GL_RGBA,
                 half ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE, nullptr);
    GLint f = rt.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint w = rt.wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
    glGenFramebuffers(1, &g.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.tex, 0);
    // Depth and stencil share one renderbuffer, so a target made with depth 0 has neither test
    // available.
    if (rt.depth() > 0) {
      glGenRenderbuffers(1, &g.depth);
      glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, rt.width(), rt.height());
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, g.depth);
    }
    // A fresh target starts transparent black, as pooled ones are expected to be cleared anyway.
    glDisable(GL_SCISSOR_TEST);
    // Scissor and colour mask also limit a clear, so both must be out of the way. The mask is
    // changed behind the cache's back, which therefore has to send it again with the next state.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    cache.ForgetStates(GlStateCache::kColorMask);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // A target can be created halfway through a draw to another one, when a material samples it,
    // so the framebuffer in use is bound again. If this is itself the current target, the nested
    // TargetOf returns at once because fbo is set by now.
    BindTarget();
    return g;
  }

  void BindTarget() {
    glBindFramebuffer(GL_FRAMEBUFFER, target ? TargetOf(*target).fbo : screenFbo);
  }

  // Makes the screen match a size of at least 1x1. For a window only the numbers are noted, as its
  // framebuffer belongs to the context. Offscreen, new storage is given to the same renderbuffers
  // when the size changes, and the screen framebuffer is left bound.
  void EnsureScreen(int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    if (screenKind == GlScreen::Window) {
      screenW = w;
      screenH = h;
      return;
    }
    if (screenFbo && w == screenW && h == screenH) return;
    if (!screenFbo) {
      glGenFramebuffers(1, &screenFbo);
      glGenRenderbuffers(1, &screenColor);
      glGenRenderbuffers(1, &screenDepth);
    }
    screenW = w;
    screenH = h;
    auto storage = [&](GLenum format) {
      // Colour and depth go through the same helper because a framebuffer is complete only when
      // its attachments have equal sample counts.
      if (samples > 1)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
      else
        glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
    };
    glBindRenderbuffer(GL_RENDERBUFFER, screenColor);
    storage(GL_RGBA8);
    glBindRenderbuffer(GL_RENDERBUFFER, screenDepth);
    storage(GL_DEPTH24_STENCIL8);
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, screenColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, screenDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      Log::Error("GlBackend: the ", w, "x", h, " screen framebuffer is incomplete");
  }

  // The single-sample copy of the screen that frames are read from: multisampled pixels
  // cannot be read directly.
  GLuint ResolveScreen() {
    // An offscreen frame without multisampling can be read where it is, so no copy is made.
    if (screenKind == GlScreen::Offscreen && samples <= 1) return screenFbo;
    if (!resolveFbo || resolveW != screenW || resolveH != screenH) {
      if (!resolveFbo) {
        glGenFramebuffers(1, &resolveFbo);
        glGenRenderbuffers(1, &resolveColor);
      }
      // Remembered apart from the screen's size, so that after a resize the copy is reallocated
      // only when somebody reads a frame.
      resolveW = screenW;
      resolveH = screenH;
      glBindRenderbuffer(GL_RENDERBUFFER, resolveColor);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, screenW, screenH);
      glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screenFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
    // Resolving multisampled pixels requires source and destination of equal size, which the
    // reallocation above ensures. Both framebuffer bindings were changed for this, so the current
    // target is bound again afterwards.
    glBlitFramebuffer(0, 0, screenW, screenH, 0, 0, screenW, screenH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    BindTarget();
    return resolveFbo;
  }

  // Returns the mesh's buffers, filling them again whenever its revision has changed. The streams
  // lie one after another in one buffer: 100 vertices with positions, normals and UV 0 take 1200 +
  // 1200 + 1600 = 4000 bytes, with normals at 1200 and UVs at 2400.
  GpuMesh& MeshOf(const Mesh& m) {
    auto& g = meshes[m.InstanceId()];
    if (g.vao && g.revision == m.revision()) return g;
    if (!g.vao) {
      g.ref = Ref<Mesh>(const_cast<Mesh*>(&m));
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vbo);
      glGenBuffers(1, &g.ibo);
    }
    g.revision = m.revision();
    // The vertex array must be bound first: the attribute settings and the index buffer binding
    // below are recorded in whichever one is bound.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    size_t n = m.vertices().size();
    struct Stream {
      GLuint slot;
      GLint size;
      const void* data;
      size_t count;
      size_t stride;
    };
    std::vector<Vec4> boneIdx, boneW;
    // Indices and weights are split into two float streams, as the attributes are all set up as
    // floats. Unless there is one entry for each vertex, both stay empty and count as absent.
    if (m.boneWeights().size() == n) {
      boneIdx.resize(n);
      boneW.resize(n);
      for (size_t i = 0; i < n; ++i) {
        boneIdx[i] = Vec4(m.boneWeights()[i].boneIndex);
        boneW[i] = m.boneWeights()[i].weight;
      }
    }
    const Stream streams[] = {
        {kPosition, 3, m.vertices().data(), m.vertices().size(), sizeof(Vec3)},
        {kNormal, 3, m.normals().data(), m.normals().size(), sizeof(Vec3)},
        {kTangent, 4, m.tangents().data(), m.tangents().size(), sizeof(Vec4)},
        {kColor, 4, m.colors().data(), m.colors().size(), sizeof(Color)},
        {kUv0, 4, m.uv(0).data(), m.uv(0).size(), sizeof(Vec4)},
        {kUv3, 4, m.uv(3).data(), m.uv(3).size(), sizeof(Vec4)},
        {kBoneIndex, 4, boneIdx.data(), boneIdx.size(), sizeof(Vec4)},
        {kBoneWeight, 4, boneW.data(), boneW.size(), sizeof(Vec4)},
    };
    size_t total = 0;
    // Must accept the same streams as the loop below, or the buffer would not have the size that
    // loop writes.
    for (auto& s : streams)
      if (s.count == n) total += n * s.stride;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total), nullptr, GL_STATIC_DRAW);
    size_t offset = 0;
    g.missing = 0;
    for (auto& s : streams) {
      // A stream without exactly one value per vertex is left out. Its slot is switched off
      // explicitly, since an earlier revision may have used it, and noted for SetMissingDefaults:
      // a mesh without only normals gets the value 2, which is bit 1.
      if (s.count != n || n == 0) {
        glDisableVertexAttribArray(s.slot);
        g.missing |= 1u << s.slot;
        continue;
      }
      glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(n * s.stride), s.data);
      glEnableVertexAttribArray(s.slot);
      glVertexAttribPointer(s.slot, s.size, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(s.stride),
                            reinterpret_cast<const void*>(offset));
      offset += n * s.stride;
    }
    BindInstanceAttributes();
    // The submeshes share one index buffer; DrawMesh picks its part with starts and counts.
    std::vector<uint32_t> all = m.AllIndices(&g.starts);
    g.counts.clear();
    for (int i = 0; i < m.subMeshCount(); ++i) g.counts.push_back(static_cast<uint32_t>(m.GetTriangles(i).size()));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(uint32_t)), all.data(), GL_STATIC_DRAW);
    return g;
  }

  // The per-instance matrix and bone base, from the shared instance buffer (bound VAO).
  void BindInstanceAttributes() {
    // An attribute remembers the buffer bound when its pointer is set. DrawMesh can therefore
    // refill instanceVbo for each draw without touching any mesh's vertex array again.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    for (GLuint c = 0; c < 4; ++c) {
      glEnableVertexAttribArray(kModel0 + c);
      glVertexAttribPointer(kModel0 + c, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                            reinterpret_cast<const void*>(sizeof(Vec4) * c));
      // A divisor of 1 moves on once per instance, not per vertex, so all vertices of an instance
      // see the same matrix. Column c starts 16 * c bytes into the instance.
      glVertexAttribDivisor(kModel0 + c, 1);
    }
    glEnableVertexAttribArray(kBoneBase);
    glVertexAttribPointer(kBoneBase, 1, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<const void*>(offsetof(InstanceData, boneBase)));
    glVertexAttribDivisor(kBoneBase, 1);
  }

  // Values for slots a vertex array leaves off (generic attribute state is not per array).
  void SetMissingDefaults(uint32_t missing) {
    // Without colours a mesh is white, without normals it faces -z, and without weights it follows
    // its first bone alone. These values are context state that any draw may change, so they are
    // set again before the draws that rely on them.
    if (missing & (1u << kNormal)) glVertexAttrib4f(kNormal, 0, 0, -1, 0);
    if (missing & (1u << kTangent)) glVertexAttrib4f(kTangent, 0, 0, 0, 0);
    if (missing & (1u << kColor)) glVertexAttrib4f(kColor, 1, 1, 1, 1);
    if (missing & (1u << kUv0)) glVertexAttrib4f(kUv0, 0, 0, 0, 0);
    if (missing & (1u << kUv3)) glVertexAttrib4f(kUv3, 0, 0, 0, 0);
    if (missing & (1u << kBoneIndex)) glVertexAttrib4f(kBoneIndex, 0, 0, 0, 0);
    if (missing & (1u << kBoneWeight)) glVertexAttrib4f(kBoneWeight, 1, 0, 0, 0);
  }
  // For lines, UI and blits, whose vertex arrays have no instance stream: the shader still reads a
  // model matrix, and this one leaves the positions as they are.
  void IdentityModel() {
    glVertexAttrib4f(kModel0 + 0, 1, 0, 0, 0);
    glVertexAttrib4f(kModel0 + 1, 0, 1, 0, 0);
    glVertexAttrib4f(kModel0 + 2, 0, 0, 1, 0);
    glVertexAttrib4f(kModel0 + 3, 0, 0, 0, 1);
    glVertexAttrib1f(kBoneBase, 0);
  }

  // A deleted texture is unbound everywhere, and its name may come back for a new one.
  void ForgetBound() { cache.ForgetTextures(); }

  // Deletes the GPU copies whose engine object no longer exists. This happens here, not when the
  // object is destroyed, so GL is called only from the backend. The iterator is taken from erase,
  // as the erased one is no longer valid.
  void Sweep() {
    for (auto it = meshes.begin(); it != meshes.end();) {
      if (it->second.ref) { ++it; continue; }
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = meshes.erase(it);
    }
    for (auto it = textures.begin(); it != textures.end();) {
      if (it->second.ref) { ++it; continue; }
      glDeleteTextures(1, &it->second.id);
      ForgetBound();
      it = textures.erase(it);
    }
    for (auto it = targets.begin(); it != targets.end();) {
      if (it->second.ref) { ++it; continue; }
      glDeleteTextures(1, &it->second.tex);
      ForgetBound();
      glDeleteFramebuffers(1, &it->second.fbo);
      if (it->second.depth) glDeleteRenderbuffers(1, &it->second.depth);
      it = targets.erase(it);
    }
    // These entries hold no Ref to tell which materials are gone, so a large map is emptied as a
    // whole. Live materials find their programs again in the programs map.
    if (materialPrograms.size() > 4096) materialPrograms.clear();
  }
};

GlBackend::GlBackend(bool gles, GlScreen screen, int samples) : impl_(std::make_unique<Impl>(gles)) {
  auto& s = *impl_;
  s.screenKind = screen;
  if (screen == GlScreen::Offscreen && samples > 1) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // A driver refuses more samples than its maximum. A result of 1 is stored as 0, so that both
    // mean a plain framebuffer.
    s.samples = std::min(samples, static_cast<int>(most));
    if (s.samples <= 1) s.samples = 0;
  }
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &s.white);
  glBindTexture(GL_TEXTURE_2D, s.white);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Made before any mesh is uploaded, since MeshOf records this buffer in every vertex array.
  glGenBuffers(1, &s.instanceVbo);

  glGenTextures(1, &s.bonesTex);
  glBindTexture(GL_TEXTURE_2D, s.bonesTex);
  // Matrices must be read exactly, texel by texel. The default minifying filter also expects
  // mipmaps, and without them the texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  // Particles: one unit quad (corners in UV 0) plus the per-particle stream.
  const float quad[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
  glGenVertexArrays(1, &s.particleVao);
  glBindVertexArray(s.particleVao);
  glGenBuffers(1, &s.particleQuad);
  glBindBuffer(GL_ARRAY_BUFFER, s.particleQuad);
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(kUv0);
  // The corner has no divisor, so it changes with each of the six vertices, while the two particle
  // attributes below change once per particle.
  glVertexAttribPointer(kUv0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glGenBuffers(1, &s.particleVbo);
  glBindBuffer(GL_ARRAY_BUFFER, s.particleVbo);
  glEnableVertexAttribArray(kParticle);
  glVertexAttribPointer(kParticle, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), nullptr);
  glVertexAttribDivisor(kParticle, 1);
  glEnableVertexAttribArray(kParticleColor);
  // The colour is read from byte 16, right after the first four floats, so ParticleInstance must
  // begin with eight floats in that order.
  glVertexAttribPointer(kParticleColor, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                        reinterpret_cast<const void*>(sizeof(Vec4)));
  glVertexAttribDivisor(kParticleColor, 1);

  // No attributes are set up here, because lines and UI use this array with different vertex
  // layouts and each describes its own when drawing.
  glGenVertexArrays(1, &s.streamVao);
  glGenBuffers(1, &s.streamVbo);

  // Blits: a full-screen quad in clip space with UVs.
  const float blit[] = {-1, -1, 0, 0, 1, -1, 1, 0, 1, 1, 1, 1, -1, -1, 0, 0, 1, 1, 1, 1, -1, 1, 0, 1};
  glGenVertexArrays(1, &s.quadVao);
  glBindVertexArray(s.quadVao);
  glGenBuffers(1, &s.quadVbo);
  glBindBuffer(GL_ARRAY_BUFFER, s.quadVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof blit, blit, GL_STATIC_DRAW);
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
  glEnableVertexAttribArray(kUv0);
  glVertexAttribPointer(kUv0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<const void*>(2 * sizeof(float)));
  glBindVertexArray(0);

  // Front faces wind clockwise, as the mesh builders and content make them.
  glFrontFace(GL_CW);
  // A smallest screen, so that an offscreen framebuffer exists before the first BeginFrame brings
  // the real size.
  s.EnsureScreen(1, 1);
}

// Needs the same context current as the constructor did. Names that are still 0 do no harm in the
// calls without a check, as GL ignores them.
GlBackend::~GlBackend() {
  auto& s = *impl_;
  for (auto& [k, p] : s.programs)
    if (p.id) glDeleteProgram(p.id);
  for (auto& [k, m] : s.meshes) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [k, t] : s.textures) glDeleteTextures(1, &t.id);
  for (auto& [k, t] : s.targets) {
    glDeleteTextures(1, &t.tex);
    glDeleteFramebuffers(1, &t.fbo);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  }
  GLuint buffers[] = {s.instanceVbo, s.particleQuad, s.particleVbo, s.streamVbo, s.quadVbo};
  glDeleteBuffers(5, buffers);
  GLuint vaos[] = {s.particleVao, s.streamVao, s.quadVao};
  glDeleteVertexArrays(3, vaos);
  GLuint texs[] = {s.white, s.bonesTex};
  glDeleteTextures(2, texs);
  if (s.screenFbo) glDeleteFramebuffers(1, &s.screenFbo);
  if (s.resolveFbo) glDeleteFramebuffers(1, &s.resolveFbo);
  GLuint rbs[] = {s.screenColor, s.screenDepth, s.resolveColor};
  for (GLuint rb : rbs)
    if (rb) glDeleteRenderbuffers(1, &rb);
}

// Builds the variants without keywords so that a broken shader shows up at start. Variants with
// keywords are compiled when a material first needs them.
bool GlBackend::CompileAll() {
  bool ok = true;
  for (const std::string& key : Shader::Keys()) {
    const ShaderInfo* info = Shader::Find(key);
    // GetProgram stands before && so that it runs even after a failure, and the log then names
    // every broken shader at once.
    ok = impl_->GetProgram(*info, {}, false)->ok && ok;
    if (!info->particles && !info->lines && !info->ui) ok = impl_->GetProgram(*info, {}, true)->ok && ok;
  }
  return ok;
}

int GlBackend::screenWidth() const { return impl_->screenW; }
int GlBackend::screenSamples() const { return impl_->samples; }
const GlStateChanges& GlBackend::stateChanges() const { return impl_->cache.changes(); }
void GlBackend::SetKeepFrames(bool keep) { impl_->keepFrames = keep; }
int GlBackend::screenHeight() const { return impl_->screenH; }

// The size must be settled before binding, since offscreen the framebuffer may be changed by it.
// Raising the frame number also retires a picture kept by BeforeSwap.
void GlBackend::BeginFrame(int width, int height) {
  auto& s = *impl_;
  ++s.frame;
  s.EnsureScreen(width, height);
  s.target = nullptr;
  s.BindTarget();
}

void GlBackend::EndFrame() {
  auto& s = *impl_;
  // Looking through all the maps takes time, so it is done once in 60 frames; a destroyed object's
  // GPU memory can stay in use that long.
  if (s.frame % 60 == 0) s.Sweep();
  // With no vertex array bound, index buffer bindings made between frames cannot end up in a
  // mesh's array.
  glBindVertexArray(0);
}

// Only a plain pointer is kept, so the render texture must live until another target is set. The
// viewport is not changed here and has to be set by the caller.
void GlBackend::SetTarget(const RenderTexture* target) {
  impl_->target = target;
  impl_->BindTarget();
}

void GlBackend::SetViewport(const Vec4& r) {
  glViewport(static_cast<GLint>(r.x), static_cast<GLint>(r.y), static_cast<GLsizei>(r.z), static_cast<GLsizei>(r.w));
  // The scissor box follows the viewport, but the test itself stays off; Clear switches it on to
  // confine the clearing.
  glScissor(static_cast<GLint>(r.x), static_cast<GLint>(r.y), static_cast<GLsizei>(r.z), static_cast<GLsizei>(r.w));
}

void GlBackend::Clear(bool depth, bool color, const Color& c) {
  auto& s = *impl_;
  // Clear only the viewport: a camera with a partial rect leaves the rest alone.
  glEnable(GL_SCISSOR_TEST);
  // Masks left by the last material would hold back parts of the clear, so all are opened and the
  // cache is told, which lets the next ApplyState close them again where needed.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xff);
  s.cache.AssumeMasksOpen();
  GLbitfield bits = 0;
  if (color) {
    glClearColor(c.r, c.g, c.b, c.a);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (depth) {
    if (s.gles)
      glClearDepthf(1.0f);
    else
      glClearDepth(1.0);
    glClearStencil(0);
    bits |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
  }
  if (bits) glClear(bits);
  glDisable(GL_SCISSOR_TEST);
}

void GlBackend::SetCamera(const CameraParams& camera) {
  impl_->camera = camera;
  // Every program now differs from this serial and uploads the new camera when it is next used.
  ++impl_->cameraSerial;
}

void GlBackend::SetLight(const LightParams& light) {
  impl_->light = light;
  ++impl_->lightSerial;
}

// Stores the matrices in a texture, one column per texel, replacing the previous palette. Draws
// find their first matrix through the instance's boneBase. An empty palette leaves the old one in
// place.
void GlBackend::SetBonePalette(const Mat4* matrices, size_t count) {
  auto& s = *impl_;
  if (count == 0) return;
  size_t texels = count * 4;
  // Rounds up to whole rows of 256 matrices: 300 matrices are 1200 texels, and (1200 + 1023) /
  // 1024 gives 2 rows.
  int rows = static_cast<int>((texels + kBoneTextureWidth - 1) / kBoneTextureWidth);
  // Whole rows are uploaded, so the data is padded with zeros to the end of the last row.
  std::vector<Vec4> data(static_cast<size_t>(rows) * kBoneTextureWidth, Vec4(0));
  std::memcpy(data.data(), matrices, count * sizeof(Mat4));
  s.BindForWriting(kBoneUnit, s.bonesTex);
  // The storage is allocated again only when the number of rows changes; otherwise the same
  // texture memory is overwritten.
  if (rows != s.bonesRows) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kBoneTextureWidth, rows, 0, GL_RGBA, GL_FLOAT, data.data());
    s.bonesRows = rows;
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kBoneTextureWidth, rows, GL_RGBA, GL_FLOAT, data.data());
  }
}

// Draws count instances of one submesh in a single call. The material, the mesh and the instance
// data are made ready first, and the vertex array is bound last.
void GlBackend::DrawMesh(const MeshDraw& d) {
  auto& s = *impl_;
  if (!d.mesh || !d.material || d.count == 0) return;
  // Checked before MeshOf, so nothing is uploaded for a material whose shader failed. UseMaterial
  // below can then no longer return null.
  if (!s.ProgramFor(*d.material, d.skinned)) return;
  GpuMesh& g = s.MeshOf(*d.mesh);
  if (d.submesh < 0 || static_cast<size_t>(d.submesh) >= g.counts.size() || g.counts[d.submesh] == 0) return;
  s.UseMaterial(*d.material, d.skinned);
  s.instanceScratch.resize(d.count);
  // boneBase travels as a float attribute, which holds whole numbers exactly up to 16,777,216.
  for (size_t i = 0; i < d.count; ++i)
    s.instanceScratch[i] = InstanceData{d.instances[i].model, static_cast<float>(d.instances[i].boneBase)};
  glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
  // Giving the buffer new storage each time lets the driver leave the old contents to draws still
  // in progress instead of waiting for them.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.count * sizeof(InstanceData)), s.instanceScratch.data(),
               GL_STREAM_DRAW);
  // MeshOf binds this array only when it uploads, so it is bound here for every draw.
  glBindVertexArray(g.vao);
  s.SetMissingDefaults(g.missing);
  // The offset is in bytes: a submesh that starts at index 6 begins at byte 24.
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(g.counts[d.submesh]), GL_UNSIGNED_INT,
                          reinterpret_cast<const void*>(static_cast<size_t>(g.starts[d.submesh]) * sizeof(uint32_t)),
                          static_cast<GLsizei>(d.count));
}

void GlBackend::DrawParticles(const Material& m, const ParticleInstance* p, size_t count) {
  auto& s = *impl_;
  if (count == 0) return;
  if (!s.UseMaterial(m, false)) return;
  glBindVertexArray(s.particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.particleVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(ParticleInstance)), p, GL_STREAM_DRAW);
  // Six vertices make the two triangles of the quad, repeated once per particle. The constructor
  // has already tied the particle buffer to this vertex array.
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(count));
}

void GlBackend::DrawLines(const Material& m, const LineVertex* v, size_t count) {
  auto& s = *impl_;
  if (count == 0) return;
  if (!s.UseMaterial(m, false)) return;
  glBindVertexArray(s.streamVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.streamVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(LineVertex)), v, GL_STREAM_DRAW);
  // DrawUi uses the same vertex array, and an attribute it left on would read this buffer with the
  // wrong layout. Everything is switched off and only what a LineVertex has comes back on.
  for (GLuint a = 0; a < 15; ++a) glDisableVertexAttribArray(a);
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), nullptr);
  glEnableVertexAttribArray(kColor);
  glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                        reinterpret_cast<const void*>(offsetof(LineVertex, color)));
  s.IdentityModel();
  // count is a number of vertices and the primitive is the triangle, so lines must arrive already
  // built as triangles, three vertices each.
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
}

// Draws all batches from one buffer, in the order given, with a camera of its own in screen
// pixels. The scene's camera is put back at the end; an early return happens before it is
// replaced.
void GlBackend::DrawUi(const std::vector<UiBatch>& batches, UiLayer) {
  auto& s = *impl_;
  static const Material ui("UI");
  Program* prog = s.ProgramFor(ui, false);
  if (!prog || batches.empty()) return;
  size_t total = 0;
  for (auto& b : batches) total += b.vertices.size();
  if (total == 0) return;
  CameraParams saved = s.camera;
  s.camera = CameraParams{};
  // On a 960x540 screen, (0, 0) is the bottom left corner and (960, 540) the top right one.
  s.camera.projection = glm::ortho(0.0f, static_cast<float>(s.screenW), 0.0f, static_cast<float>(s.screenH), -1.0f, 1.0f);
  // Without a new serial the program would keep the scene's matrices. It is raised again at the
  // end, so that programs used after the UI get the scene's camera back.
  ++s.cameraSerial;
  s.UseProgram(prog->id);
  s.UseFrameUniforms(*prog);
  s.ApplyState(ui.renderState());
  glBindVertexArray(s.streamVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.streamVbo);
  // Reserves room for all batches in one allocation; the loop below then fills it piece by piece,
  // so storage is not replaced between the batches.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total * sizeof(UiVertex)), nullptr, GL_STREAM_DRAW);
  size_t offset = 0;
  for (auto& b : batches) {
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset * sizeof(UiVertex)),
                    static_cast<GLsizeiptr>(b.vertices.size() * sizeof(UiVertex)), b.vertices.data());
    offset += b.vertices.size();
  }
  for (GLuint a = 0; a < 15; ++a) glDisableVertexAttribArray(a);
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), nullptr);
  glEnableVertexAttribArray(kUv0);
  glVertexAttribPointer(kUv0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(kColor);
  glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<const void*>(offsetof(UiVertex, color)));
  s.IdentityModel();
  int colorId = Shader::PropertyToID("_Color");
  GLint colorLoc = -1, texUnit = 0;
  for (auto& u : prog->properties) {
    // ApplyMaterial is not called for the UI, because the texture changes with each batch. The
    // colour and the texture unit are therefore found here and set by hand.
    if (u.property == colorId) colorLoc = u.location;
    if (u.type == GL_SAMPLER_2D) texUnit = u.unit;
  }
  s.Uniform4f(colorLoc, Vec4(1));
  GLint first = 0;
  for (auto& b : batches) {
    if (b.clip) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(static_cast<GLint>(b.clipRect.x), static_cast<GLint>(b.clipRect.y),
                std::max(0, static_cast<GLsizei>(b.clipRect.z)), std::max(0, static_cast<GLsizei>(b.clipRect.w)));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    s.BindTexture(texUnit, b.texture ? s.TextureOf(*b.texture) : s.white);
    glDrawArrays(GL_TRIANGLES, first, static_cast<GLsizei>(b.vertices.size()));
    // Batches lie one after another in the buffer: after one of 6 vertices, the next is drawn from
    // vertex 6.
    first += static_cast<GLint>(b.vertices.size());
  }
  // Draws elsewhere expect the scissor test to be off, and a clip left on by the last batch would
  // cut them too.
  glDisable(GL_SCISSOR_TEST);
  s.camera = saved;
  ++s.cameraSerial;
}

// Draws a full-size quad into dst, or the screen when dst is null, with the source in the
// material's _MainTex. src2d wins over src, and with neither the source is white. Target, viewport
// and camera are as before when it returns.
void GlBackend::Blit(const Texture2D* src2d, const RenderTexture* src, const RenderTexture* dst,
                     const Material* material) {
  auto& s = *impl_;
  static const Material plain("Unlit");
  const Material& m = material ? *material : plain;
  Program* prog = s.ProgramFor(m, false);
  if (!prog) return;
  // Resolved before the target is switched, since creating a texture or target here may itself
  // bind things.
  GLuint tex = src2d ? s.TextureOf(*src2d) : (src ? s.TargetOf(*src).tex : s.white);
  const RenderTexture* savedTarget = s.target;
  CameraParams saved = s.camera;
  GLint savedViewport[4];
  // The viewport is not kept by the backend, so it has to be asked from GL to be restored.
  glGetIntegerv(GL_VIEWPORT, savedViewport);
  s.target = dst;
  s.BindTarget();
  int w = dst ? dst->width() : s.screenW, h = dst ? dst->height() : s.screenH;
  glViewport(0, 0, w, h);
  s.camera = CameraParams{};
  ++s.cameraSerial;
  s.UseProgram(prog->id);
  s.UseFrameUniforms(*prog);
  s.ApplyMaterial(*prog, m, Shader::PropertyToID("_MainTex"), tex);
  RenderState st = m.renderState();
  // The quad must cover every pixel whatever depth is stored. Its corners run counter-clockwise,
  // which counts as a back face here, so culling must be off as well. Blending, colour mask and
  // stencil stay as the material sets them.
  st.zTest = CompareFunction::Disabled;
  st.zWrite = false;
  st.cull = CullMode::Off;
  s.ApplyState(st);
  glBindVertexArray(s.quadVao);
  // Marks every slot except the two this quad supplies, so values left by an earlier mesh, such as
  // a tint, do not reach the blit.
  s.SetMissingDefaults(~0u & ~((1u << kPosition) | (1u << kUv0)));
  s.IdentityModel();
  glDrawArrays(GL_TRIANGLES, 0, 6);
  s.camera = saved;
  ++s.cameraSerial;
  s.target = savedTarget;
  s.BindTarget();
  glViewport(savedViewport[0], savedViewport[1], savedViewport[2], savedViewport[3]);
}

void GlBackend::CopyTexture(const RenderTexture& src, const RenderTexture& dst) {
  auto& s = *impl_;
  // Both framebuffers are fetched before either is bound for the copy, because creating one ends
  // by binding the current target again.
  GLuint from = s.TargetOf(src).fbo, to = s.TargetOf(dst).fbo;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  // Copies colour only. When the sizes differ the picture is stretched to fill dst, taking the
  // nearest pixel.
  glBlitFramebuffer(0, 0, src.width(), src.height(), 0, 0, dst.width(), dst.height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
  s.BindTarget();
}

// Reads a render texture, or the screen when src is null, as four bytes per pixel with the bottom
// row first. A 960x540 frame fills 2,073,600 bytes.
bool GlBackend::ReadPixels(const RenderTexture* src, int& width, int& height, std::vector<uint8_t>& rgba) {
  auto& s = *impl_;
  width = src ? src->width() : s.screenW;
  height = src ? src->height() : s.screenH;
  GLuint from = 0;
  if (src) {
    // Three sources are possible: the render texture itself, the copy BeforeSwap kept of this very
    // frame, or a copy of the screen made now.
    from = s.TargetOf(*src).fbo;
  } else if (s.screenKind == GlScreen::Window && s.keptFrame == s.frame) {
    from = s.resolveFbo;  // the frame as it went to the window, copied before the swap
  } else {
    from = s.ResolveScreen();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, from);
  rgba.resize(static_cast<size_t>(width) * height * 4);
  // Rows are packed without padding, which is what the size given to rgba assumes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Errors left by earlier calls are emptied out first, so that the check at the end speaks only
  // for this read.
  while (glGetError() != GL_NO_ERROR) {
  }
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  s.BindTarget();
  return glGetError() == GL_NO_ERROR;
}

void GlBackend::Finish() { glFinish(); }

// Copies the window's frame while its back buffer is still defined, and only if KeepFrames asked
// for it, since the copy costs a full-screen blit. ReadPixels uses it until the next BeginFrame
// raises the frame number.
void GlBackend::BeforeSwap() {
  auto& s = *impl_;
  if (s.screenKind != GlScreen::Window || !s.keepFrames) return;
  s.ResolveScreen();
  s.keptFrame = s.frame;
}

}  // namespace engine
