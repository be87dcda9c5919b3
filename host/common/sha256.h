#pragma once
// SHA-256 (FIPS 180-4), for knowing a data file shipped by an earlier version by its sum.
#include <string>
#include <string_view>

// The 64 lower-case hexadecimal digits of the sum of `bytes`, as sha256sum writes them.
std::string sha256_hex(std::string_view bytes);
