// Meshes packed into textures, see ObjectVTF.vsh. u_highlighted 1 draws the outline colour alone.
uniform mat3 normal_view_matrix;
uniform vec3 ec_light_pos;
uniform vec4 u_color;
uniform float u_highlighted;
uniform vec4 outLineColor;
varying vec3 wc_normal;
varying vec3 ec_pos;
<if outside>
uniform float outsideMode;
uniform float outsideMarkWidth;
uniform float remainingAlpha;
varying vec3 wa;
<else>
uniform float steepNormalY;
<end>
<if env>
uniform sampler2D envMap;
varying vec3 wc_camDelta;
<end>

void main()
{
    vec3 ec_normal = normalize(normal_view_matrix * wc_normal);
<if outside>
    float dist;
    if (outsideMode > 1.5) {
        dist = max(max(-0.5 - wa.y, wa.y - 0.5), sqrt(wa.x * wa.x + wa.z * wa.z) - 0.5);
    } else {
        vec3 out3 = max(-wa - vec3(0.5), wa - vec3(0.5));
        dist = max(out3.x, max(out3.y, out3.z));
    }
    dist = (dist - 0.001) * outsideMarkWidth;
    if (dist < 0.0)
        discard; // inside the work area
    float a = max(max(1.0 - dist, 0.0) * max(1.0 - dist, 0.0), remainingAlpha);
    float d = min(abs(dot(normalize(ec_light_pos - ec_pos), ec_normal)), 1.0);
    gl_FragData[0] = vec4(u_color.rgb, d * a * u_color.a);
<else>
    float d = max(dot(normalize(ec_light_pos - ec_pos), ec_normal), 0.0);
    // Faces steeper than the threshold turn blue-green.
    float steep = clamp((steepNormalY - wc_normal.y) * 15.0, 0.0, 0.85);
    vec4 s = u_color * (1.0 - steep) + vec4(0.0, 1.0, 2.0, 0.0) * steep;
<if zuzor>
    s.rgb -= vec3((1.0 - (d + 0.5) * d * d) * 0.6);
<end>
    vec4 color = s * d + vec4(1.0, 1.0, 1.0, 0.0) * 0.5 * pow(d, 20.0);
<if env>
    vec3 n = normalize(wc_normal);
    vec3 dir = normalize(-wc_camDelta);
    vec3 r = dir + 2.0 * dot(n, dir) * n;
    float ry = clamp(r.y, -1.0, 1.0);
    vec2 uv = vec2(atan(r.x, r.z) / 6.2831852 + 0.5, clamp(asin(ry) / 3.1415926 + 0.5, 0.01, 0.99));
    color.rgb = 0.8 * color.rgb + 0.25 * texture2D(envMap, uv).zyx;
<end>
    gl_FragData[0] = u_highlighted > 0.5 ? outLineColor : vec4(color.rgb, 1.0);
<end>
}
