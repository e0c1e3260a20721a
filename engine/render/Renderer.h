#pragma once
// What makes an object visible: an ordered list of materials over a mesh's submeshes. Material
// i draws submesh i; materials beyond the submesh count draw the last submesh again, which is
// how extra passes (an outline's mask and fill) are added to an object.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"

namespace engine {

class Material;
class Mesh;

class Renderer : public Component {
 public:
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  // The first material as it is shared with other renderers (or this renderer's own instance
  // once material() has made one).
  std::shared_ptr<Material> sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> m);
  // This renderer's own copy of the first material, made on first use; changing it changes
  // only this renderer.
  std::shared_ptr<Material> material();
  void SetMaterial(std::shared_ptr<Material> m);
  // Own copies of every material.
  const std::vector<std::shared_ptr<Material>>& materials();
  void SetMaterials(std::vector<std::shared_ptr<Material>> materials);

  // The world-space box around what this renderer draws.
  virtual Bounds bounds() const = 0;
  // The mesh this renderer draws, or null.
  virtual const Mesh* drawnMesh() const = 0;
  // Drawn by some camera in the last rendered frame.
  bool isVisible() const;

  // Writes the last rendered frame to a PNG file; false (with an error logged) when there is
  // no frame to read or the file cannot be written.
  static bool Screenshot(const std::string& path);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSystem;
  std::shared_ptr<Material> Own(size_t index);
  unsigned long long visibleInFrame_ = 0;
  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<bool> owned_;
};

}  // namespace engine
