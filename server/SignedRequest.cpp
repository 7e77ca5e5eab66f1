/*
 * Builds the text that a request's signature covers and the three headers that carry key, time and
 * signature; signRequest() signs exactly what signedMessage() returns.
 */
#include "SignedRequest.h"

namespace pbs {

std::string signedMessage(std::string_view method, std::string_view target, std::int64_t timeMs, std::string_view body) {
    std::string m = "pulpblade-request-1\n";
    m.append(method).append("\n").append(target).append("\n").append(std::to_string(timeMs)).append("\n");
    // The body enters as a digest in hex, so its own newlines cannot pass for separators.
    m.append(toHex(blake2b(body)));
    return m;
}

SignedHeaders signRequest(const KeyPair& key, std::string_view method, std::string_view target, std::int64_t timeMs,
                          std::string_view body) {
    const Signature s = sign(key.secretKey, signedMessage(method, target, timeMs, body));
    return {{{kKeyHeader, toHex(key.publicKey)}, {kTimeHeader, std::to_string(timeMs)}, {kSignatureHeader, toHex(s)}}};
}

}  // namespace pbs
