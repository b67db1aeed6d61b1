/*
 * Serves a simulated amplifier from a thread of its own. A poll loop accepts TCP clients, cuts the
 * incoming bytes into frames, lets the device answer each one and sends the reply, bent by
 * whatever fault is set; a pseudo-terminal can be served as one more connection. Sockets and input
 * buffers belong to that thread while it runs, whereas the device, frame log, fault settings and
 * connection count are shared with callers under one mutex. A condition variable wakes callers
 * waiting for frames or connections. Stop() wakes the loop through an eventfd and joins the thread
 * before it clears anything.
 */
#include "tools/ampsim/simulator.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <termios.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "platform/linkio.h"
#include "platform/uniquefd.h"
#include "tools/ampsim/device.h"

namespace AmpSim {
namespace {

using Clock = std::chrono::steady_clock;
using Platform::UniqueFd;

constexpr int kReplyWriteTimeoutMs = 1000;
constexpr std::size_t kMaxPending = 1 << 20;      // input kept while a frame is incomplete
constexpr std::size_t kMaxLoggedFrames = 100000;  // a long-running program keeps the newest

// One client. The id outlives changes in the list, where an index or reference would not; socket
// is false for the pseudo-terminal, which is neither counted nor dropped. input holds received
// bytes that don't yet make a complete frame.
struct Connection {
    UniqueFd fd;
    bool socket = true;
    quint64 id = 0;
    std::vector<quint8> input;
};

// Names its connection by id, so a reply whose client has left by the due time finds no match and
// is discarded.
struct LateReply {
    quint64 connection = 0;
    Clock::time_point due;
    std::vector<quint8> bytes;
};

// host must be a dotted IPv4 address, as names are not resolved; port 0 lets the kernel choose.
// Any failure gives an invalid descriptor. The socket is non-blocking so that accepting can't
// stall the loop when a client vanishes after poll() reported it.
UniqueFd Listen(const std::string& host, quint16 port) {
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    if (::inet_pton(AF_INET, host.c_str(), &sa.sin_addr) != 1) return {};
    UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd.Valid()) return {};
    // Allows a restart on the same port while connections of the previous run are still in
    // TIME_WAIT.
    const int one = 1;
    ::setsockopt(fd.Get(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0 ||
        ::listen(fd.Get(), 16) != 0)
        return {};
    return fd;
}

// Master side of a raw pseudo-terminal; the slave stays open here too, so the master never
// sees a hang-up while the program under test has its port closed.
bool OpenPty(UniqueFd& master, UniqueFd& slave, std::string& path) {
    UniqueFd m(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!m.Valid() || ::grantpt(m.Get()) != 0 || ::unlockpt(m.Get()) != 0) return false;
    char name[128] = {};
    if (::ptsname_r(m.Get(), name, sizeof name) != 0) return false;
    UniqueFd s(::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!s.Valid()) return false;
    // Raw mode stops the terminal layer from echoing, translating or line-buffering the binary
    // frames.
    termios tio{};
    if (::tcgetattr(s.Get(), &tio) != 0) return false;
    ::cfmakeraw(&tio);
    if (::tcsetattr(s.Get(), TCSANOW, &tio) != 0) return false;
    ::fcntl(m.Get(), F_SETFL, ::fcntl(m.Get(), F_GETFL) | O_NONBLOCK);
    // The caller's variables are set only after every step has succeeded.
    master = std::move(m);
    slave = std::move(s);
    path = name;
    return true;
}

}  // namespace

// The mutex guards the members from device to connections, and changed is notified when a frame is
// logged or the connection count is set.
struct Simulator::State {
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    Device device;
    std::vector<std::vector<quint8>> frames;
    Fault fault = Fault::None;
    // A frame number counted from 1, or the command byte for FailCommand.
    int faultN = 0;
    int framesSinceFault = 0;
    // -1 equals no command byte, so every frame counts.
    int uncountedCommand = -1;
    int lateDelayMs = 1000;
    int connections = 0;

    // Owned by the thread while it runs.
    UniqueFd listener, wake, ptySlave;
    std::vector<Connection> links;
    std::vector<LateReply> late;
    quint64 nextId = 1;
    quint16 port = 0;
    std::string host;
    std::string ptyPath;
    std::thread thread;

