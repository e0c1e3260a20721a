// Paints into a texture laid out like the mesh's UV channel 0: each surface point lands at its
// UV, and only points inside the projector's box (its view and projection) take colour.
#ifdef VERTEX
out vec3 vWorldPos;
void main() {
  vWorldPos = (ObjectMatrix() * vec4(aPosition, 1.0)).xyz;
  gl_Position = vec4(aUv0.xy * 2.0 - 1.0, 0.0, 1.0);
}
#endif
#ifdef FRAGMENT
uniform mat4 _DecalView;
uniform mat4 _DecalProj;
uniform vec4 _Color;
uniform sampler2D _MainTex;
in vec3 vWorldPos;
out vec4 fragColor;
void main() {
  vec4 p = _DecalProj * _DecalView * vec4(vWorldPos, 1.0);
  vec3 ndc = p.xyz / p.w;
  if (p.w <= 0.0 || any(greaterThan(abs(ndc), vec3(1.0)))) discard;
  vec4 c = _Color * texture(_MainTex, ndc.xy * 0.5 + 0.5);
  if (c.a <= 0.0) discard;
  fragColor = c;
}
#endif
