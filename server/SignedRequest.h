#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Crypto.h"

/// How a device signs its writes to the leaderboard server, and how the server reads them. Both
/// ends build the same message from the request, so one function serves both.
namespace pbs {

inline constexpr const char* kKeyHeader = "X-PB-Key";              ///< hex of the device's Ed25519 public key
inline constexpr const char* kTimeHeader = "X-PB-Time";            ///< Unix time in milliseconds
inline constexpr const char* kSignatureHeader = "X-PB-Signature";  ///< hex of the Ed25519 signature

/// What is signed: method, target (path and query exactly as sent), time and the body's BLAKE2b-256.
std::string signedMessage(std::string_view method, std::string_view target, std::int64_t timeMs, std::string_view body);

struct SignedHeaders {
    std::vector<std::pair<std::string, std::string>> headers;  ///< the three headers above
};

/// The headers that sign one request with `key` at `timeMs`.
SignedHeaders signRequest(const KeyPair& key, std::string_view method, std::string_view target, std::int64_t timeMs,
                          std::string_view body);

}  // namespace pbs
