#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvane {

// SHA-256 of bytes. The import remembers its lines by digest, so that the file beside an
// account (which may be password protected) does not hold the payees and amounts in the clear.
std::array<std::uint8_t, 32> Sha256(std::string_view bytes);

// The first `bytes` bytes of the digest as lower-case hex.
std::string Sha256Hex(std::string_view bytes, std::size_t digestBytes = 32);

} // namespace corvane
