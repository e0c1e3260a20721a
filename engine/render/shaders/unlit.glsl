// Colour times main texture times vertex colour, no light. The interface, sprites and overlays
// draw with it too, under their own render states.
#ifdef VERTEX
out vec4 vColor;
out vec2 vUv;
void main() {
  vColor = aColor;
  vUv = aUv0.xy;
  gl_Position = uViewProj * (ObjectMatrix() * vec4(aPosition, 1.0));
}
#endif
#ifdef FRAGMENT
uniform vec4 _Color;
uniform sampler2D _MainTex;
in vec4 vColor;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = _Color * vColor * texture(_MainTex, vUv); }
#endif
