/*
 * Serves a channel's impulse response over loopback TCP from a thread of its own. Start opens the
 * socket and launches the thread; Run waits on the listener and on an eventfd that Stop writes to.
 * Clients are served one at a time, each with a response computed from the simulator's memory at
 * that moment.
 */
#include "tools/ampsim/audiotap.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <thread>

#include "platform/audio/amptap.h"
#include "platform/linkio.h"
#include "platform/uniquefd.h"
#include "tools/ampsim/processing.h"
#include "tools/ampsim/simulator.h"

namespace AmpSim {
namespace {

using Platform::UniqueFd;

constexpr int kRequestTimeoutMs = 2000;
constexpr int kReplyTimeoutMs = 5000;

}  // namespace

struct AudioTap::State {
    explicit State(const Simulator& s) : sim(s) {}
    const Simulator& sim;
    UniqueFd listener, wake;
    quint16 port = 0;
    // Atomic because the serving thread counts while other threads may read it through Answered.
    std::atomic<int> answered{0};
    std::thread thread;

    void Run();
    void Serve(int fd);
};

AudioTap::AudioTap(const Simulator& sim) : m(std::make_unique<State>(sim)) {}

AudioTap::~AudioTap() { Stop(); }

bool AudioTap::Start(quint16 port) {
    if (m->thread.joinable()) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // never reachable from another machine
    UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    UniqueFd wake(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    const int one = 1;
    if (!fd.Valid() || !wake.Valid()) return false;
    ::setsockopt(fd.Get(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    socklen_t len = sizeof a;
    // getsockname reads the bound address back into a, which is how port 0 turns into the real
    // port number.
    if (::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(fd.Get(), 8) != 0 ||
        ::getsockname(fd.Get(), reinterpret_cast<sockaddr*>(&a), &len) != 0)
        return false;
    m->port = ntohs(a.sin_port);
    m->listener = std::move(fd);
    m->wake = std::move(wake);
    // Started last, since Run uses the listener and the wake descriptor at once.
    m->thread = std::thread([this] { m->Run(); });
    return true;
}

void AudioTap::Stop() {
    if (!m->thread.joinable()) return;
    const quint64 one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m->wake.Get(), &one, sizeof one);
    // The join comes before the descriptors close, because the thread polls them until it ends. A
    // request in progress is finished first.
    m->thread.join();
    m->listener.Reset();
    m->wake.Reset();
    m->port = 0;
}

quint16 AudioTap::Port() const { return m->port; }

int AudioTap::Answered() const { return m->answered.load(); }

void AudioTap::State::Run() {
    for (;;) {
        std::array<pollfd, 2> fds{{{wake.Get(), POLLIN, 0}, {listener.Get(), POLLIN, 0}}};
        // After an interrupted poll both revents are still 0, so the loop simply polls again.
        if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) return;
        // Checked before the listener, so a stop wins over a waiting client.
        if (fds[0].revents) return;
        if (!(fds[1].revents & POLLIN)) continue;
        UniqueFd c(::accept4(listener.Get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (c.Valid()) Serve(c.Get());
    }
}

// One request, one reply, then the connection closes.
void AudioTap::State::Serve(int fd) {
    std::array<quint8, Platform::kAmpTapRequestSize> request{};
    if (Platform::ReadExact(fd, request, true, kRequestTimeoutMs) != Platform::kLinkOk) return;
    const std::optional<int> channel = Platform::DecodeAmpTapRequest(request);
    if (!channel) return;
    const std::vector<double> response =
        ChannelImpulseResponse(sim.Memory(0, ProcessingMemorySize()), *channel);
    ++answered;  // before the reply goes out, so a client that has it sees the count
    Platform::WriteAll(fd, Platform::EncodeAmpTapReply(response), true, kReplyTimeoutMs);
}

}  // namespace AmpSim
