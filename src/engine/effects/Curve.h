#pragma once
#include <initializer_list>
#include <vector>

namespace eng {

/// One point of a Curve: a value at a time (any unit the user picks, often 0..1 of a lifetime).
struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
};

/// A float that changes over time through keys. Before the first key it holds the first value,
/// after the last key the last value. Used for sizes over a particle's life, trail widths and
/// animation tracks.
class Curve {
public:
    enum class Mode {
        Step,    ///< holds each key's value until the next key
        Linear,  ///< straight lines between keys
        Smooth,  ///< cubic through the keys: flat at both ends and at peaks, never overshoots a key
    };

    /// Keys sorted by time; evaluate() relies on the order (the constructors and addKey keep it).
    std::vector<CurveKey> keys;
    Mode mode = Mode::Smooth;

    /// A constant 1, the neutral multiplier.
    Curve() : Curve(1.0f) {}
    /// A constant value.
    Curve(float constant) : keys{{0.0f, constant}} {}  // implicit, so `.size = 2.0f` reads well
    Curve(std::initializer_list<CurveKey> k, Mode m = Mode::Smooth);

    /// From a at time 0 to b at time 1 in a straight line.
    static Curve linear(float a, float b) { return Curve({{0.0f, a}, {1.0f, b}}, Mode::Linear); }
    /// From a at time 0 to b at time 1, slow at both ends.
    static Curve easeInOut(float a, float b) { return Curve({{0.0f, a}, {1.0f, b}}, Mode::Smooth); }

    /// Inserts a key, keeping the keys sorted (after any key at the same time).
    void addKey(float time, float value);
    /// The value at time t; 0 with no keys.
    float evaluate(float t) const;
    /// Time of the last key (0 with no keys).
    float duration() const { return keys.empty() ? 0.0f : keys.back().time; }

private:
    float tangent(std::size_t i) const;
};

}  // namespace eng
