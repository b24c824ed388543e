#pragma blend alpha
#pragma cull off
#pragma zwrite off
#pragma queue 3000
// The grey look of a control that cannot be used: the picture's brightness, its alpha kept.
void main() {
    vec4 c = texture(_MainTex, vUV) * vColor;
    float g = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    fragColor = vec4(vec3(g), c.a);
}
