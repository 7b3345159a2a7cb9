uniform sampler2D texture;
uniform vec4 u_color;
uniform float rt_w;
uniform float rt_h;
uniform bool horizontal;
varying vec2 v_texCoord;

void main()
{
    vec2 texelStep = horizontal ? vec2(1.0 / rt_w, 0.0) : vec2(0.0, 1.0 / rt_h);
    // Binomial weights 1 4 6 4 1 over 16.
    vec4 sum = texture2D(texture, v_texCoord) * 0.375;
    sum += (texture2D(texture, v_texCoord - texelStep) + texture2D(texture, v_texCoord + texelStep)) * 0.25;
    sum += (texture2D(texture, v_texCoord - 2.0 * texelStep) + texture2D(texture, v_texCoord + 2.0 * texelStep)) * 0.0625;
    gl_FragData[0] = sum * u_color;
}
