#pragma once
// Shaders by key: the embedded GLSL programs, their default render state and queue, the
// properties they read as render state, and property defaults. Property ids are interned names.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderState.h"

namespace engine {

struct ShaderInfo {
  std::string key;
  std::string source;  // one file; compiled with VERTEX or FRAGMENT defined
  RenderState state;
  int queue = RenderQueue::Geometry;
  // Material properties that override the render state ("_ZTest", "_Cull", ...).
  std::vector<std::string> stateProperties;
  // Vector-valued defaults for properties a material leaves unset (floats use x).
  std::vector<std::pair<std::string, Vec4>> defaults;
  // Uses the particle or UI vertex layout instead of a mesh's.
  bool particles = false;
  bool lines = false;
  bool ui = false;
};

class Shader {
 public:
  // The same id for the same name for the life of the process.
  static int PropertyToID(std::string_view name);
  static const std::string& PropertyName(int id);
  // Null for an unknown key.
  static const ShaderInfo* Find(std::string_view key);
  // Every built-in key: "Lit", "Unlit", "Sprite", "UI", "Outline/Mask", "Outline/Fill",
  // "Dissolve", "Decal", "Particles", "Lines".
  static std::vector<std::string> Keys();
  // The text every program starts with after its version line (attribute slots, uniforms).
  static const std::string& CommonSource();
};

}  // namespace engine