    void Run();
    void Accept();
    bool ReadInput(Connection& c);  // false: the connection is gone
    bool HandleFrame(Connection& c, std::span<const quint8> frame);  // false: drop it
    void SendLate(Clock::time_point now);
    int PollTimeout(Clock::time_point now) const;
    // Takes the mutex itself, so it must not be called with the lock held.
    void SetConnections(int n) {
        std::lock_guard lock(mutex);
        connections = n;
        changed.notify_all();
    }
};

Simulator::Simulator(Identity identity) : m(std::make_unique<State>()) {
    m->device.SetIdentity(identity);
}

// The thread uses the state through this object and has to be joined before either goes away.
Simulator::~Simulator() { Stop(); }

// Returns false when already running or when a descriptor can't be opened. The listener is ready
// before the thread exists, so clients may connect as soon as this returns.
bool Simulator::Start(quint16 port, const std::string& host, bool pty) {
    if (m->thread.joinable()) return false;
    UniqueFd listener = Listen(host, port);
    UniqueFd wake(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    if (!listener.Valid() || !wake.Valid()) return false;
    // Reads back the port actually bound, which is the only way to learn it when port 0 was asked
    // for.
    sockaddr_in bound{};
    socklen_t len = sizeof bound;
    ::getsockname(listener.Get(), reinterpret_cast<sockaddr*>(&bound), &len);
    // The last step that can be refused: links, port and listener are set only beyond it, so a
    // false return leaves nothing to stop.
    if (pty) {
        Connection c;
        c.socket = false;
        c.id = m->nextId++;
        if (!OpenPty(c.fd, m->ptySlave, m->ptyPath)) return false;
        m->links.push_back(std::move(c));
    }
    m->port = ntohs(bound.sin_port);
    m->host = host;
    m->listener = std::move(listener);
    m->wake = std::move(wake);
    // Started last, because the loop reads the members set above without a lock.
    m->thread = std::thread([this] { m->Run(); });
    return true;
}

// Does nothing when not running. Port, frame log, fault and device memory survive, so a later
// Start() carries on with them.
void Simulator::Stop() {
    if (!m->thread.joinable()) return;
    const quint64 one = 1;
    // Makes the eventfd readable, which ends Run() at its next poll; the join must come before
    // links and late are touched.
    [[maybe_unused]] const ssize_t n = ::write(m->wake.Get(), &one, sizeof one);
    m->thread.join();
    m->links.clear();
    m->late.clear();
    m->listener.Reset();
    m->wake.Reset();
    m->ptySlave.Reset();
    m->ptyPath.clear();
    m->host.clear();
    // Also wakes callers waiting for the count to fall to zero.
    m->SetConnections(0);
}

quint16 Simulator::Port() const { return m->port; }
std::string Simulator::Host() const { return m->host; }
std::string Simulator::PtyPath() const { return m->ptyPath; }

Identity Simulator::GetIdentity() const {
    std::lock_guard lock(m->mutex);
    return m->device.GetIdentity();
}

void Simulator::SetIdentity(const Identity& identity) {
    std::lock_guard lock(m->mutex);
    m->device.SetIdentity(identity);
}

// Restarts the count, so n refers to frames from here on and the next counted frame is number 1.
void Simulator::SetFault(Fault fault, int n) {
    std::lock_guard lock(m->mutex);
    m->fault = fault;
    m->faultN = n;
    m->framesSinceFault = 0;
}

void Simulator::SetUncountedCommand(int command) {
    std::lock_guard lock(m->mutex);
    m->uncountedCommand = command;
}

void Simulator::SetLateDelayMs(int ms) {
    std::lock_guard lock(m->mutex);
    m->lateDelayMs = ms;
}

std::vector<std::vector<quint8>> Simulator::Frames() const {
    std::lock_guard lock(m->mutex);
    return m->frames;
}

// Frames too short to hold a command byte are kept.
std::vector<std::vector<quint8>> Simulator::FramesWithout(quint8 command) const {
    std::lock_guard lock(m->mutex);
    std::vector<std::vector<quint8>> out;
    for (const auto& f : m->frames)
        if (f.size() <= 3 || f[3] != command) out.push_back(f);
    return out;
}

// Frames() locks and copies, so the formatting runs without holding up the server thread.
std::vector<std::string> Simulator::FrameLog() const {
    std::vector<std::string> out;
    for (const auto& f : Frames()) out.push_back(Hex(f));
    return out;
}

void Simulator::ClearLog() {
    std::lock_guard lock(m->mutex);
    m->frames.clear();
}

// Compares with the present size of the log, so count means frames since the last ClearLog().
// Returns false on timeout.
bool Simulator::WaitForFrames(std::size_t count, int timeoutMs) const {
    std::unique_lock lock(m->mutex);
    return m->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                               [&] { return m->frames.size() >= count; });
}

int Simulator::ConnectionCount() const {
    std::lock_guard lock(m->mutex);
    return m->connections;
}

// Needs an exact match at the moment of waking; a count that was passed through briefly can be
// missed.
bool Simulator::WaitForConnectionCount(int count, int timeoutMs) const {
    std::unique_lock lock(m->mutex);
    return m->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                               [&] { return m->connections == count; });
}

