// Overlay text: glyph quads with the atlas coordinate in the vertex's z and w.
attribute vec4 a_vertex;
attribute vec4 a_color;
uniform mat4 mvp_matrix;
varying vec2 v_texCoord;
varying vec4 v_color;

void main()
{
    v_texCoord = a_vertex.zw;
    v_color = a_color;
    gl_Position = mvp_matrix * vec4(a_vertex.xy, 0.0, 1.0);
}
