/*
 * Drives a parallel port through the ioctls of Linux's ppdev, and looks up its address under
 * /proc. A ppdev_port that exists holds an open, claimed device, so its register calls, which all
 * go through transfer, need no check of their own.
 */
#include "jtag/scan/parallel_port.hpp"

#include "jtag/basics/diagnostics.hpp"
#include "lib/files/input.hpp"
#include "lib/support/text.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <system_error>
#include <unistd.h>

namespace zolt::jtag {
namespace {

// LPT numbers begin at 1 and the kernel's at 0, so 1 gives "parport0".
std::string kernel_name(int number) {
    return "parport" + std::to_string(number - 1);
}

class ppdev_port final : public parallel_port {
public:
    explicit ppdev_port(std::string path) : path_(std::move(path)), device_(::open(path_.c_str(), O_RDWR | O_CLOEXEC)) {
        if (device_ >= 0 && ::ioctl(device_, PPCLAIM) == 0)
            return;
        // Saved at once, because close may change errno. The destructor does not run after a
        // throwing constructor, so the descriptor is closed here.
        const int reason = errno;
        if (device_ >= 0)
            ::close(device_);
        throw std::system_error(reason, std::generic_category(), path_);
    }

    // A copy would release and close the same descriptor a second time.
    ppdev_port(const ppdev_port&) = delete;
    ppdev_port& operator=(const ppdev_port&) = delete;

    ~ppdev_port() override {
        // The control lines are cleared while the claim still holds, since ppdev refuses the write
        // after the release.
        std::uint8_t at_rest = 0;
        ::ioctl(device_, PPWCONTROL, &at_rest);
        ::ioctl(device_, PPRELEASE);
        ::close(device_);
    }

    void write_data(std::uint8_t bits) override { transfer(PPWDATA, bits); }
    void write_control(std::uint8_t bits) override { transfer(PPWCONTROL, bits); }
    std::uint8_t read_status() override { return transfer(PPRSTATUS, 0); }

private:
    // `bits` is the buffer for both directions: the write requests read it and PPRSTATUS fills it.
    // A call interrupted by a signal is repeated.
    std::uint8_t transfer(unsigned long request, std::uint8_t bits) {
        while (::ioctl(device_, request, &bits) != 0)
            if (errno != EINTR)
                throw fatal_error(path_ + ": " + std::strerror(errno));
        return bits;
    }

    std::string path_;
    int device_;
};

} // namespace

std::unique_ptr<parallel_port> open_parallel_port(int number) {
    return std::make_unique<ppdev_port>("/dev/" + kernel_name(number));
}

unsigned port_address(int number) {
    const auto text = files::read_file("/proc/sys/dev/parport/" + kernel_name(number) + "/base-addr").value_or("");
    std::string_view rest = text;
    // Only the first word counts; a file that cannot be read or parsed gives 0.
    return support::parse_number<unsigned>(support::take_word(rest)).value_or(0);
}

} // namespace zolt::jtag
