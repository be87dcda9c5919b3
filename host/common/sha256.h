#pragma once
// SHA-256 (FIPS 180-4), for telling a data file that an earlier version shipped by its
// checksum, as earlier.sha256 lists them.
#include <string>
#include <string_view>

// The checksum of `bytes` as 64 lower-case hexadecimal digits, as sha256sum writes it.
std::string sha256_hex(std::string_view bytes);
