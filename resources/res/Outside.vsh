// The fringe on geometry outside the work area. The work area is the unit box centred on the origin in
// work-area units (or, with "circular", the vertical cylinder of diameter 1 inscribed in it).
attribute vec4 a_vertex;
uniform mat4 mvp_matrix;
uniform mat4 m_matrix;
uniform vec3 invWorkAreaSize;
uniform vec3 workAreaCenter;
<if compr>
uniform vec3 cShift;
uniform vec3 cScale;
<end>
varying vec3 wa;

void main()
{
    vec4 v = a_vertex;
<if compr>
    v.xyz = v.xyz * cScale + cShift;
<end>
    wa = ((m_matrix * v).xyz - workAreaCenter) * invWorkAreaSize;
    gl_Position = mvp_matrix * v;
}
