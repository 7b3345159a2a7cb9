uniform vec4 u_color;
uniform float outsideMarkWidth;
varying vec3 wa;

void main()
{
<if circular>
    float dist = max(max(-0.5 - wa.y, wa.y - 0.5), length(wa.xz) - 0.5);
<else>
    vec3 out3 = max(-wa - vec3(0.5), wa - vec3(0.5));
    float dist = max(out3.x, max(out3.y, out3.z));
<end>
    dist = (dist - 0.001) * outsideMarkWidth;
    if (dist < 0.0 || dist > 1.0)
        discard;
    gl_FragData[0] = vec4(u_color.rgb, (1.0 - dist) * (1.0 - dist) * u_color.a);
}
