// Preloaded into zoltpro, this answers for /dev/parport0 with a ZOLT845 on the cable, so that the real port code runs.
//
// FAKE_PINS is the chip's pin string. FAKE_SIGNAL, if set, is raised as the tenth pulse begins. When the port is
// released, the file port.txt tells what happened.
#include "tests/support/simulated_chain.hpp"

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>
#include <fstream>
#include <linux/ppdev.h>
#include <sys/ioctl.h>

namespace {

// Takes the place of open and ioctl in the program it is loaded into and turns parallel port
// requests into calls on a simulated chain. Opening /dev/parport0 puts a chip on the chain and
// gives out a descriptor; requests on that descriptor go to serve, which refuses them until the
// port is claimed. Other paths and descriptors go on to the next definition of the function.
struct fake_port {
    zolt::test::simulated_chain chain;
    int descriptor = -1;
    bool claimed = false;

    void release() {
        const auto& chip = chain.chips.front();
        std::ofstream report("port.txt");
        report << "enable " << chain.enable_line() << ", reset " << chip.in_reset() << ", secured "
               << chip.security.size() << ", violations " << chain.violations().size() << '\n';
        for (const bool fuse : chip.fuses)
            report << fuse;
        claimed = false;
    }

    // The line is switched before the signal is raised, so that a handler runs with the pulse
    // already on. Without the test of enable_line, the write that ends the tenth pulse would raise
    // it too.
    void write_control(std::uint8_t bits) {
        chain.write_control(bits);
        if (const char* number = std::getenv("FAKE_SIGNAL"); number && chain.enable_line() && chain.enables() == 10)
            std::raise(std::stoi(number));
    }

    bool serve(unsigned long request, std::uint8_t* value) {
        if (request == PPCLAIM)
            return claimed = true;
        if (!claimed)
            return false;
        switch (request) {
        case PPRELEASE: release(); return true;
        case PPWDATA: chain.write_data(*value); return true;
        case PPWCONTROL: write_control(*value); return true;
        case PPRSTATUS: *value = chain.read_status(); return true;
        default: return false;
        }
    }
};

// Built at the first call, because open may be called before the static objects of this library
// are made.
fake_port& port() {
    static fake_port the_port;
    return the_port;
}

// RTLD_NEXT skips this library; calling open or ioctl by name would come straight back here.
template <class Function>
Function* next_definition(const char* name) {
    return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int open(const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    // The caller passes a mode only with O_CREAT, and reading an argument that was not passed is
    // undefined.
    const mode_t mode = (flags & O_CREAT) != 0 ? va_arg(rest, mode_t) : 0;
    va_end(rest);
    const auto real_open = next_definition<int(const char*, int, ...)>("open");
    if (std::string_view(path) != "/dev/parport0")
        return real_open(path, flags, mode);
    port().chain.chips.emplace_back(zolt::test::array_of(845), std::getenv("FAKE_PINS"));
    // A real descriptor of /dev/null can be closed as usual and has a number that no other open
    // file shares.
    return port().descriptor = real_open("/dev/null", flags);
}

extern "C" int ioctl(int descriptor, unsigned long request, ...) noexcept {
    va_list rest;
    va_start(rest, request);
    void* argument = va_arg(rest, void*);
    va_end(rest);
    if (descriptor != port().descriptor)
        return next_definition<int(int, unsigned long, ...)>("ioctl")(descriptor, request, argument);
    errno = EINVAL;
    return port().serve(request, static_cast<std::uint8_t*>(argument)) ? 0 : -1;
}
