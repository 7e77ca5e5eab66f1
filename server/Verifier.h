#pragma once
#include <cstdint>
#include <span>
#include <string>

/// Where a submitted round is re-simulated. The server hands a worker each queued round; only
/// a verdict of `Reproduced` with the claimed score can put it on a board.
namespace pbs {

struct VerifyRequest {
    std::string mode;
    std::uint64_t seed = 0;  ///< the ticket's seed
    std::string simVersion;
    std::int64_t claimedScore = 0;
    std::span<const std::uint8_t> replay;
};

struct Verdict {
    enum class Kind {
        Reproduced,   ///< the replay ran; `score` and `gameSeconds` are what it produced
        Unreadable,   ///< not a replay this verifier can run (`reason` says why)
        Unavailable,  ///< could not run now (a crashed or stopped worker): the round is tried again
    };
    Kind kind = Kind::Unavailable;
    std::int64_t score = 0;
    double gameSeconds = 0.0;  ///< game time the round took
    std::string reason;
};

class Verifier {
public:
    virtual ~Verifier() = default;
    /// False while there is nothing that can re-simulate: rounds wait in the queue.
    virtual bool ready() const = 0;
    /// Whether rounds of `simVersion` are taken (others are refused at submission).
    virtual bool supports(const std::string& simVersion) const = 0;
    virtual Verdict verify(const VerifyRequest& request) = 0;
};

/// What the server runs with until the game's replays can be re-simulated here: it refuses no
/// version and verifies nothing, so every submitted round stays queued.
class PendingVerifier final : public Verifier {
public:
    bool ready() const override { return false; }
    bool supports(const std::string&) const override { return true; }
    Verdict verify(const VerifyRequest&) override { return {Verdict::Kind::Unavailable, 0, 0.0, "no verifier"}; }
};

}  // namespace pbs
