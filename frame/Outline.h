#pragma once
// Draws a coloured outline round an object without touching its own materials: while enabled,
// every outlined renderer carries two extra materials (a stencil mask and a fill grown along
// smoothed normals), both this component's own copies; disabling takes them off again. The
// mode is expressed through the two materials' depth tests.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

namespace TovOutline {

class Outline : public engine::Component {
 public:
  enum class Mode { OutlineAll = 0, OutlineVisible = 1, OutlineHidden = 2, OutlineAndSilhouette = 3, SilhouetteOnly = 4 };

  std::vector<engine::Ref<engine::Renderer>> renderers;
  std::shared_ptr<engine::Material> outlineMaskMaterial;
  std::shared_ptr<engine::Material> outlineFillMaterial;
  Mode outlineMode = Mode::OutlineAll;
  engine::Color outlineColor{1, 1, 1, 1};
  float outlineWidth = 0;

  static inline const int ShaderId_OutlineColor = engine::Shader::PropertyToID("_OutlineColor");
  static inline const int ShaderId_OutlineWidth = engine::Shader::PropertyToID("_OutlineWidth");
  static inline const int ShaderId_ZTest = engine::Shader::PropertyToID("_ZTest");
  static inline const std::string OutlineMaskName = "OutlineMask (Instance)";
  static inline const std::string OutlineFillName = "OutlineFill (Instance)";

  Mode OutlineMode() const { return outlineMode; }
  void SetOutlineMode(Mode m) {
    outlineMode = m;
    UpdateMaterialProperties();
  }
  const engine::Color& OutlineColor() const { return outlineColor; }
  void SetOutlineColor(const engine::Color& c) {
    outlineColor = c;
    UpdateMaterialProperties();
  }
  float OutlineWidth() const { return outlineWidth; }
  void SetOutlineWidth(float w) {
    outlineWidth = w;
    UpdateMaterialProperties();
  }

  void Awake() override;
  virtual void SetMaterialsName();
  void OnEnable() override;
  // For tools that change the fields of a live component.
  virtual void OnValidate();
  void OnDisable() override;
  void OnDestroy() override;
  // Writes colour, width and the mode's depth tests into the two copies; nothing while either
  // is missing.
  virtual void UpdateMaterialProperties();

 protected:
  // Copies of the mask resource and of `fillPath`; a missing resource leaves its copy unset.
  void MakeMaterials(const char* fillPath);
};

}  // namespace TovOutline
