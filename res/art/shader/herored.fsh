// Hit flash of a hero: the picture turns towards a hot red, keeping its own light and dark so the outline
// and shading still read. Colours are premultiplied: work on the straight colour, multiply alpha back in.
void main() {
    vec4 c = texture2D(u_texture, v_texCoord) * v_color;
    float light = dot(c.rgb, vec3(0.299, 0.587, 0.114)) / max(c.a, 0.0001);
    vec3 red = min(vec3(1.0, 0.16, 0.12) * (0.45 + 0.9 * light), vec3(1.0));
    gl_FragColor = vec4(mix(c.rgb, red * c.a, 0.7), c.a);
}
