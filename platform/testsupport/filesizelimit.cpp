/*
 * Runs a save in a forked child under a file size limit and passes its result back as the exit
 * code.
 */
#include "platform/testsupport/filesizelimit.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace TestSupport {

std::optional<bool> RunWithFileSizeLimit(std::size_t limitBytes,
                                         const std::function<bool()>& save) {
    const pid_t pid = ::fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit changes; the hard one is kept as read.
        limit.rlim_cur = rlim_t(limitBytes);
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
        ::_exit(save() ? 0 : 1);  // no exit handlers: the parent's test state stays its own
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        // A signal can interrupt the wait, which is then repeated.
        if (errno != EINTR) return std::nullopt;
    }
    // Code 3, from a failed setrlimit, counts as no result.
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) return std::nullopt;
    return WEXITSTATUS(status) == 0;
}

}  // namespace TestSupport
