out vec4 fragColor;
