#pragma once
#include <cstddef>
#include <cstdint>

namespace replay {

/// CRC-32 (IEEE 802.3, as zlib and PNG), continued from `crc` (0 to start).
std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);

}  // namespace replay
