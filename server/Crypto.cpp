/*
 * Wraps libsodium's C calls in functions that take views and hand back values owning their memory.
 * Fixed arrays carry keys and signatures, so their lengths are settled by type, while digests and
 * decoded text come as vectors. The decoders return nothing unless the whole input was read, so a
 * caller need not look for leftovers.
 */
#include "Crypto.h"

#include <sodium.h>

#include <algorithm>

namespace pbs {

// sodium_init gives 0 the first time, 1 when it already ran and -1 on failure, so both 0 and 1
// count.
bool cryptoInit() { return sodium_init() >= 0; }

KeyPair makeKeyPair() {
    KeyPair k;
    crypto_sign_keypair(k.publicKey.data(), k.secretKey.data());
    return k;
}

Signature sign(const SecretKey& key, std::string_view message) {
    Signature s{};
    crypto_sign_detached(s.data(), nullptr, reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                         key.data());
    return s;
}

bool verify(const PublicKey& key, std::string_view message, const Signature& signature) {
    return crypto_sign_verify_detached(signature.data(), reinterpret_cast<const unsigned char*>(message.data()),
                                       message.size(), key.data()) == 0;
}

Bytes blake2b(std::span<const std::uint8_t> bytes, std::size_t size, std::span<const std::uint8_t> key) {
    // A size out of range is moved to the nearest bound, not refused: asking for 8 bytes returns
    // 16.
    size = std::clamp<std::size_t>(size, crypto_generichash_BYTES_MIN, crypto_generichash_BYTES_MAX);
    Bytes out(size);
    crypto_generichash(out.data(), out.size(), bytes.data(), bytes.size(), key.empty() ? nullptr : key.data(), key.size());
    return out;
}

Bytes blake2b(std::string_view text, std::size_t size, std::span<const std::uint8_t> key) {
    return blake2b(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), size, key);
}

std::string toHex(std::span<const std::uint8_t> bytes) {
    // One byte more than the digits, for the NUL sodium_bin2hex writes; pop_back drops it.
    std::string out(bytes.size() * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes.data(), bytes.size());
    out.pop_back();
    return out;
}

std::optional<Bytes> fromHex(std::string_view hex, std::size_t size) {
    if (hex.size() != size * 2) return std::nullopt;
    Bytes out(size);
    std::size_t written = 0;
    const char* end = nullptr;
    if (sodium_hex2bin(out.data(), out.size(), hex.data(), hex.size(), nullptr, &written, &end) != 0) return std::nullopt;
    // Given an end pointer, sodium_hex2bin stops at the first character that is not hex and still
    // reports success, so this comparison is what refuses "zz".
    if (written != size || end != hex.data() + hex.size()) return std::nullopt;
    return out;
}

std::string toBase64(std::span<const std::uint8_t> bytes) {
    std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    out.pop_back();
    return out;
}

std::optional<Bytes> fromBase64(std::string_view text, std::size_t maxBytes) {
    // Checked before decoding, so a hostile length never sizes a buffer.
    if (text.size() / 4 * 3 > maxBytes + 2) return std::nullopt;
    Bytes out(text.size() / 4 * 3 + 3);
    std::size_t written = 0;
    const char* end = nullptr;
    if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &written, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0)
        return std::nullopt;
    // The check on the text's length leaves room for padding: with maxBytes 10, 16 characters pass
    // although they may hold 12 bytes, so the decoded count is compared exactly.
    if (end != text.data() + text.size() || written > maxBytes) return std::nullopt;
    out.resize(written);
    return out;
}

Bytes randomBytes(std::size_t size) {
    Bytes out(size);
    randombytes_buf(out.data(), out.size());
    return out;
}

std::uint64_t randomU64() {
    std::uint64_t v = 0;
    randombytes_buf(&v, sizeof v);
    return v;
}

}  // namespace pbs
