#pragma once
// A shader (by key) with its property values: floats, colours, vectors, matrices and textures
// by name or id, keywords that select shader variants, and the render queue. Where the shader
// declares them, properties such as "_ZTest" or "_Cull" set the render state.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/render/RenderState.h"
#include "engine/render/Shader.h"

namespace engine {

class Texture2D;
class RenderTexture;

struct MaterialProperty {
  enum class Type { Float, Vector, Matrix, Texture };
  Type type = Type::Float;
  Vec4 vector{0};
  Mat4 matrix{1};
  std::shared_ptr<Texture2D> texture;
  std::shared_ptr<RenderTexture> renderTexture;
};

class Material : public Object {
 public:
  // An unknown key logs an error naming it and draws unlit.
  explicit Material(std::string_view shaderKey = "Lit");
  static std::shared_ptr<Material> Create(std::string_view shaderKey = "Lit");
  // A new material with this one's shader, values, keywords and queue.
  std::shared_ptr<Material> Clone() const;

  std::string name;
  const std::string& GetName() const override { return name; }

  const std::string& shaderKey() const { return shaderKey_; }
  const ShaderInfo& shader() const { return *shader_; }
  void SetShader(std::string_view key);

  void SetFloat(int id, float v);
  void SetInt(int id, int v) { SetFloat(id, static_cast<float>(v)); }
  void SetVector(int id, const Vec4& v);
  void SetColor(int id, const Color& c) { SetVector(id, c); }
  void SetMatrix(int id, const Mat4& m);
  void SetTexture(int id, std::shared_ptr<Texture2D> t);
  void SetTexture(int id, std::shared_ptr<RenderTexture> t);
  // Values the material holds, else the shader's default, else zero (white for "_Color").
  float GetFloat(int id) const;
  int GetInt(int id) const { return static_cast<int>(GetFloat(id)); }
  Vec4 GetVector(int id) const;
  Color GetColor(int id) const { return GetVector(id); }
  Mat4 GetMatrix(int id) const;
  std::shared_ptr<Texture2D> GetTexture(int id) const;
  std::shared_ptr<RenderTexture> GetRenderTexture(int id) const;
  // Set on this material (not merely a shader default).
  bool HasProperty(int id) const { return props_.count(id) != 0; }

  // The same by name.
  void SetFloat(std::string_view n, float v) { SetFloat(Shader::PropertyToID(n), v); }
  void SetInt(std::string_view n, int v) { SetInt(Shader::PropertyToID(n), v); }
  void SetVector(std::string_view n, const Vec4& v) { SetVector(Shader::PropertyToID(n), v); }
  void SetColor(std::string_view n, const Color& c) { SetColor(Shader::PropertyToID(n), c); }
  void SetMatrix(std::string_view n, const Mat4& m) { SetMatrix(Shader::PropertyToID(n), m); }
  void SetTexture(std::string_view n, std::shared_ptr<Texture2D> t) { SetTexture(Shader::PropertyToID(n), std::move(t)); }
  void SetTexture(std::string_view n, std::shared_ptr<RenderTexture> t) { SetTexture(Shader::PropertyToID(n), std::move(t)); }
  float GetFloat(std::string_view n) const { return GetFloat(Shader::PropertyToID(n)); }
  int GetInt(std::string_view n) const { return GetInt(Shader::PropertyToID(n)); }
  Vec4 GetVector(std::string_view n) const { return GetVector(Shader::PropertyToID(n)); }
  Color GetColor(std::string_view n) const { return GetColor(Shader::PropertyToID(n)); }
  Mat4 GetMatrix(std::string_view n) const { return GetMatrix(Shader::PropertyToID(n)); }
  std::shared_ptr<Texture2D> GetTexture(std::string_view n) const { return GetTexture(Shader::PropertyToID(n)); }
  bool HasProperty(std::string_view n) const { return HasProperty(Shader::PropertyToID(n)); }

  // "_Color" and "_MainTex".
  Color color() const;
  void SetColor(const Color& c);
  std::shared_ptr<Texture2D> mainTexture() const;
  void SetMainTexture(std::shared_ptr<Texture2D> t);

  void EnableKeyword(std::string_view k);
  void DisableKeyword(std::string_view k);
  bool IsKeywordEnabled(std::string_view k) const { return keywords_.count(std::string(k)) != 0; }
  const std::set<std::string, std::less<>>& keywords() const { return keywords_; }

  // -1 uses the shader's queue.
  int renderQueue() const { return queue_ >= 0 ? queue_ : shader_->queue; }
  void SetRenderQueue(int q) { queue_ = q; }

  // The shader's state with this material's state properties applied.
  const RenderState& renderState() const;
  const std::map<int, MaterialProperty>& properties() const { return props_; }
  // Bumped on every change (the backend re-applies uniforms only when it moves).
  uint64_t revision() const { return revision_; }

 private:
  const MaterialProperty* Find(int id) const;
  void Touch() { ++revision_; stateDirty_ = true; }
  std::string shaderKey_;
  const ShaderInfo* shader_ = nullptr;
  std::map<int, MaterialProperty> props_;
  std::set<std::string, std::less<>> keywords_;
  int queue_ = -1;
  uint64_t revision_ = 1;
  mutable bool stateDirty_ = true;
  mutable RenderState state_;
};

}  // namespace engine