std::vector<quint8> Simulator::Memory(std::size_t address, std::size_t length) const {
    std::lock_guard lock(m->mutex);
    return m->device.Read(address, length);
}

void Simulator::SetMemory(std::size_t address, std::span<const quint8> bytes) {
    std::lock_guard lock(m->mutex);
    m->device.Write(address, bytes);
}

void Simulator::SetMeterStatus(std::span<const quint8> status) {
    std::lock_guard lock(m->mutex);
    m->device.SetMeterStatus(status);
}

void Simulator::SetFactoryProgram(std::span<const quint8> block) {
    std::lock_guard lock(m->mutex);
    m->device.SetFactoryProgram(block);
}

// The host is set only between Start() and Stop(), so a stopped simulator sends nothing and
// returns false.
bool Simulator::SendDatagram(std::span<const quint8> bytes, const std::string& host,
                             quint16 port) const {
    return !m->host.empty() && SendDatagramFrom(m->host, bytes, host, port);
}

// Binds to fromHost first, so the receiver sees the packet come from that amplifier's address; the
// source port is left to the kernel. True only if the whole packet was handed over.
bool SendDatagramFrom(const std::string& fromHost, std::span<const quint8> bytes,
                      const std::string& host, quint16 port) {
    sockaddr_in from{}, to{};
    from.sin_family = to.sin_family = AF_INET;
    to.sin_port = htons(port);
    if (::inet_pton(AF_INET, fromHost.c_str(), &from.sin_addr) != 1 ||
        ::inet_pton(AF_INET, host.c_str(), &to.sin_addr) != 1)
        return false;
    UniqueFd fd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    return fd.Valid() &&
           ::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&from), sizeof from) == 0 &&
           ::sendto(fd.Get(), bytes.data(), bytes.size(), 0,
                    reinterpret_cast<const sockaddr*>(&to), sizeof to) == ssize_t(bytes.size());
}

bool Simulator::SendAnnouncement(const std::string& host, quint16 port) const {
    return SendDatagram(AnnouncePacket(GetIdentity()), host, port);
}

// The unique id starts at byte 3 and a 16-character name at byte 9; bytes not set here stay zero.
std::vector<quint8> AnnouncePacket(const Identity& identity) {
    std::vector<quint8> p(kAnnounceSize, 0);
    p[0] = 0x46;
    std::copy(identity.uniqueId.begin(), identity.uniqueId.end(), p.begin() + 3);
    // Shorter names are padded with spaces, longer ones cut at 16.
    for (std::size_t i = 0; i < 16; ++i)
        p[9 + i] = i < identity.name.size() ? quint8(identity.name[i]) : quint8(' ');
    quint8 sum = 0;
    // The last byte is the sum of all bytes before it modulo 256: a total of 300 is stored as 44.
    for (std::size_t i = 0; i + 1 < kAnnounceSize; ++i) sum = quint8(sum + p[i]);
    p[kAnnounceSize - 1] = sum;
    return p;
}

