uniform sampler2D texture;
uniform vec4 u_color;
uniform float u_cartoon_factor;
uniform mat3 normal_view_matrix;
varying vec2 v_texCoord;

void main()
{
    vec4 texel = texture2D(texture, v_texCoord);
    if (texel.r >= u_cartoon_factor)
        discard;
    gl_FragData[0] = u_color;
}
