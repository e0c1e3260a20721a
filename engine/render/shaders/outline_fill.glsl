// The silhouette grown along smoothed normals, so hard-edged shapes grow without cracks.
// Static meshes keep those normals in UV channel 3; skinned ones in the tangents, which the
// skin moves with the pose.
#ifdef VERTEX
uniform float _OutlineWidth;
void main() {
  mat4 m = ObjectMatrix();
#ifdef SKINNED
  vec3 dir = aTangent.xyz;
#else
  vec3 dir = aUv3.xyz;
#endif
  vec3 n = mat3(m) * dir;
  vec4 wp = m * vec4(aPosition, 1.0);
  if (dot(n, n) > 1e-12) wp.xyz += normalize(n) * _OutlineWidth;
  gl_Position = uViewProj * wp;
}
#endif
#ifdef FRAGMENT
uniform vec4 _OutlineColor;
out vec4 fragColor;
void main() { fragColor = _OutlineColor; }
#endif
