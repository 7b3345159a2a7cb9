uniform sampler2D texture;
uniform vec4 u_color;
varying vec2 v_texCoord;

void main()
{
    // File textures hold their bytes as blue, green, red, alpha.
    gl_FragData[0] = texture2D(texture, v_texCoord).zyxw * u_color;
}
