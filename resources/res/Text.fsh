uniform sampler2D texture;
varying vec2 v_texCoord;
varying vec4 v_color;

void main()
{
    vec4 texel = texture2D(texture, v_texCoord);
    // Glyphs are drawn light on black: the brightest channel is the coverage.
    texel.a = max(texel.r, max(texel.g, texel.b));
    vec4 color = texel * v_color;
    if (color.a <= 0.0)
        discard;
    gl_FragData[0] = color;
}
