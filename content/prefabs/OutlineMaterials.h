#pragma once
// The outline's mask and fill materials under the resource paths the outline components load:
// "Materials/OutlineMask", "Materials/Outline_NormalMesh", "Materials/Outline_SkinnedMesh".
namespace content {

void RegisterOutlineMaterials();

}  // namespace content
