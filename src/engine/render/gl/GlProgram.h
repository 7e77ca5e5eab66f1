#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng::gl {

/// A linked vertex + fragment shader pair, with its uniform locations looked up once each.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links; false with the driver's message when it cannot. Sampler uniforms named
    /// uMainTex and uSource read texture unit 0.
    bool build(std::string_view name, const std::string& vertexSource, const std::string& fragmentSource,
               std::string& error);
    void use() const;
    /// The uniform's location, or -1 when the program has none by that name.
    int uniform(std::string_view name) const;
    unsigned id() const { return id_; }

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    unsigned id_ = 0;
    mutable std::unordered_map<std::string, int, NameHash, std::equal_to<>> uniforms_;
};

}  // namespace eng::gl
