in vec4 v_Color;
in vec2 v_UV;
in vec3 v_Extra;
uniform sampler2D _MainTex;
void main() { fragColor = texture(_MainTex, v_UV) * v_Color; }
