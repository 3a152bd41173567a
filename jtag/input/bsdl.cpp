#include "jtag/input/bsdl.hpp"

#include "jtag/input/lexer.hpp"
#include "lib/support/text.hpp"

namespace zolt::jtag {
namespace {

using support::format;

constexpr std::string_view quote = "\"";

class bsdl_reader {
public:
    bsdl_reader(const std::string& file_name, std::string_view text, part_type& type)
        : in_(file_name, text, lexer::dialect::dash_comments), type_(type) {}

    void read() {
        type_.bsr_cells.resize(type_.bsr_length);
        in_.skip_to("entity");
        in_.next(); // its name
        in_.next(); // "is"
        while (in_.next_after_semicolons() != "end")
            read_statement();

        if (idcode_.size() != type_.idcode.mask.size())
            throw in_.error("Incorrect IDCODE in BSD file");
        type_.idcode.value = reversed(idcode_);
        check_scan_length(type_.vector_bsr_length);
    }

private:
    void read_statement() {
        const auto word = in_.token();
        if (word == "attribute")
            read_attribute();
        else if (word == "generic" || word == "port" || word == "use" || word == "constant")
            in_.skip_statement();
        else
            throw in_.error(format("Unknown field [%s]", word.c_str()));
    }

    void read_attribute() {
        const auto name = in_.next();
        if (name == "instruction_length")
            type_.instruction_length = read_length();
        else if (name == "boundary_length")
            set_scan_length(read_length());
        else if (name == "boundary_register")
            read_strings(&bsdl_reader::read_cells, "Invalid BSD symbol");
        else if (name == "idcode_register")
            read_strings(&bsdl_reader::read_idcode_digits, "Invalid symbol");
        else
            in_.skip_to(";");
    }

    int read_length() {
        in_.skip_to("is");
        const int length = in_.read_number();
        in_.check_range(length, 0, count_limit, "BSDfile");
        in_.skip_to(";");
        return length;
    }

    void check_scan_length(int length) const {
        if (length != type_.bsr_length)
            throw in_.error(format("Scan Length mismatch [%d:%d]", type_.bsr_length, length));
    }

    void set_scan_length(int length) {
        if (type_.bsr_length > 0)
            check_scan_length(length);
        type_.bsr_length = length;
        type_.bsr_cells.resize(length);
    }

    /// Strings joined by '&'. `read_string` starts behind the opening quote and takes the closing one.
    void read_strings(void (bsdl_reader::*read_string)(), const char* complaint) {
        in_.skip_to("is");
        while (in_.next() != ";") {
            if (in_.token() == quote)
                (this->*read_string)();
            else if (in_.token() != "&")
                throw in_.error(format("%s [%s]", complaint, in_.token().c_str()));
        }
    }

    void read_idcode_digits() {
        for (const char digit : in_.next()) {
            idcode_.push_back(as_bit(digit - '0'));
            if (idcode_.size() > type_.idcode.mask.size())
                throw in_.error("Incorrect IDCODE in BSD file");
        }
        in_.expect(quote);
    }

    void read_cells() {
        while (in_.next() != quote) {
            if (in_.token() == ",")
                continue;
            const int number = in_.number_here();
            in_.check_range(number, 0, type_.bsr_length, "BSDfile");
            type_.bsr_cells[number] = read_cell();
        }
    }

    bsr_cell read_cell() {
        bsr_cell cell{.port_name = ""};
        in_.expect("(");
        in_.skip_to(",");
        while (in_.next() != ",")
            cell.port_name += in_.token();
        cell.function = read_function();
        in_.expect(",");
        skip_value(); // the safe value
        if (cell.function == cell_function::output) {
            in_.expect(",");
            in_.read_number(); // the control cell, which the part data name too
            in_.expect(",");
            cell.disable_value = as_bit(in_.read_number());
            in_.expect(",");
            skip_value(); // what the pin is when disabled
        }
        in_.expect(")");
        return cell;
    }

    cell_function read_function() {
        const auto& word = in_.next();
        if (word == "input")
            return cell_function::input;
        if (word.starts_with("output"))
            return cell_function::output;
        if (word == "control")
            return cell_function::control;
        throw in_.error("Must be INPUT,OUTPUTx,CONTROL");
    }

    void skip_value() {
        const auto& word = in_.next();
        if (in_.kind() == token_kind::number)
            as_bit(in_.number_here());
        else if (word != "x" && word != "z")
            throw in_.error("Must be X,Z,0,1");
    }

    bool as_bit(int value) const {
        if (value != 0 && value != 1)
            throw in_.error(format("[%d]: Only 0/1", value));
        return value == 1;
    }

    lexer in_;
    part_type& type_;
    bits idcode_; // most significant bit first
};

} // namespace

void read_bsdl(const std::string& file_name, std::string_view text, part_type& type) {
    type.bsdl_name = file_name;
    bsdl_reader(file_name, text, type).read();
}

} // namespace zolt::jtag
