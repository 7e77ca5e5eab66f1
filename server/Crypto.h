#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Thin wrappers over libsodium: Ed25519 signatures, BLAKE2b digests, hex and base64 text.
namespace pbs {

using Bytes = std::vector<std::uint8_t>;
using PublicKey = std::array<std::uint8_t, 32>;
using SecretKey = std::array<std::uint8_t, 64>;  ///< libsodium's form: seed then public key
using Signature = std::array<std::uint8_t, 64>;

/// Call once before anything else (libsodium's init; safe to repeat). False when it fails.
bool cryptoInit();

struct KeyPair {
    PublicKey publicKey{};
    SecretKey secretKey{};
};
KeyPair makeKeyPair();

Signature sign(const SecretKey& key, std::string_view message);
bool verify(const PublicKey& key, std::string_view message, const Signature& signature);

/// BLAKE2b of `bytes`, `size` bytes long (16..64); keyed when `key` is not empty.
Bytes blake2b(std::span<const std::uint8_t> bytes, std::size_t size = 32, std::span<const std::uint8_t> key = {});
Bytes blake2b(std::string_view text, std::size_t size = 32, std::span<const std::uint8_t> key = {});

std::string toHex(std::span<const std::uint8_t> bytes);
/// Lower- or upper-case hex of exactly `size` bytes; nothing for anything else.
std::optional<Bytes> fromHex(std::string_view hex, std::size_t size);
std::string toBase64(std::span<const std::uint8_t> bytes);
/// Standard base64 with padding; nothing for anything else or when it decodes to more than `maxBytes`.
std::optional<Bytes> fromBase64(std::string_view text, std::size_t maxBytes);

Bytes randomBytes(std::size_t size);
std::uint64_t randomU64();

template <std::size_t N>
std::optional<std::array<std::uint8_t, N>> fixedFromHex(std::string_view hex) {
    auto bytes = fromHex(hex, N);
    if (!bytes) return std::nullopt;
    std::array<std::uint8_t, N> out{};
    std::copy(bytes->begin(), bytes->end(), out.begin());
    return out;
}

}  // namespace pbs
