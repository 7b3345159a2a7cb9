uniform sampler2D texture;
uniform vec3 ec_light_pos;
uniform vec4 u_color;
varying vec3 ec_normal;
varying vec3 ec_pos;
varying vec2 v_texCoord;

void main()
{
    float d = max(dot(normalize(ec_light_pos - ec_pos), normalize(ec_normal)), 0.0);
    vec4 color = u_color * d + vec4(1.0, 1.0, 1.0, 0.0) * 0.5 * pow(d, 20.0);
    color.a = u_color.a;
    gl_FragData[0] = texture2D(texture, v_texCoord).zyxw * color;
}
