// ampsim — simulated amplifiers on a TCP port (and optionally a pseudo-terminal) until
// stopped by SIGINT or SIGTERM. Each --host adds one amplifier at that address, all on the
// same port, the n-th with the last unique-id byte raised by n. --announce sends each one's
// announcement to 127.0.0.1:PORT every two seconds. --fw HIGH.LOW sets the firmware version the
// amplifiers report (settings bytes 91 and 92); by default the one rackpilot supports.
// --audio-port PORT offers the first amplifier's audio tap on 127.0.0.1:PORT, through which the
// simulated audio interface measures it. The amplifiers start in their factory state, with the
// passwords RACKPILOT_ADMIN_PASSWORD and RACKPILOT_USER_PASSWORD give (six digits; "000000"
// when unset).
//   ampsim [--port N] [--host 127.0.0.1]... [--pty] [--announce PORT] [--fw HIGH.LOW]
//          [--audio-port PORT]
#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tools/ampsim/audiotap.h"
#include "tools/ampsim/devicemap.h"
#include "tools/ampsim/factorystate.h"
#include "tools/ampsim/simulator.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: ampsim [--port N] [--host ADDRESS]... [--pty] [--announce PORT] "
                 "[--fw HIGH.LOW] [--audio-port PORT]\n");
    return 2;
}

// The password the variable names when it is six digits, else the default "000000".
std::vector<quint8> Password(const char* variable) {
    const char* value = std::getenv(variable);
    std::string text = value ? value : "";
    const bool digits =
        text.size() == 6 && text.find_first_not_of("0123456789") == std::string::npos;
    if (!text.empty() && !digits)
        std::fprintf(stderr, "ampsim: %s must be six digits; 000000 is used\n", variable);
    if (!digits) text = "000000";
    return {text.begin(), text.end()};
}

}  // namespace

// "HIGH.LOW", each 0..255.
bool ParseFirmware(const char* text, quint8& high, quint8& low) {
    char* end = nullptr;
    const long h = std::strtol(text, &end, 10);
    if (end == text || *end != '.') return false;
    const char* rest = end + 1;
    const long l = std::strtol(rest, &end, 10);
    if (end == rest || *end != '\0' || h < 0 || h > 255 || l < 0 || l > 255) return false;
    high = quint8(h);
    low = quint8(l);
    return true;
}

bool ParsePort(const char* text, long& port) {
    char* end = nullptr;
    port = std::strtol(text, &end, 10);
    return *end == '\0' && port >= 0 && port <= 65535;
}

int main(int argc, char** argv) {
    long port = 1001;
    long announcePort = 0;
    long audioPort = 0;
    std::vector<std::string> hosts;
    bool pty = false;
    AmpSim::Identity base;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--port" && i + 1 < argc) {
            if (!ParsePort(argv[++i], port)) return Usage();
        } else if (arg == "--announce" && i + 1 < argc) {
            if (!ParsePort(argv[++i], announcePort) || announcePort == 0) return Usage();
        } else if (arg == "--host" && i + 1 < argc) {
            hosts.push_back(argv[++i]);
        } else if (arg == "--fw" && i + 1 < argc) {
            if (!ParseFirmware(argv[++i], base.firmwareHigh, base.firmwareLow)) return Usage();
        } else if (arg == "--audio-port" && i + 1 < argc) {
            if (!ParsePort(argv[++i], audioPort) || audioPort == 0) return Usage();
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

    if (hosts.empty()) hosts.push_back("127.0.0.1");
    std::vector<std::unique_ptr<AmpSim::Simulator>> sims;
    for (std::size_t n = 0; n < hosts.size(); ++n) {
        AmpSim::Identity id = base;
        id.uniqueId[5] = quint8(id.uniqueId[5] + n);
        auto sim = std::make_unique<AmpSim::Simulator>(id);
        AmpSim::LoadFactoryState(*sim);
        sim->SetMemory(AmpSim::Map::kAdminPassword, Password("RACKPILOT_ADMIN_PASSWORD"));
        sim->SetMemory(AmpSim::Map::kUserPassword, Password("RACKPILOT_USER_PASSWORD"));
        // Only the first amplifier gets the pseudo-terminal.
        const quint16 p = n == 0 ? quint16(port) : sims[0]->Port();
        if (!sim->Start(p, hosts[n], pty && n == 0)) {
            std::fprintf(stderr, "ampsim: cannot listen on %s:%ld%s: %s\n", hosts[n].c_str(),
                         long(p), pty && n == 0 ? " or open a pseudo-terminal" : "",
                         std::strerror(errno));
            return 1;
        }
        std::printf("ampsim: listening on %s:%u\n", hosts[n].c_str(), unsigned(sim->Port()));
        if (pty && n == 0) std::printf("pty: %s\n", sim->PtyPath().c_str());
        sims.push_back(std::move(sim));
    }
    AmpSim::AudioTap tap(*sims[0]);
    if (audioPort) {
        if (!tap.Start(quint16(audioPort))) {
            std::fprintf(stderr, "ampsim: cannot offer the audio tap on 127.0.0.1:%ld: %s\n",
                         audioPort, std::strerror(errno));
            return 1;
        }
        std::printf("ampsim: audio tap on 127.0.0.1:%u\n", unsigned(tap.Port()));
    }
    std::fflush(stdout);
    const timespec everyTwoSeconds{2, 0};
    for (;;) {
        for (const auto& sim : sims)
            if (announcePort) sim->SendAnnouncement("127.0.0.1", quint16(announcePort));
        const int sig = announcePort ? sigtimedwait(&stop, nullptr, &everyTwoSeconds)
                                     : sigwaitinfo(&stop, nullptr);
        if (sig == SIGINT || sig == SIGTERM) break;
    }
    for (const auto& sim : sims) sim->Stop();
    return 0;
}
