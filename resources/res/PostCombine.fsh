uniform sampler2D texture;
uniform vec4 u_color;
varying vec2 v_texCoord;

void main()
{
    vec4 texel = texture2D(texture, v_texCoord) * u_color;
    if (texel.a <= 0.0)
        discard;
    gl_FragData[0] = texel;
}