// The first simulator takes a port the kernel picks and the others try the same number on their
// own hosts. If one is refused, all are stopped and a new port is tried, up to 20 times; 0 means
// failure. None may be running beforehand, since Start() would refuse it and the cleanup would
// stop it.
quint16 StartOnCommonPort(std::span<Simulator* const> sims, std::span<const std::string> hosts) {
    constexpr int kAttempts = 20;
    if (sims.empty() || sims.size() != hosts.size()) return 0;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        bool all = sims[0]->Start(0, hosts[0]);
        const quint16 port = sims[0]->Port();
        for (std::size_t i = 1; all && i < sims.size(); ++i) all = sims[i]->Start(port, hosts[i]);
        if (all) return port;
        for (Simulator* s : sims) s->Stop();
    }
    return 0;
}

void Simulator::State::Run() {
    for (;;) {
        // Rebuilt on each pass: entry 0 is the wake-up, entry 1 the listener, and entry i belongs
        // to links[i - 2].
        std::vector<pollfd> fds{{wake.Get(), POLLIN, 0}, {listener.Get(), POLLIN, 0}};
        for (const Connection& c : links) fds.push_back({c.fd.Get(), POLLIN, 0});
        const int n = ::poll(fds.data(), nfds_t(fds.size()), PollTimeout(Clock::now()));
        // An interrupted poll leaves all revents at zero, so the pass merely sends late replies
        // that are due.
        if (n < 0 && errno != EINTR) return;
        if (fds[0].revents) return;
        SendLate(Clock::now());
        if (fds[1].revents & POLLIN) Accept();
        // Walk the polled connections by id: Accept() may have appended new ones.
        std::vector<quint64> gone;
        for (std::size_t i = 2; i < fds.size(); ++i) {
            if (!fds[i].revents) continue;
            // Taken only after Accept(), whose push_back may move the whole vector.
            Connection& c = links[i - 2];
            // Removal waits until the loop is over, because erasing here would shift the indices
            // that tie fds to links.
            if (!ReadInput(c)) gone.push_back(c.id);
        }
        if (!gone.empty()) {
            std::erase_if(links, [&](const Connection& c) {
                return std::find(gone.begin(), gone.end(), c.id) != gone.end();
            });
            SetConnections(int(std::count_if(links.begin(), links.end(),
                                             [](const Connection& c) { return c.socket; })));
        }
    }
}

