// Tool paths from plain vertex data. Flags: compr (quantised positions), depth, env.
attribute vec4 a_vertex;
uniform mat4 mvp_matrix;
uniform float layerZ;
<if compr>
uniform vec3 cShift;
uniform vec3 cScale;
<end>
<if !depth>
uniform mat4 mv_matrix;
uniform mat4 m_matrix;
uniform mat3 normal_model_matrix;
varying vec3 wc_normal;
varying vec3 ec_pos;
<if env>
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
    // Paths are given relative to their layer, which lies at the height layerZ.
    v.y += layerZ;
<if !depth>
    wc_normal = normalize(normal_model_matrix * vec3(0.0, 1.0, 0.0));
    ec_pos = (mv_matrix * v).xyz;
<if env>
    wc_camDelta = wc_cam_pos - (m_matrix * v).xyz;
<end>
<end>
    gl_Position = mvp_matrix * v;
}
