// Cracked glass: the picture is looked up off its place along the crack normal map. The map is
// laid over the screen at the same scale on both axes, so cracks keep their shape.
#pragma zwrite off
#pragma cull off
uniform float _satCount;
uniform float _scaleX;
uniform float _scaleY;
uniform sampler2D _BumpTex;
void main() {
    // 128 is no tilt: flat glass leaves the picture exactly where it was.
    vec2 bump = (texture(_BumpTex, vUV * vec2(_scaleX, _scaleY)).xy * 255.0 - 128.0) / 127.0;
    fragColor = vec4(texture(_MainTex, vUV + bump * _satCount).rgb, 1.0);
}
