// Marks the object's own silhouette in the stencil so the fill only shows around it.
#ifdef VERTEX
void main() { gl_Position = uViewProj * (ObjectMatrix() * vec4(aPosition, 1.0)); }
#endif
#ifdef FRAGMENT
out vec4 fragColor;
void main() { fragColor = vec4(0.0); }
#endif
