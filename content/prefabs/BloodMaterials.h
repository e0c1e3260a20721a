#pragma once
// The blood that the decal painter projects onto a character's skin: "Materials/Blood", a dark
// red splat with a ragged edge, listed first in the configuration's "bloodMaterials".
namespace content {

void RegisterBloodMaterials();

}  // namespace content
