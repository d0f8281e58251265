// Hit flash of an enemy: a bright gold wash, keeping the picture's light and dark. Colours are
// premultiplied: work on the straight colour, multiply alpha back in.
void main() {
    vec4 c = texture2D(u_texture, v_texCoord) * v_color;
    float light = dot(c.rgb, vec3(0.299, 0.587, 0.114)) / max(c.a, 0.0001);
    vec3 gold = min(vec3(1.0, 0.82, 0.3) * (0.6 + 0.8 * light) + vec3(0.12), vec3(1.0));
    gl_FragColor = vec4(mix(c.rgb, gold * c.a, 0.65), c.a);
}