void Simulator::State::Accept() {
    UniqueFd fd(::accept4(listener.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    // The client may have gone since poll() reported it; the loop just carries on.
    if (!fd.Valid()) return;
    Connection c;
    c.fd = std::move(fd);
    c.id = nextId++;
    links.push_back(std::move(c));
    SetConnections(int(
        std::count_if(links.begin(), links.end(), [](const Connection& l) { return l.socket; })));
}

bool Simulator::State::ReadInput(Connection& c) {
    quint8 buf[4096];
    const ssize_t n = ::read(c.fd.Get(), buf, sizeof buf);
    // On a socket a zero read is the end of the stream; the pseudo-terminal stays listed whatever
    // read() returns.
    if (n == 0 && c.socket) return false;
    if (n < 0) return !c.socket || errno == EAGAIN || errno == EINTR;
    // Over 1 MiB of unfinished input is thrown away, and the search for a frame starts afresh with
    // the new bytes.
    if (c.input.size() + std::size_t(n) > kMaxPending) c.input.clear();
    c.input.insert(c.input.end(), buf, buf + n);
    // Frames start with F0; anything before it is noise and skipped.
    for (;;) {
        const auto start = std::find(c.input.begin(), c.input.end(), quint8(0xF0));
        c.input.erase(c.input.begin(), start);
        // A zero length or too few bytes means waiting for the next read. One read may complete
        // several frames, hence the loop.
        const std::size_t length = FrameLength(c.input);
        if (length == 0 || c.input.size() < length) return true;
        // Copied out, since the erase below would invalidate a view into the buffer.
        const std::vector<quint8> frame(c.input.begin(), c.input.begin() + std::ptrdiff_t(length));
        c.input.erase(c.input.begin(), c.input.begin() + std::ptrdiff_t(length));
        if (!HandleFrame(c, frame)) return false;
    }
}

bool Simulator::State::HandleFrame(Connection& c, std::span<const quint8> frame) {
    std::vector<quint8> reply;
    bool drop = false;
    bool delay = false;
    {
        std::lock_guard lock(mutex);
        // Drops the oldest half at once, so the costly shift happens once per 50000 frames rather
        // than on each one.
        if (frames.size() >= kMaxLoggedFrames)
            frames.erase(frames.begin(), frames.begin() + kMaxLoggedFrames / 2);
        frames.emplace_back(frame.begin(), frame.end());
        changed.notify_all();
        const bool uncounted = frame.size() > 3 && frame[3] == uncountedCommand;
        const bool nthFault = fault == Fault::DropAtNthFrame || fault == Fault::FailNthFrame ||
                              fault == Fault::AnswerFromNthFrame ||
                              fault == Fault::LoseReplyAtNthFrame ||
                              fault == Fault::DropAfterNthFrame;
        // An uncounted command escapes only the faults tied to a frame number; Silent, Late and
        // the rest still affect it.
        const Fault now = uncounted && nthFault ? Fault::None : fault;
        // With FailNthFrame at 2, a counted frame, an uncounted one and another counted one get 1,
        // 1 and 2, so the third is the one left unanswered.
        const int nth = uncounted ? framesSinceFault : ++framesSinceFault;
        const bool dropNow =
            now == Fault::DropConnection || (now == Fault::DropAtNthFrame && nth == faultN);
        // Applied like any frame, but its answer never leaves.
        const bool replyLost =
            (now == Fault::LoseReplyAtNthFrame || now == Fault::DropAfterNthFrame) && nth == faultN;
        // When this is false the device never sees the frame and its memory stays as it was,
        // unlike a lost reply, where the command has taken effect.
        const bool answer = now != Fault::Silent && !dropNow &&
                            !(now == Fault::FailNthFrame && nth == faultN) &&
                            !(now == Fault::FailCommand && frame.size() > 3 && frame[3] == faultN) &&
                            !(now == Fault::AnswerFromNthFrame && nth < faultN);
        // Only sockets can be closed; on the pseudo-terminal the same fault shows as a missing
        // answer.
        drop = (dropNow || (replyLost && now == Fault::DropAfterNthFrame)) && c.socket;
        if (answer) reply = device.Answer(frame);
        if (replyLost) reply.clear();
        if (!reply.empty() && fault == Fault::Short) reply.pop_back();
        // Inverting all bits guarantees a value that differs from the right one.
        if (reply.size() > 4 && fault == Fault::WrongByte4) reply[4] = quint8(~reply[4]);
        if (fault == Fault::Late && !reply.empty()) {
            // Queued under the connection's id; SendLate() delivers it from the same thread, so
            // late needs no lock of its own.
            late.push_back({c.id, Clock::now() + std::chrono::milliseconds(lateDelayMs), reply});
            delay = true;
        }
    }
    // From here on the mutex is free, so a slow client can't block callers for the length of the
    // write timeout.
    if (drop) return false;
    if (!reply.empty() && !delay)
        Platform::WriteAll(c.fd.Get(), reply, c.socket, kReplyWriteTimeoutMs);
    return true;
}

// Moves the due replies out of the queue first, then writes each to the connection that still
// bears its id.
void Simulator::State::SendLate(Clock::time_point now) {
    std::vector<LateReply> due;
    std::erase_if(late, [&](LateReply& r) {
        if (r.due > now) return false;
        due.push_back(std::move(r));
        return true;
    });
    for (const LateReply& r : due) {
        for (const Connection& c : links)
            if (c.id == r.connection)
                Platform::WriteAll(c.fd.Get(), r.bytes, c.socket, kReplyWriteTimeoutMs);
    }
}

// Time until the earliest late reply, or -1 to wait without limit when none is queued.
int Simulator::State::PollTimeout(Clock::time_point now) const {
    int timeout = -1;
    for (const LateReply& r : late) {
        // The cast cuts off fractions, so 2.4 ms left becomes 2; adding 1 keeps poll() from waking
        // just too early and spinning.
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(r.due - now).count() + 1;
        const int t = ms > 0 ? int(ms) : 0;
        if (timeout < 0 || t < timeout) timeout = t;
    }
    return timeout;
}

// Two upper-case digits per byte with single spaces between: F0 and 0A give "F0 0A", and no bytes
// give an empty string.
std::string Hex(std::span<const quint8> bytes) {
    std::string out;
    char two[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(two, sizeof two, "%02X", bytes[i]);
        if (i) out += ' ';
        out += two;
    }
    return out;
}

}  // namespace AmpSim
