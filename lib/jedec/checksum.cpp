/*
 * Sums fuses and characters modulo 65536, and closes a finished text with the second sum. Both
 * that sum and the output go through `with_crlf`, which leaves an existing CR LF alone, so the
 * digits match what is written.
 */
#include "lib/jedec/checksum.hpp"

#include "lib/jedec/scanner.hpp"
#include "lib/support/text.hpp"

#include <numeric>

namespace zolt::jedec {

std::uint16_t fuse_checksum(const fuse_image& fuses) {
    const auto bytes = fuses.bytes();
    return static_cast<std::uint16_t>(std::accumulate(bytes.begin(), bytes.end(), 0U));
}

std::uint16_t transmission_checksum(std::string_view body) {
    unsigned sum = 0;
    // Where char is signed, a byte above 127 would count 256 too little without the cast.
    for (const char c : with_crlf(body))
        sum += static_cast<unsigned char>(c);
    return static_cast<std::uint16_t>(sum);
}

std::string checksum_text(std::uint16_t sum) {
    return support::format("%04X", sum);
}

std::string with_crlf(std::string_view text) {
    std::string converted;
    converted.reserve(text.size());
    for (const char c : text) {
        if (c == '\n' && !converted.ends_with('\r'))
            converted += '\r';
        converted += c;
    }
    return converted;
}

std::string sealed(std::string_view text) {
    const auto start = text.find(stx);
    assert(start != std::string_view::npos && text.ends_with(etx));
    // Text before STX is written but not summed.
    return with_crlf(text) + checksum_text(transmission_checksum(text.substr(start)));
}

} // namespace zolt::jedec
