// Height fog from the camera's depth. The four rays are the rows of _FrustumCornersRay
// (0 bottom left, 1 bottom right, 2 top right, 3 top left), scaled so that one unit of eye
// depth along a ray is one unit forward; the pixel's world point is then the camera's
// position plus its eye depth times its ray.
#pragma zwrite off
#pragma cull off
uniform mat4 _FrustumCornersRay;
uniform float _FogDensity;
uniform vec4 _FogColor;
uniform float _FogStart;
uniform float _FogEnd;
uniform vec3 uCamPos;
vec3 CornerRay(int row) {
    return vec3(_FrustumCornersRay[0][row], _FrustumCornersRay[1][row], _FrustumCornersRay[2][row]);
}
void main() {
    vec3 bottom = mix(CornerRay(0), CornerRay(1), vUV.x);
    vec3 top = mix(CornerRay(3), CornerRay(2), vUV.x);
    vec3 ray = mix(bottom, top, vUV.y);
    float eyeDepth = LinearEyeDepth(texture(_CameraDepthTexture, vUV).r);
    vec3 world = uCamPos + eyeDepth * ray;
    float fog = clamp((_FogEnd - world.y) / (_FogEnd - _FogStart) * _FogDensity, 0.0, 1.0);
    vec4 c = texture(_MainTex, vUV);
    fragColor = vec4(mix(c.rgb, _FogColor.rgb, fog), 1.0);
}
