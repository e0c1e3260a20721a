// Camera-facing round billboards, one instance per particle (centre and size, colour).
#ifdef VERTEX
layout(location = 13) in vec4 aParticle;       // xyz centre, w size
layout(location = 14) in vec4 aParticleColor;
out vec4 vColor;
out vec2 vUv;
void main() {
  vec3 right = vec3(uView[0][0], uView[1][0], uView[2][0]);
  vec3 up = vec3(uView[0][1], uView[1][1], uView[2][1]);
  vec2 corner = aUv0.xy - 0.5;
  vec3 wp = aParticle.xyz + (right * corner.x + up * corner.y) * aParticle.w;
  vColor = aParticleColor;
  vUv = aUv0.xy;
  gl_Position = uViewProj * vec4(wp, 1.0);
}
#endif
#ifdef FRAGMENT
uniform vec4 _Color;
uniform sampler2D _MainTex;
in vec4 vColor;
in vec2 vUv;
out vec4 fragColor;
void main() {
  vec4 c = _Color * vColor * texture(_MainTex, vUv);
  c.a *= 1.0 - smoothstep(0.35, 0.5, length(vUv - 0.5));
  if (c.a <= 0.003) discard;
  fragColor = c;
}
#endif
