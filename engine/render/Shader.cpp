/*
 * Provides two process-wide tables. One interns property names as small integers, filled on demand
 * under a mutex. The other is the fixed list of built-in shaders, built on first use and constant
 * afterwards, which Find and Keys walk from front to back. Each entry starts from the ShaderInfo
 * defaults plus a white _Color, and its block then changes only the state, queue, layout flag and
 * property defaults that differ.
 */
#include "engine/render/Shader.h"

#include <map>
#include <mutex>

#include "engine/render/ShaderSources.h"

namespace engine {

namespace {

// Interned property names. Process-wide like the names themselves: an id means the same name
// in every runtime, so materials made by one test never disagree with another's.
struct PropertyTable {
  // Held for every access to ids and names, which grow together: a name's id is its index in
  // names.
  std::mutex mutex;
  // The transparent comparison lets a string_view be looked up without building a std::string
  // first.
  std::map<std::string, int, std::less<>> ids;
  std::vector<std::string> names;
};
PropertyTable& Properties() {
  static PropertyTable table;
  return table;
}

const std::vector<std::string> kStateProperties = {
    "_ZTest", "_ZWrite", "_Cull", "_SrcBlend", "_DstBlend", "_ColorMask",
    "_StencilRef", "_StencilComp", "_StencilOp"};

std::vector<ShaderInfo> BuildLibrary() {
  namespace src = shader_sources;
  const Vec4 white(1);
  std::vector<ShaderInfo> lib;
  // The returned reference points into lib, and the next add may reallocate the vector, so each
  // block below finishes with its own s before another entry is added.
  auto add = [&](std::string key, const char* source) -> ShaderInfo& {
    lib.emplace_back();
    lib.back().key = std::move(key);
    lib.back().source = source;
    lib.back().stateProperties = kStateProperties;
    lib.back().defaults = {{"_Color", white}};
    return lib.back();
  };
  add("Lit", src::lit);
  add("Unlit", src::unlit);
  {
    auto& s = add("Sprite", src::unlit);
    s.state.cull = CullMode::Off;
    s.state.zWrite = false;
    // The usual alpha blend: a source alpha of 0.25 gives a quarter of the new colour plus three
    // quarters of what is already there.
    s.state.srcBlend = BlendFactor::SrcAlpha;
    s.state.dstBlend = BlendFactor::OneMinusSrcAlpha;
    s.queue = RenderQueue::Transparent;
  }
  {
    auto& s = add("UI", src::unlit);
    s.state.cull = CullMode::Off;
    s.state.zTest = CompareFunction::Disabled;
    s.state.zWrite = false;
    s.state.srcBlend = BlendFactor::SrcAlpha;
    s.state.dstBlend = BlendFactor::OneMinusSrcAlpha;
    s.queue = RenderQueue::Overlay;
    s.ui = true;
  }
  {
    // Stencil 1 wherever the object itself covers, whether or not something hides it.
    auto& s = add("Outline/Mask", src::outline_mask);
    // Writes no colour at all; this pass exists only for the stencil value it leaves behind.
    s.state.colorMask = 0;
    s.state.zWrite = false;
    s.state.stencilComp = CompareFunction::Always;
    s.state.stencilRef = 1;
    s.state.stencilPass = StencilOp::Replace;
    s.queue = RenderQueue::Geometry + 10;
  }
  {
    // The second half of the outline. Its queue comes after the mask's, because the stencil must
    // already hold 1 over the object when this draws; only the part outside that area passes the
    // NotEqual test and remains as the rim.
    auto& s = add("Outline/Fill", src::outline_fill);
    s.state.zWrite = false;
    s.state.srcBlend = BlendFactor::SrcAlpha;
    s.state.dstBlend = BlendFactor::OneMinusSrcAlpha;
    s.state.stencilComp = CompareFunction::NotEqual;
    s.state.stencilRef = 1;
    s.queue = RenderQueue::Transparent + 10;
    s.defaults.push_back({"_OutlineColor", Vec4(0.2f, 0.9f, 1.0f, 1.0f)});
    // A float property, of which only x is read.
    s.defaults.push_back({"_OutlineWidth", Vec4(0.03f)});
  }
  {
    auto& s = add("Dissolve", src::dissolve);
    s.queue = RenderQueue::AlphaTest;
    s.defaults.push_back({"_NoiseScale", Vec4(4.0f)});
    s.defaults.push_back({"_EdgeWidth", Vec4(0.05f)});
    s.defaults.push_back({"_EdgeColor", Vec4(1.0f, 0.6f, 0.2f, 1.0f)});
  }
  {
    auto& s = add("Decal", src::decal);
    s.state.cull = CullMode::Off;
    s.state.zTest = CompareFunction::Disabled;
    s.state.zWrite = false;
    s.state.srcBlend = BlendFactor::SrcAlpha;
    s.state.dstBlend = BlendFactor::OneMinusSrcAlpha;
  }
  {
    auto& s = add("Particles", src::particles);
    s.state.cull = CullMode::Off;
    s.state.zWrite = false;
    s.state.srcBlend = BlendFactor::SrcAlpha;
    s.state.dstBlend = BlendFactor::OneMinusSrcAlpha;
    s.queue = RenderQueue::Transparent;
    s.particles = true;
  }
  {
    auto& s = add("Lines", src::lines);
    s.state.cull = CullMode::Off;
    s.state.zWrite = false;
    s.state.srcBlend = BlendFactor::SrcAlpha;
    s.state.dstBlend = BlendFactor::OneMinusSrcAlpha;
    s.queue = RenderQueue::Transparent;
    s.lines = true;
  }
  return lib;
}

const std::vector<ShaderInfo>& Library() {
  // Built once and never changed, so the pointers that Find returns stay valid for later callers.
  static const std::vector<ShaderInfo> lib = BuildLibrary();
  return lib;
}

}  // namespace

int Shader::PropertyToID(std::string_view name) {
  auto& t = Properties();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.ids.find(name);
  if (it != t.ids.end()) return it->second;
  // Taken before the name is appended, so it equals the new index: the first name interned gets 0,
  // the next 1.
  int id = static_cast<int>(t.names.size());
  t.names.emplace_back(name);
  t.ids.emplace(std::string(name), id);
  return id;
}

const std::string& Shader::PropertyName(int id) {
  static const std::string kUnknown;
  auto& t = Properties();
  std::lock_guard<std::mutex> lock(t.mutex);
  // A negative id, or one not handed out yet, gives the empty string.
  return id >= 0 && static_cast<size_t>(id) < t.names.size() ? t.names[id] : kUnknown;
}

const ShaderInfo* Shader::Find(std::string_view key) {
  for (auto& s : Library())
    if (s.key == key) return &s;
  return nullptr;
}

std::vector<std::string> Shader::Keys() {
  std::vector<std::string> keys;
  for (auto& s : Library()) keys.push_back(s.key);
  return keys;
}

const std::string& Shader::CommonSource() {
  static const std::string common = shader_sources::common;
  return common;
}

}  // namespace engine
