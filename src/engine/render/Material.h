#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/data/Image.h"

namespace eng {

/// How a surface is shaded and blended.
enum class Shading {
    Lit,       ///< diffuse + a soft specular from one key light, opaque
    Unlit,     ///< texture * colour, opaque
    Alpha,     ///< texture * colour, alpha blended, no depth write
    Additive,  ///< texture * colour added to what is behind (glows, trails)
    Custom,    ///< a named shader (shaderName), e.g. a post-process effect
};

/// Shader settings shared by every surface that uses the same Material object.
///
/// "_MainTex" is sampled with uv (0, 0) at the image's top-left pixel and multiplies `color` and the
/// vertex colours. Float properties the GL back end reads: Lit "_Glossiness" (0..1, default 0.6) and
/// "_RimStrength" (0..1, default 0.35); a Custom post-process material hands every float property to
/// the uniform of the same name (the aberration shader reads "_AberrationOffset").
struct Material {
    Shading shading = Shading::Lit;
    std::string shaderName;  ///< for Custom
    TexturePtr mainTexture;  ///< "_MainTex"; null = white
    Color color{1.0f};
    std::map<std::string, float, std::less<>> floats;  ///< named float properties
    int renderQueue = 0;                               ///< draw order among transparent surfaces, low first
    std::string name;

    float getFloat(std::string_view property, float missing = 0.0f) const {
        auto it = floats.find(property);
        return it == floats.end() ? missing : it->second;
    }
    void setFloat(std::string_view property, float v) {
        // Found first: a property set every frame must not build its name each time.
        if (auto it = floats.find(property); it != floats.end())
            it->second = v;
        else
            floats.emplace(std::string(property), v);
    }
};
using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr makeMaterial(Shading s, Color c = Color(1.0f), TexturePtr tex = nullptr) {
    auto m = std::make_shared<Material>();
    m->shading = s;
    m->color = c;
    m->mainTexture = std::move(tex);
    return m;
}

}  // namespace eng
