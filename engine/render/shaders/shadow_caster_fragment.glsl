// Shadow casters: one flat colour.
uniform vec4 _ShadowLightness;
void main() { fragColor = vec4(_ShadowLightness.rgb, 1.0); }
