// One directional light plus ambient on flat facets; colour, main texture and vertex colour.
#ifdef VERTEX
out vec3 vWorldPos;
out vec4 vColor;
out vec2 vUv;
void main() {
  vec4 wp = ObjectMatrix() * vec4(aPosition, 1.0);
  vWorldPos = wp.xyz;
  vColor = aColor;
  vUv = aUv0.xy;
  gl_Position = uViewProj * wp;
}
#endif
#ifdef FRAGMENT
uniform vec4 _Color;
uniform sampler2D _MainTex;
in vec3 vWorldPos;
in vec4 vColor;
in vec2 vUv;
out vec4 fragColor;
void main() {
  vec4 albedo = _Color * vColor * texture(_MainTex, vUv);
  fragColor = vec4(albedo.rgb * Lighting(FacetNormal(vWorldPos)), albedo.a);
}
#endif
