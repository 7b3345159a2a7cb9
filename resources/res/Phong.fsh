<if depth>
void main()
{
    // 1 - 1/w as three base-256 digits: the highest in blue, then green, then red.
    // gl_FragCoord is mediump on OpenGL ES: the digits need the value at full precision.
    highp float w = gl_FragCoord.w;
    highp float c = (1.0 - w) * 256.0;
    highp float b = floor(c);
    c = (c - b) * 256.0;
    highp float g = floor(c);
    c = (c - g) * 256.0;
    highp float r = floor(c);
    gl_FragData[0] = vec4(r, g, b, 0.0) / 256.0;
}
<else>
uniform mat3 normal_view_matrix;
uniform vec3 ec_light_pos;
uniform vec4 u_color;
uniform float steepNormalY;
varying vec3 wc_normal;
varying vec3 ec_pos;
<if env>
uniform sampler2D texture;
varying vec3 wc_camDelta;
<end>

void main()
{
    vec3 ec_normal = normalize(normal_view_matrix * wc_normal);
    float d = max(dot(normalize(ec_light_pos - ec_pos), ec_normal), 0.0);
    // Faces steeper than the threshold turn blue-green.
    float steep = clamp((steepNormalY - wc_normal.y) * 15.0, 0.0, 0.85);
    vec4 s = u_color * (1.0 - steep) + vec4(0.0, 1.0, 2.0, 0.0) * steep;
<if zuzor>
    float d2 = d * d;
    s.b -= (1.0 - d2) * 0.4;
    s.g += (1.0 - d2 * d2) * 0.5;
    s.r -= (1.0 - (d + 0.5) * d2) * 0.6;
<end>
    vec4 color = s * d + vec4(1.0, 1.0, 1.0, 0.0) * 0.5 * pow(d, 20.0);
    color.a = u_color.a;
<if env>
    vec3 n = normalize(wc_normal);
    vec3 dir = normalize(-wc_camDelta);
    vec3 r = dir + 2.0 * dot(n, dir) * n;
    // r is not of unit length: asin needs its argument inside [-1, 1] to be defined.
    float ry = clamp(r.y, -1.0, 1.0);
    vec2 uv = vec2(atan(r.x, r.z) / 6.2831852 + 0.5, clamp(asin(ry) / 3.1415926 + 0.5, 0.01, 0.99));
    color.rgb = 0.8 * color.rgb + 0.25 * texture2D(texture, uv).zyx;
<end>
    gl_FragData[0] = color;
}
<end>
