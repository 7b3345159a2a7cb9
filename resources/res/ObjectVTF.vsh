// Meshes packed into textures: every corner is rebuilt from the packed vertex and face arrays of the bound
// texture by its corner number (face + 0, 0.25, 0.5). Flags: outside (marking of parts outside the work
// area), env (environment reflection), zuzor (a tint, fragment stage only).
attribute float a_vertex;
uniform sampler2D texData;
uniform float vBase;
uniform float fBase;
uniform float invTexWidth;
uniform float invTexHeight;
uniform vec3 cScale;
uniform vec3 cShift;
uniform mat4 m_matrix;
uniform mat4 mv_matrix;
uniform mat4 mvp_matrix;
uniform mat3 normal_model_matrix;
varying vec3 wc_normal;
varying vec3 ec_pos;
<if outside>
uniform vec3 invWorkAreaSize;
uniform vec3 workAreaCenter;
varying vec3 wa;
<end>
<if env>
uniform vec3 wc_cam_pos;
varying vec3 wc_camDelta;
<end>

// Texel i of the packed array as four bytes, sampled at its centre.
vec4 texelBytes(float i)
{
    float width = 1.0 / invTexWidth;
    float row = floor((i + 0.5) * invTexWidth);
    float col = i - row * width;
    return floor(texture2D(texData, vec2((col + 0.5) * invTexWidth, (row + 0.5) * invTexHeight)) * 255.0 + 0.5);
}

// Vertex j: two vertices share three texels of 16-bit words.
vec3 packedVertex(float j)
{
    float pair = floor(j / 2.0);
    float t = vBase + 3.0 * pair;
    vec4 a = texelBytes(t);
    vec4 b = texelBytes(t + 1.0);
    vec3 w;
    if (j - 2.0 * pair < 0.5) {
        vec4 c = b;
        w = vec3(a.x + 256.0 * a.y, a.z + 256.0 * a.w, c.x + 256.0 * c.y);
    } else {
        vec4 c = texelBytes(t + 2.0);
        w = vec3(b.z + 256.0 * b.w, c.x + 256.0 * c.y, c.z + 256.0 * c.w);
    }
    return w * cScale + cShift;
}

void main()
{
    float f = floor(a_vertex);
    float corner = (a_vertex - f) * 4.0;
    vec4 face = texelBytes(fBase + f);
    float first = face.x + 256.0 * face.y;
    vec3 P = packedVertex(first);
    vec3 Q = packedVertex(first + face.z);
    vec3 R = packedVertex(first + face.w);
    vec4 v = vec4(corner < 0.5 ? P : (corner < 1.5 ? Q : R), 1.0);
    wc_normal = normalize(normal_model_matrix * cross(Q - P, R - P));
    ec_pos = (mv_matrix * v).xyz;
<if outside>
    wa = ((m_matrix * v).xyz - workAreaCenter) * invWorkAreaSize;
<end>
<if env>
    wc_camDelta = wc_cam_pos - (m_matrix * v).xyz * vec3(1.0, -1.0, 1.0);
<end>
    gl_Position = mvp_matrix * v;
}
