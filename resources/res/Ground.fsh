uniform sampler2D texture;
uniform vec3 ec_light_pos;
uniform vec4 u_color;
varying vec3 ec_normal;
varying vec3 ec_pos;
varying vec2 v_texCoord;

void main()
{
    float d = max(dot(normalize(ec_light_pos - ec_pos), normalize(ec_normal)), 0.0);
    vec4 color = u_color * (0.5 * d + 0.4) + vec4(1.0, 1.0, 1.0, 0.0) * 0.1 * d * d;
    // The ground fades out with the distance from the texture origin.
    float fade = clamp(1.0 - 0.06 * length(v_texCoord), 0.0, 1.0);
    gl_FragData[0] = vec4(texture2D(texture, v_texCoord).zyx * color.rgb, fade * u_color.a);
}
