// Tool paths read from texture memory: move k of a draw call runs from record baseOfs + k to the next
// record. Flags: simple (flat ribbons turned to the camera instead of ray-cast capsules), notShader4 (a
// context without GL_EXT_gpu_shader4; nothing here needs it, the flag keeps such programs apart).
attribute float a_vertex;
uniform sampler2D texData;
uniform float baseOfs;
uniform float baseOfsFr;
uniform vec3 cScale;
uniform vec3 cShift;
uniform mat4 mv_matrix;
uniform mat4 p_matrix;
uniform mat4 mvp_matrix;
uniform mat3 normal_model_matrix;
uniform vec3 mc_cam_pos;
uniform vec4 colorMix;
uniform float feedRateStripeAmount;
uniform float frAdd;
uniform float frMul;
uniform float feedRateShift;
uniform bool showTravel;
uniform vec4 grey_color;
uniform bool allGrey;
uniform float fadeToGrey;
uniform float selectedToolHead;
uniform float saturtedSegType;
uniform float segTypeTravel;
uniform float segTypeHide;

varying float v_index;
varying vec4 v_color;
varying vec3 v_ecPos;
varying vec3 v_A;
varying vec3 v_B;
varying vec2 v_stripe; // rate (0: none) and phase
<if !simple>
varying float v_radius;
<else>
varying vec3 v_wcNormal;
<end>

const float texSize = <insert texMemSize>;

vec4 decodeRGBA7773(float v)
{
    float ip = floor(v);
    float gb = floor((v - ip) * 16384.0 + 0.5);
    float a = floor(ip / 128.0);
    float g = floor(gb / 128.0);
    return vec4(ip - a * 128.0, g, gb - g * 128.0, 0.0) / 128.0 + vec4(0.0, 0.0, 0.0, a / 7.0);
}

<insert GCode_palette_functions>

// The four bytes of one texel of unit u: the first (second 0) or the second (second 1). Sampled at texel
// centres, so that nearest filtering never rounds into a neighbour.
vec4 unitBytes(float u, float second)
{
    float row = floor(u / texSize);
    float col = u - row * texSize;
    vec2 st = vec2((col + 0.25 + 0.5 * second) / texSize, (row + 0.5) / texSize);
    return floor(texture2D(texData, st) * 255.0 + 0.5);
}

vec3 recordPos(vec4 t0, vec4 t1)
{
    vec3 w = vec3(t0.x + 256.0 * t0.y, t0.z + 256.0 * t0.w, t1.x + 256.0 * t1.y);
    return w / 65535.0 * cScale + cShift;
}

// Bit n of a two's-complement integer held in a float (-1 has every bit set).
bool bitSet(float bits, float n) { return mod(floor(bits / exp2(n)), 2.0) > 0.5; }

