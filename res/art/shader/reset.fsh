// Draws the texture unchanged: restores an armature after a hit tint.
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
