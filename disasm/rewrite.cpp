/*
 * Copies the body, replacing the values of C fields and the numbers of V fields, then passes it
 * through jedec::sealed and appends the rest of the file.
 */
#include "disasm/rewrite.hpp"

#include "disasm/jedec_reader.hpp"
#include "lib/jedec/checksum.hpp"
#include "lib/support/text.hpp"

namespace zolt::disasm {

std::string rewrite_jedec(const jedec::transmission& file, const jedec::fuse_image& fuses, const job& run) {
    constexpr int vector_numbers = 10'000;
    const auto fuse_sum = jedec::checksum_text(jedec::fuse_checksum(fuses));
    std::string text(file.header);
    // Marks how far the body has been dealt with. The field views must point into file.body, since
    // the gaps between them are copied by pointer.
    const char* copied_to = file.body.data();
    int vectors = 0;
    for (const auto& field : file.fields) {
        if (field.letter() != 'C' && field.letter() != 'V')
            continue;
        auto value = field.value();
        text.append(copied_to, value.data());
        if (field.letter() == 'V') {
            jedec::take_number(value);
            // Four digits: the vector after 9999 gets 0000.
            text += support::format("%04d", ++vectors % vector_numbers);
            copied_to = value.data();
        } else if (value.find('\n') == std::string_view::npos) {
            text += fuse_sum;
            copied_to = value.data() + value.size();
        } else {
            run.messages.fatal(message::field_cut_short, run.options.input);
        }
    }
    text.append(copied_to, file.body.data() + file.body.size());
    return jedec::sealed(text) + jedec::with_crlf(ending_of(file).rest);
}

} // namespace zolt::disasm
