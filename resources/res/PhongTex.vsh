// Lit, textured meshes: the vertex stage of the ground (Ground.vsh).
attribute vec4 a_vertex;
attribute vec3 a_normal;
uniform mat4 mvp_matrix;
uniform mat4 mv_matrix;
uniform mat3 normal_matrix;
uniform mat4 tex_matrix;
varying vec3 ec_normal;
varying vec3 ec_pos;
varying vec2 v_texCoord;

void main()
{
    ec_normal = normalize(normal_matrix * a_normal);
    ec_pos = (mv_matrix * a_vertex).xyz;
    v_texCoord = (tex_matrix * a_vertex).xy;
    gl_Position = mvp_matrix * a_vertex;
}
