// Samplers default to lowp on OpenGL ES, too coarse for three digits (desktop GL defines the qualifier away).
uniform highp sampler2D texture;
uniform vec2 texCoord;

void main()
{
    // 1 - depth as three base-256 digits: the highest in blue, then green, then red.
    highp float c = (1.0 - texture2D(texture, texCoord).r) * 256.0;
    highp float b = floor(c);
    c = (c - b) * 256.0;
    highp float g = floor(c);
    c = (c - g) * 256.0;
    highp float r = floor(c);
    gl_FragData[0] = vec4(r, g, b, 0.0) / 256.0;
}
