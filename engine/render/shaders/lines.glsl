// Line ribbons built on the CPU, already in world space, coloured per vertex.
#ifdef VERTEX
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
#endif
#ifdef FRAGMENT
uniform vec4 _Color;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = _Color * vColor; }
#endif
