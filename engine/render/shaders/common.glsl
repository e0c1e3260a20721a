// Shared by every program: vertex slots, frame uniforms, instancing and GPU skinning.
uniform mat4 uView;
uniform mat4 uProj;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;
uniform vec3 uLightDir;  // the direction the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;

#ifdef VERTEX
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aTangent;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aUv0;
layout(location = 5) in vec4 aUv3;
layout(location = 6) in vec4 aBoneIndex;
layout(location = 7) in vec4 aBoneWeight;
layout(location = 8) in vec4 aModel0;
layout(location = 9) in vec4 aModel1;
layout(location = 10) in vec4 aModel2;
layout(location = 11) in vec4 aModel3;
layout(location = 12) in float aBoneBase;

#ifdef SKINNED
// Bone matrices of every skinned instance this frame, four texels per matrix, row by row.
uniform highp sampler2D uBones;
mat4 BoneMatrix(int i) {
  int t = (int(aBoneBase + 0.5) + i) * 4;
  int w = textureSize(uBones, 0).x;
  ivec2 c = ivec2(t % w, t / w);
  return mat4(texelFetch(uBones, c, 0), texelFetch(uBones, c + ivec2(1, 0), 0),
              texelFetch(uBones, c + ivec2(2, 0), 0), texelFetch(uBones, c + ivec2(3, 0), 0));
}
#endif

// Object to world for this vertex: the instance's matrix, times the skin blend when skinned.
mat4 ObjectMatrix() {
  mat4 m = mat4(aModel0, aModel1, aModel2, aModel3);
#ifdef SKINNED
  mat4 s = aBoneWeight.x * BoneMatrix(int(aBoneIndex.x)) + aBoneWeight.y * BoneMatrix(int(aBoneIndex.y)) +
           aBoneWeight.z * BoneMatrix(int(aBoneIndex.z)) + aBoneWeight.w * BoneMatrix(int(aBoneIndex.w));
  m = m * s;
#endif
  return m;
}
#endif

#ifdef FRAGMENT
// Facet normal from screen derivatives: the low-poly look without splitting vertices. It is
// turned to face the eye (for an orthographic projection, against the view direction), since
// faces seen edge-on from a perspective camera would have no sign to go by otherwise.
vec3 FacetNormal(vec3 worldPos) {
  vec3 n = normalize(cross(dFdx(worldPos), dFdy(worldPos)));
  vec3 toEye = uProj[3][3] > 0.5 ? -uCameraForward : uCameraPos - worldPos;
  return dot(n, toEye) < 0.0 ? -n : n;
}

vec3 Lighting(vec3 n) {
  return uAmbient + uLightColor * max(dot(n, -uLightDir), 0.0);
}
#endif
