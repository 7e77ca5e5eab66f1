#include "engine/render/gl/GlShaderSources.h"

#include "engine/render/gl/GlApi.h"

namespace eng::gl {

std::string GlShaderSources::withHeader(const char* body) {
    return std::string(kGlslVersionLine) + "precision highp float;\nprecision highp int;\n" + body;
}

const char* const GlShaderSources::kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

// Soft studio lighting for round, glossy fruit: a wrapped key light (no hard terminator), a sky and
// ground ambient, a Blinn-Phong highlight and a rim that lifts the silhouette off dark backgrounds.
const char* const GlShaderSources::kLitFragment = R"(
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform float uGlossiness;
uniform float uRimStrength;
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec4 base = texture(uMainTex, vUv) * uColor * vColor;
    vec3 v = normalize(uCameraPos - vWorldPos);
    float len = length(vNormal);
    vec3 n = len > 1e-6 ? vNormal / len : v;
    float ndl = dot(n, uLightDir);
    float diffuse = clamp((ndl + 0.35) / 1.35, 0.0, 1.0);
    vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
    vec3 h = normalize(uLightDir + v);
    float shininess = mix(6.0, 90.0, uGlossiness);
    float highlight = pow(max(dot(n, h), 0.0), shininess) * uGlossiness * 0.7 * smoothstep(-0.05, 0.25, ndl);
    float facing = clamp(dot(n, v), 0.0, 1.0);
    float rim = pow(1.0 - facing, 3.0) * uRimStrength;
    vec3 colour = base.rgb * (ambient + uLightColor * diffuse) + uLightColor * highlight
                + rim * mix(uSkyColor, base.rgb, 0.4);
    fragColor = vec4(colour, base.a);
}
)";

const char* const GlShaderSources::kUnlitFragment = R"(
uniform sampler2D uMainTex;
uniform vec4 uColor;
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = texture(uMainTex, vUv) * uColor * vColor;
}
)";

const char* const GlShaderSources::kScreenVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec2 ndc = vec2(aPosition.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreenSize.y * 2.0);
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(ndc, 0.0, 1.0);
}
)";

const char* const GlShaderSources::kScreenFragment = R"(
uniform sampler2D uMainTex;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = texture(uMainTex, vUv) * vColor;
}
)";

const char* const GlShaderSources::kFullscreenVertex = R"(
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const GlShaderSources::kCopyFragment = R"(
uniform sampler2D uSource;
out vec4 fragColor;
void main() {
    fragColor = texelFetch(uSource, ivec2(gl_FragCoord.xy), 0);
}
)";

// Red and blue are pulled apart along the line from the centre (stronger towards the edges, like a
// cheap lens) plus a small sideways shift so the middle fringes too. Green is an exact texel read,
// and at offset 0 red and blue sample texel centres, so the image passes through unchanged.
const char* const GlShaderSources::kAberrationFragment = R"(
uniform sampler2D uSource;
uniform float _AberrationOffset;
out vec4 fragColor;
void main() {
    vec2 size = vec2(textureSize(uSource, 0));
    ivec2 texel = ivec2(gl_FragCoord.xy);
    vec2 uv = (vec2(texel) + 0.5) / size;
    vec2 shift = _AberrationOffset * (vec2(0.0012, 0.0) + (uv - 0.5) * 0.004);
    vec4 centre = texelFetch(uSource, texel, 0);
    float red = texture(uSource, uv + shift).r;
    float blue = texture(uSource, uv - shift).b;
    fragColor = vec4(red, centre.g, blue, centre.a);
}
)";

}  // namespace eng::gl
