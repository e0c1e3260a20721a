/*
 * Holds a shader and a sparse set of property values, and derives the render state from both.
 * Setters go through Touch, which moves the revision and marks the cached state stale;
 * renderState() rebuilds it on the next request. Getters fall back when a value was not set, and
 * vectors and floats try the shader's defaults first.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace engine {

Material::Material(std::string_view shaderKey) { SetShader(shaderKey); }

std::shared_ptr<Material> Material::Create(std::string_view shaderKey) {
  return std::make_shared<Material>(shaderKey);
}

std::shared_ptr<Material> Material::Clone() const {
  auto m = std::make_shared<Material>(shaderKey_);
  m->name = name;
  // The maps are copied without Touch, which works because the constructor has already left the
  // new material's state dirty. Textures are shared with the original, not duplicated.
  m->props_ = props_;
  m->keywords_ = keywords_;
  m->queue_ = queue_;
  return m;
}

void Material::SetShader(std::string_view key) {
  shader_ = Shader::Find(key);
  // The requested key is kept even when the lookup fails, so shaderKey() and a clone still name
  // it.
  shaderKey_ = std::string(key);
  if (!shader_) {
    Log::Error("Material '", name, "': no shader with key '", key, "'; drawing it unlit");
    // "Unlit" has to be findable, because the getters and renderState() dereference shader_.
    shader_ = Shader::Find("Unlit");
  }
  Touch();
}

void Material::SetFloat(int id, float v) {
  auto& p = props_[id];
  // Resetting the whole entry keeps a matrix or texture from an earlier type from lingering under
  // this id.
  p = MaterialProperty{};
  p.type = MaterialProperty::Type::Float;
  p.vector = Vec4(v, 0, 0, 0);
  Touch();
}

void Material::SetVector(int id, const Vec4& v) {
  auto& p = props_[id];
  p = MaterialProperty{};
  p.type = MaterialProperty::Type::Vector;
  p.vector = v;
  Touch();
}

void Material::SetMatrix(int id, const Mat4& m) {
  auto& p = props_[id];
  p = MaterialProperty{};
  p.type = MaterialProperty::Type::Matrix;
  p.matrix = m;
  Touch();
}

void Material::SetTexture(int id, std::shared_ptr<Texture2D> t) {
  auto& p = props_[id];
  p = MaterialProperty{};
  p.type = MaterialProperty::Type::Texture;
  p.texture = std::move(t);
  Touch();
}

void Material::SetTexture(int id, std::shared_ptr<RenderTexture> t) {
  auto& p = props_[id];
  p = MaterialProperty{};
  p.type = MaterialProperty::Type::Texture;
  // The reset above has emptied the Texture2D pointer, so an entry holds one kind of texture at a
  // time.
  p.renderTexture = std::move(t);
  Touch();
}

const MaterialProperty* Material::Find(int id) const {
  auto it = props_.find(id);
  return it == props_.end() ? nullptr : &it->second;
}

Vec4 Material::GetVector(int id) const {
  // A stored value wins whatever its type: an id set as a texture or matrix gives zero here, not
  // the shader's default.
  if (auto* p = Find(id)) return p->vector;
  // Shader defaults are listed by name, so the id is turned back into its name to search them.
  const std::string& n = Shader::PropertyName(id);
  for (auto& [name, value] : shader_->defaults)
    if (name == n) return value;
  return Vec4(0);
}

float Material::GetFloat(int id) const { return GetVector(id).x; }

Mat4 Material::GetMatrix(int id) const {
  auto* p = Find(id);
  // An entry of another type still has its initial identity matrix, so the result matches an unset
  // id.
  return p ? p->matrix : Mat4(1);
}

std::shared_ptr<Texture2D> Material::GetTexture(int id) const {
  auto* p = Find(id);
  return p ? p->texture : nullptr;
}

std::shared_ptr<RenderTexture> Material::GetRenderTexture(int id) const {
  auto* p = Find(id);
  return p ? p->renderTexture : nullptr;
}

Color Material::color() const {
  // The static keeps the id, so the name is looked up once rather than on every call.
  static const int id = Shader::PropertyToID("_Color");
  return GetColor(id);
}

void Material::SetColor(const Color& c) {
  static const int id = Shader::PropertyToID("_Color");
  SetColor(id, c);
}

std::shared_ptr<Texture2D> Material::mainTexture() const {
  static const int id = Shader::PropertyToID("_MainTex");
  return GetTexture(id);
}

void Material::SetMainTexture(std::shared_ptr<Texture2D> t) {
  static const int id = Shader::PropertyToID("_MainTex");
  SetTexture(id, std::move(t));
}

void Material::EnableKeyword(std::string_view k) {
  // insert reports whether the keyword was new; enabling it again leaves the revision alone.
  if (keywords_.insert(std::string(k)).second) Touch();
}

void Material::DisableKeyword(std::string_view k) {
  auto it = keywords_.find(k);
  if (it == keywords_.end()) return;
  keywords_.erase(it);
  Touch();
}

const RenderState& Material::renderState() const {
  if (!stateDirty_) return state_;
  // Starting from the shader's state each time means an override does not survive a change of
  // shader.
  state_ = shader_->state;
  for (const std::string& n : shader_->stateProperties) {
    auto* p = Find(Shader::PropertyToID(n));
    // Only floats count, which includes values from SetInt; a vector under the same name is
    // ignored.
    if (!p || p->type != MaterialProperty::Type::Float) continue;
    // The cast drops the fraction, so 2.9 selects 2.
    int v = static_cast<int>(p->vector.x);
    auto inRange = [&](int lo, int hi) { return v >= lo && v <= hi; };
    // A value outside its enum's range leaves the shader's setting in place: "_ZTest" 9 changes
    // nothing. "_ZWrite" needs no range, as nonzero means on.
    if (n == "_ZTest" && inRange(0, 8)) state_.zTest = static_cast<CompareFunction>(v);
    else if (n == "_ZWrite") state_.zWrite = v != 0;
    else if (n == "_Cull" && inRange(0, 2)) state_.cull = static_cast<CullMode>(v);
    else if (n == "_SrcBlend" && inRange(0, 10)) state_.srcBlend = static_cast<BlendFactor>(v);
    else if (n == "_DstBlend" && inRange(0, 10)) state_.dstBlend = static_cast<BlendFactor>(v);
    else if (n == "_ColorMask" && inRange(0, 15)) state_.colorMask = v;
    else if (n == "_StencilRef" && inRange(0, 255)) state_.stencilRef = v;
    else if (n == "_StencilComp" && inRange(0, 8)) state_.stencilComp = static_cast<CompareFunction>(v);
    else if (n == "_StencilOp" && inRange(0, 7)) state_.stencilPass = static_cast<StencilOp>(v);
  }
  stateDirty_ = false;
  return state_;
}

}  // namespace engine