void main()
{
    v_index = floor(2.0 * a_vertex) / 2.0;
    float k = floor(a_vertex);
    float corner = floor((a_vertex - k) * 4.0 + 0.1);
    float u = k + baseOfs;
    vec4 a1 = unitBytes(u, 1.0);
    vec3 p0 = recordPos(unitBytes(u, 0.0), a1);
    vec3 p1 = recordPos(unitBytes(u + 1.0, 0.0), unitBytes(u + 1.0, 1.0));
    float code = a1.z;
    float radius = code < 0.5 ? 0.0 : exp2(code / 16.0) / 256.0;
    float head = floor(a1.w / 16.0);
    float type = a1.w - head * 16.0;
    float fade = fadeToGrey;
    if (type == segTypeHide || (type == segTypeTravel && !showTravel))
        radius = 0.0;
    radius = clamp(radius, 0.0, 10.0 * length(p1 - p0));
    v_color = vec4(0.0);
    v_stripe = vec2(0.0);
    v_A = vec3(0.0);
    v_B = vec3(0.0);
    v_ecPos = vec3(0.0);
<if !simple>
    v_radius = 0.0;
<else>
    v_wcNormal = vec3(0.0, 1.0, 0.0);
<end>
    if (radius <= 0.0) {
        // Hidden, filtered and widthless moves collapse outside the clip volume: nothing is rasterised.
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
        return;
    }
    p0.y -= radius;
    p1.y -= radius;
    vec3 A = (mv_matrix * vec4(p0, 1.0)).xyz;
    vec3 B = (mv_matrix * vec4(p1, 1.0)).xyz;

<if !simple>
    if (!bitSet(saturtedSegType, type))
        fade = 1.0;
    float along = floor(corner / 2.0);
    float across = 2.0 * mod(corner, 2.0) - 1.0;
    vec3 AB = B - A;
    vec3 E = A + (dot(-A, AB) / dot(AB, AB)) * AB;
    float hyp = length(E);
    if (radius >= hyp) {
        // The eye lies inside the tube: a stub at the nearer end keeps the quad in front of it.
        if (A.z > B.z)
            B = A + vec3(0.001 * radius, 0.0, 0.0);
        else
            A = B + vec3(0.001 * radius, 0.0, 0.0);
        AB = B - A;
        E = A + (dot(-A, AB) / dot(AB, AB)) * AB;
        hyp = length(E);
    }
    vec3 side = normalize(AB);
    vec3 fwd = normalize(-E);
    vec3 up = cross(fwd, side);
    vec3 P = A + AB * along;
    float ps = dot(normalize(P), side);
    float overhang = max(1.0, sqrt(1.0 / max(1.0 - ps * ps, 1e-6)));
    float si = radius / hyp;
    float co = sqrt(max(hyp * hyp - radius * radius, 0.0)) / hyp;
    float aa = max(-P.z, 0.0) * 0.001;
    vec3 eye = P + ((radius + aa) * (1.0 + overhang)) * side * (2.0 * along - 1.0)
        + (fwd * si - up * co * across) * radius;
    gl_Position = p_matrix * vec4(eye, 1.0);
    v_ecPos = eye;
    v_radius = radius + aa;
<else>
    float along = mod(corner, 2.0);
    float across = 2.0 * floor(corner / 2.0) - 1.0;
    vec3 d = normalize(p1 - p0);
    vec3 e = p0 - mc_cam_pos;
    vec3 side = normalize(cross(d, e));
    if (side.y < 0.0)
        side = -side;
    vec3 n = normalize(cross(d, side));
    if (dot(n, e) > 0.0) {
        n = -n;
        side = -side;
    }
    vec3 vertex = p1 + (p0 - p1) * along + side * across * radius;
    vertex += (2.0 * along - 1.0) * d * (-0.25 * radius);
    gl_Position = mvp_matrix * vec4(vertex, 1.0);
    v_wcNormal = normal_model_matrix * normalize(0.7 * n + across * side);
    v_ecPos = (mv_matrix * vec4(vertex, 1.0)).xyz;
<end>
    v_A = A;
    v_B = B;

    float feed = 0.0;
    if (feedRateStripeAmount > 0.0 || colorMix.w > 0.0) {
        float byteOfs = baseOfsFr + 2.0 * k;
        float unit = floor(byteOfs / 8.0);
        float inUnit = byteOfs - unit * 8.0;
        vec4 t = unitBytes(unit, inUnit >= 4.0 ? 1.0 : 0.0);
        vec2 entry = mod(inUnit, 4.0) < 1.0 ? t.xy : t.zw;
        feed = entry.x;
        if (feedRateStripeAmount > 0.0)
            v_stripe = vec2(exp2((entry.x / 256.0) / frMul - frAdd) / 60.0, entry.y / 256.0 + feedRateShift);
    }

    if (allGrey || (selectedToolHead >= 0.0 && selectedToolHead != head)) {
        v_color = grey_color;
        return;
    }
    if (colorMix.x > 0.0)
        v_color += mix(colorMix.x * palette_SegType(type), grey_color, fade);
    if (colorMix.y > 0.0)
        v_color += mix(colorMix.y * palette_ExtrusionRate(1.0 + 100.0 * (radius / 0.9) * (radius / 0.9)), grey_color, fade);
    if (colorMix.z > 0.0)
        v_color += mix(colorMix.z * (type == segTypeTravel ? palette_SegType(type) : palette_ToolHead(head)), grey_color, fade);
    if (colorMix.w > 0.0)
        v_color += mix(colorMix.w * palette_FeedRate(feed * 10.0 / 256.0), grey_color, fade);
}
