#pragma once
// GLSL bodies shared by desktop GL 3.3 core and GLES 3.0: the renderer prepends the
// version line (and the precision lines on GLES) before compiling.
namespace engine::shaders {

inline constexpr const char* kDesktopHeader = "#version 330 core\n";
inline constexpr const char* kEsHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

// Meshes: vertex colour times material colour, lit per vertex by one directional light.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModelViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uTint;
uniform vec3 uToLight;   // world direction toward the light, normalised
uniform vec2 uLighting;  // x: ambient, y: diffuse share
out vec4 vColor;
void main() {
    vec3 n = normalize(uNormalMatrix * aNormal);
    float light = uLighting.x + uLighting.y * max(dot(n, uToLight), 0.0);
    vec4 c = aColor * uTint;
    vColor = vec4(c.rgb * light, c.a);
    gl_Position = uModelViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Quads: UI, world-space text and sprites (textured), and particles (a soft round dot).
inline constexpr const char* kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kQuadFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uRoundDot;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uRoundDot == 1) {
        float d = length(vUv * 2.0 - 1.0);
        c.a *= clamp((1.0 - d) * 2.0, 0.0, 1.0);
    } else {
        c *= texture(uTexture, vUv);
    }
    fragColor = c;  // blending leaves the screen as it was where alpha is zero
}
)";

// Untextured quads (panels, bars, plain sprites): the vertex colour alone, with no texture
// read, which is most of a software GL's cost per UI pixel.
inline constexpr const char* kFlatFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace engine::shaders
