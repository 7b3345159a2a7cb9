// Tool paths read from texture memory, see GCodeVTF.vsh. The capsule variant ray-casts each tube and
// writes its depth, which OpenGL ES 2 cannot: there the list falls back to the ribbons.
uniform mat4 p_matrix;
uniform mat3 normal_view_matrix;
uniform vec3 ec_light_pos;
uniform float feedRateStripeAmount;
uniform bool clipEnabled;
uniform vec3 clipN;
uniform vec3 clipP;

varying float v_index;
varying vec4 v_color;
varying vec3 v_ecPos;
varying vec3 v_A;
varying vec3 v_B;
varying vec2 v_stripe;
<if !simple>
varying float v_radius;
<else>
varying vec3 v_wcNormal;
<end>

// 1, or less inside a moving feed-rate stripe at a position along the move (0 at A, 1 at B).
float stripeValue(float position)
{
    if (feedRateStripeAmount <= 0.0 || v_stripe.x <= 0.0)
        return 1.0;
    float s = fract(length(v_B - v_A) * position / v_stripe.x + v_stripe.y);
    float w = min(1.0, 2.0 / v_stripe.x);
    if (s < w)
        return clamp(1.0 - (s / (w / 2.0)) * feedRateStripeAmount, 0.0, 1.0);
    return 1.0;
}

<if !simple>
// Nearest hit of the ray t dir (t >= 0) with the sphere of radius r around c.
bool hitSphere(vec3 dir, vec3 c, float r, out float t)
{
    float a = dot(dir, dir);
    float b = 2.0 * dot(-c, dir);
    float cc = dot(c, c) - r * r;
    float disc = b * b - 4.0 * a * cc;
    if (disc < 0.0)
        return false;
    t = (-b - sqrt(disc)) / (2.0 * a);
    return t >= 0.0;
}
<end>

void main()
{
    if (fract(v_index) > 0.5)
        discard; // the joins of the strip between two moves
    vec4 color = v_color;
<if !simple>
    vec3 dir = v_ecPos;
    vec3 A = v_A;
    vec3 AB = v_B - v_A;
    float r = v_radius;
    float abab = dot(AB, AB);
    float m = dot(AB, dir) / abab;
    float n = dot(AB, -A) / abab;
    vec3 Q = dir - AB * m;
    vec3 R = -A - AB * n;
    float a = dot(Q, Q);
    float b = 2.0 * dot(Q, R);
    float c = dot(R, R) - r * r;
    float disc = b * b - 4.0 * a * c;
    bool hit = false;
    vec3 point = vec3(0.0);
    vec3 normal = vec3(0.0, 0.0, 1.0);
    float position = -1.0;
    float strength = 0.5;
    if (disc >= 0.0) {
        float t = (-b - sqrt(disc)) / (2.0 * a);
        float h = t * m + n;
        if (h <= 0.0 || h >= 1.0) {
            vec3 C = h <= 0.0 ? A : v_B;
            float ts;
            if (hitSphere(dir, C, r, ts)) {
                hit = true;
                point = dir * ts;
                normal = normalize(point - C);
                position = h <= 0.0 ? 0.0 : 1.0;
            }
        } else if (t > 0.0) {
            hit = true;
            point = dir * t;
            normal = normalize(point - (A + AB * h));
            position = h;
        }
    }
    if (hit && clipEnabled && dot(point - clipP, clipN) < 0.0)
        hit = false;
    if (!hit && clipEnabled) {
        // The flat face where the section plane cuts the tube.
        float rc = dot(dir, clipN);
        if (rc >= 0.0) {
            float d = dot(clipP, clipN) / rc;
            vec3 pp = dir * d;
            float hs = clamp(dot(pp - A, AB) / abab, 0.0, 1.0);
            float s = length(pp - (A + AB * hs));
            if (d >= 0.0 && s < r) {
                hit = true;
                point = pp - dir * ((r - s) * 0.01);
                normal = -clipN;
                strength = (s / r) * 0.03;
                position = -1.0;
            }
        }
    }
    if (!hit)
        discard;
    if (position >= 0.0)
        color *= stripeValue(position) * 0.5 + 0.5;
    vec4 clip = p_matrix * vec4(point, 1.0);
    float depth = (clip.z / clip.w + 1.0) * 0.5;
    if (depth < 0.0)
        discard;
    gl_FragDepth = depth;
    float d = max(dot(normalize(ec_light_pos - point), normal), 0.0);
    float diffuse = 0.7 * d * (1.0 + 0.4 * (1.0 - color.a));
    float specular = strength * pow(d, 10.0) * color.a;
    gl_FragData[0] = vec4(color.rgb * (diffuse + 0.16) + specular, 1.0);
<else>
    if (clipEnabled && dot(v_ecPos - clipP, clipN) < 0.0)
        discard;
    float stripes = stripeValue(length(v_ecPos - v_A) / length(v_B - v_A));
    vec3 ecNormal = normalize(normal_view_matrix * v_wcNormal);
    float d = max(dot(normalize(ec_light_pos - v_ecPos), ecNormal), 0.0);
    gl_FragData[0] = vec4(color.rgb * min(0.5 * d + 0.2, 1.0) + 0.5 * d * d * d * stripes, 1.0);
<end>
}
