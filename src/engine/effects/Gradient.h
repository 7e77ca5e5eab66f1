#pragma once
#include <initializer_list>
#include <vector>

#include "engine/data/Image.h"

namespace eng {

/// One point of a Gradient: an RGBA colour at a position (usually 0..1).
struct GradientKey {
    float time = 0.0f;
    Color color{1.0f};
};

/// A colour (alpha included) that changes linearly between keys; clamped to the end keys outside
/// them. Used for particle colour over life and trail colour along its length.
class Gradient {
public:
    /// Keys sorted by time; evaluate() relies on the order (the constructors and addKey keep it).
    std::vector<GradientKey> keys;

    /// Opaque white, the neutral tint.
    Gradient() : Gradient(Color(1.0f)) {}
    /// A constant colour.
    Gradient(Color constant) : keys{{0.0f, constant}} {}  // implicit, so `.color = red` reads well
    Gradient(std::initializer_list<GradientKey> k);

    /// From `from` at 0 to `to` at 1.
    static Gradient between(Color from, Color to) { return Gradient({{0.0f, from}, {1.0f, to}}); }
    /// From c at 0 to c with alpha 0 at 1.
    static Gradient fadeOut(Color c) { return between(c, Color(c.r, c.g, c.b, 0.0f)); }

    /// Inserts a key, keeping the keys sorted (after any key at the same time).
    void addKey(float time, Color color);
    /// The colour at t; opaque white with no keys.
    Color evaluate(float t) const;
};

}  // namespace eng
