#include "core/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace ziwei {

void HoldClosedStandardDescriptors()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        // The lowest free number, which is `fd`: a path descriptor of the
        // root folder, which every system has and which no read or write
        // accepts.
        const int held = ::open("/", O_PATH | O_DIRECTORY);
        if (held >= 0 && held != fd) ::close(held);
    }
}

}  // namespace ziwei
