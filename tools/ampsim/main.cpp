// ampsim — one simulated amplifier on a TCP port (and optionally a pseudo-terminal) until
// it is stopped by SIGINT or SIGTERM.
//   ampsim [--port N] [--host 127.0.0.1] [--pty]
#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/ampsim/simulator.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: ampsim [--port N] [--host ADDRESS] [--pty]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    long port = 1001;
    std::string host = "127.0.0.1";
    bool pty = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--port" && i + 1 < argc) {
            char* end = nullptr;
            port = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || port < 0 || port > 65535) return Usage();
        } else if (arg == "--host" && i + 1 < argc) {
            host = argv[++i];
        } else if (arg == "--pty") {
            pty = true;
        } else {
            return Usage();
        }
    }
    // Block the stop signals before the simulator thread starts, so only sigwait() sees them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    AmpSim::Simulator sim;
    if (!sim.Start(quint16(port), host, pty)) {
        std::fprintf(stderr, "ampsim: cannot listen on %s:%ld%s: %s\n", host.c_str(), port,
                     pty ? " or open a pseudo-terminal" : "", std::strerror(errno));
        return 1;
    }
    std::printf("ampsim: listening on %s:%u\n", host.c_str(), unsigned(sim.Port()));
    if (pty) std::printf("pty: %s\n", sim.PtyPath().c_str());
    std::fflush(stdout);
    int sig = 0;
    sigwait(&stop, &sig);
    sim.Stop();
    return 0;
}
