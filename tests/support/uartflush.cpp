// SPDX-License-Identifier: GPL-3.0-or-later
// Loaded into the ser2net that the tests start in front of the simulated
// board (LD_PRELOAD), so that its line behaves as a UART does at closing.
//
// When a client leaves, ser2net waits until TIOCOUTQ says that the device's
// output has gone, then flushes both directions (TCIOFLUSH) and closes. On a
// UART the bytes are on the wire by then. A pseudo-terminal says at once that
// nothing is left, while the bytes still wait in the kernel for the board's
// side; its output flush then drops them, so a configuration written just
// before the client closed never reached the board (seen as a write whose
// check read the old configuration back). Here the output half of a flush of
// a pseudo-terminal is dropped: what a UART would have sent, the board gets.

#include <asm/ioctls.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>

#include <cstdarg>

namespace {

// The slaves of /dev/pts: majors 136 to 143.
bool isPseudoTerminal(int fd)
{
    struct stat st
    {
    };
    return ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && major(st.st_rdev) >= 136 && major(st.st_rdev) <= 143;
}

using IoctlFunction = int (*)(int, unsigned long, ...);

} // namespace

extern "C" __attribute__((visibility("default"))) int ioctl(int fd, unsigned long request, ...) noexcept
{
    std::va_list arguments;
    va_start(arguments, request);
    void *argument = va_arg(arguments, void *);
    va_end(arguments);

    static const auto next = reinterpret_cast<IoctlFunction>(::dlsym(RTLD_NEXT, "ioctl"));
    if (request == TCFLSH && isPseudoTerminal(fd)) {
        const auto queue = reinterpret_cast<long>(argument);
        if (queue == TCOFLUSH)
            return 0;
        if (queue == TCIOFLUSH)
            argument = reinterpret_cast<void *>(long(TCIFLUSH));
    }
    return next(fd, request, argument);
}
