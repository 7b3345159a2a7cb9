<if depth>
void main()
{
    // gl_FragCoord is mediump on OpenGL ES: the digits need the value at full precision.
    highp float w = gl_FragCoord.w;
    highp float c = (1.0 - w) * 256.0;
    highp float b = floor(c);
    c = (c - b) * 256.0;
    highp float g = floor(c);
    c = (c - g) * 256.0;
    gl_FragData[0] = vec4(floor(c), g, b, 0.0) / 256.0;
}
<else>
uniform mat3 normal_view_matrix;
uniform vec3 ec_light_pos;
uniform vec4 u_color;
varying vec3 wc_normal;
varying vec3 ec_pos;
<if env>
uniform sampler2D texture;
varying vec3 wc_camDelta;
<end>

void main()
{
    vec3 ec_normal = normalize(normal_view_matrix * wc_normal);
    float d = abs(dot(normalize(ec_light_pos - ec_pos), ec_normal));
    vec4 color = u_color * (0.3 + 0.7 * d);
    color.a = u_color.a;
<if env>
    vec3 r = reflect(normalize(-wc_camDelta), normalize(wc_normal));
    color.rgb = 0.8 * color.rgb + 0.2 * texture2D(texture, vec2(atan(r.x, r.z) / 6.2831852 + 0.5, r.y * 0.5 + 0.5)).zyx;
<end>
    gl_FragData[0] = color;
}
<end>
