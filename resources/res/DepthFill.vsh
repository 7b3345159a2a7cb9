// Depth read-back where depth textures cannot be read directly: the clip-space quad covers the target.
attribute vec4 a_vertex;

void main()
{
    gl_Position = a_vertex;
}
