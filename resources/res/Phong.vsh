// Lit meshes. Flags: compr (quantised positions, normalised by the attribute setup), depth (off-screen
// depth digits, no lighting), env (environment reflection), zuzor (a tint, fragment stage only).
attribute vec4 a_vertex;
attribute vec3 a_normal;
uniform mat4 mvp_matrix;
<if compr>
uniform vec3 cShift;
uniform vec3 cScale;
<end>
<if !depth>
uniform mat4 mv_matrix;
uniform mat3 normal_model_matrix;
varying vec3 wc_normal;
varying vec3 ec_pos;
<if env>
uniform mat4 m_matrix;
uniform vec3 wc_cam_pos;
varying vec3 wc_camDelta;
<end>
<end>

void main()
{
    vec4 v = a_vertex;
<if compr>
    v.xyz = v.xyz * cScale + cShift;
<end>
<if !depth>
    wc_normal = normalize(normal_model_matrix * a_normal);
    ec_pos = (mv_matrix * v).xyz;
<if env>
    wc_camDelta = wc_cam_pos - (m_matrix * v).xyz * vec3(1.0, -1.0, 1.0);
<end>
<end>
    gl_Position = mvp_matrix * v;
}
