// Lit, with fragments whose noise value falls under the dissolve amount cut away and a glowing
// rim just above the cut.
#ifdef VERTEX
out vec3 vWorldPos;
out vec3 vObjectPos;
out vec4 vColor;
out vec2 vUv;
void main() {
  vec4 wp = ObjectMatrix() * vec4(aPosition, 1.0);
  vWorldPos = wp.xyz;
  vObjectPos = aPosition;
  vColor = aColor;
  vUv = aUv0.xy;
  gl_Position = uViewProj * wp;
}
#endif
#ifdef FRAGMENT
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _DissolveAmount;
uniform float _NoiseScale;
uniform float _EdgeWidth;
uniform vec4 _EdgeColor;
in vec3 vWorldPos;
in vec3 vObjectPos;
in vec4 vColor;
in vec2 vUv;
out vec4 fragColor;
float Hash(vec3 p) { return fract(sin(dot(p, vec3(12.9898, 78.233, 37.719))) * 43758.5453); }
float Noise(vec3 p) {
  vec3 i = floor(p);
  vec3 f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  float a = mix(mix(Hash(i), Hash(i + vec3(1, 0, 0)), f.x), mix(Hash(i + vec3(0, 1, 0)), Hash(i + vec3(1, 1, 0)), f.x), f.y);
  float b = mix(mix(Hash(i + vec3(0, 0, 1)), Hash(i + vec3(1, 0, 1)), f.x), mix(Hash(i + vec3(0, 1, 1)), Hash(i + vec3(1, 1, 1)), f.x), f.y);
  return mix(a, b, f.z);
}
void main() {
  float n = Noise(vObjectPos * _NoiseScale);
  if (n < _DissolveAmount) discard;
  vec4 albedo = _Color * vColor * texture(_MainTex, vUv);
  vec3 c = albedo.rgb * Lighting(FacetNormal(vWorldPos));
  if (_DissolveAmount > 0.0 && n < _DissolveAmount + _EdgeWidth) c = _EdgeColor.rgb;
  fragColor = vec4(c, albedo.a);
}
#endif
