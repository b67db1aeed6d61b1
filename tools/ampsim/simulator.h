// tools/ampsim/simulator.h — a simulated amplifier for tests and demos.
// Speaks the device protocol on a loopback TCP port and, on request, on a pseudo-terminal.
// Runs on its own thread, so a test may block in the device exchange while it answers.
// Every public member is thread-safe.
#pragma once
#include <QtGlobal>
#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace AmpSim {

// Device memory: settings at 0, live program at 192, live FIR taps at 2048 + 1536 * o,
// program memory p (0..49) at 16384 * (p + 1) with the same inner layout.
inline constexpr std::size_t kAreaSize = 16384;
inline constexpr std::size_t kMemorySize = 51 * kAreaSize;
inline constexpr std::size_t kProgramOffset = 192;
inline constexpr std::size_t kProgramSize = 1152;
inline constexpr std::size_t kTapsOffset = 2048;
inline constexpr std::size_t kTapsSize = 4 * 1536;
inline constexpr std::size_t kMeterStatusSize = 50;

enum class Fault {
    None,
    Silent,              // frames are logged, nothing is answered or applied
    Short,               // the reply lacks its last byte
    Late,                // the reply comes after the late delay
    WrongByte4,          // reply byte 4 is inverted
    DropConnection,      // the TCP connection is closed on the next frame (pty: silent)
    FailNthFrame,        // the n-th frame after SetFault gets no answer, the others do
    AnswerFromNthFrame,  // frames before the n-th after SetFault get no answer
    DropAtNthFrame,      // the n-th frame after SetFault closes the TCP connection (pty: no answer)
    FailCommand,         // frames whose command byte is n get no answer, the others do
    LoseReplyAtNthFrame,  // the n-th frame after SetFault is applied but gets no answer
    DropAfterNthFrame,    // the n-th frame after SetFault is applied, then the TCP connection is
                          // closed without an answer (pty: no answer)
};

struct Identity {
    quint8 busId = 1;
    std::array<quint8, 6> uniqueId{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    quint8 modelByte = 0x00;             // model code << 4 | flag (bit 3) | variant (bits 0..2)
    std::string name = "SIM AMPLIFIER";  // up to 16 single-byte characters, space padded
    quint8 firmwareHigh = 0;             // settings byte 91; 0.0 is what rackpilot supports
    quint8 firmwareLow = 0;              // settings byte 92
};

class Simulator {
public:
    explicit Simulator(Identity identity = {});
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Listens on host:port (0 = an ephemeral port) and, when pty is true, opens a
    // pseudo-terminal. false when either cannot be set up or it already runs.
    bool Start(quint16 port = 0, const std::string& host = "127.0.0.1", bool pty = false);
    void Stop();
    quint16 Port() const;
    std::string Host() const;     // the address given to Start; empty while stopped
    std::string PtyPath() const;  // slave path ("/dev/pts/N"); empty without a pty

    Identity GetIdentity() const;
    void SetIdentity(const Identity& identity);  // also writes the firmware bytes to memory

    // n counts frames from this call on, 1 = the next frame.
    void SetFault(Fault fault, int n = 0);
    // Frames with this command byte (-1: none) are answered as without a fault and are left out
    // of the n of the n-th frame faults: a periodic poll does not move where the fault lands.
    void SetUncountedCommand(int command);
    void SetLateDelayMs(int ms);

    // Every frame received, in order, as sent.
    std::vector<std::vector<quint8>> Frames() const;
    // The same without the frames whose command byte is command (a periodic poll's).
    std::vector<std::vector<quint8>> FramesWithout(quint8 command) const;
    std::vector<std::string> FrameLog() const;  // the same as hex texts ("F0 46 ...")
    void ClearLog();
    // Waits until at least count frames are logged; false after timeoutMs.
    bool WaitForFrames(std::size_t count, int timeoutMs) const;
    int ConnectionCount() const;
    bool WaitForConnectionCount(int count, int timeoutMs) const;

    // Reads or writes memory; parts outside the memory read as 0 and are not written.
    std::vector<quint8> Memory(std::size_t address, std::size_t length) const;
    void SetMemory(std::size_t address, std::span<const quint8> bytes);
    void SetMeterStatus(std::span<const quint8> status);    // first 50 bytes used
    void SetFactoryProgram(std::span<const quint8> block);  // first 1152 bytes used

    // Sends one UDP datagram from the simulator's own address (so the receiver sees Host()
    // as the sender) to host:port. False when the simulator is stopped or sending fails.
    bool SendDatagram(std::span<const quint8> bytes, const std::string& host, quint16 port) const;
    // SendDatagram of AnnouncePacket(GetIdentity()).
    bool SendAnnouncement(const std::string& host, quint16 port) const;

private:
    struct State;
    std::unique_ptr<State> m;
};

inline constexpr std::size_t kAnnounceSize = 26;
// The device's announcement: 0x46, two zero bytes, the unique id, the name padded with blanks
// (0x20) to 16 bytes, then the sum of bytes 0..24 modulo 256.
std::vector<quint8> AnnouncePacket(const Identity& identity);

// Sends one UDP datagram from fromHost (an address of this machine, such as 127.0.0.x, where no
// simulator needs to run) to host:port. False when sending fails.
bool SendDatagramFrom(const std::string& fromHost, std::span<const quint8> bytes,
                      const std::string& host, quint16 port);

// Starts sims[i] on hosts[i], all on one common port, so that one device port reaches each
// simulator at its own address (127.0.0.x). Returns that port; 0, with every simulator
// stopped, when no common port was found after a few attempts.
quint16 StartOnCommonPort(std::span<Simulator* const> sims, std::span<const std::string> hosts);

// "F0 46 00" for {0xF0, 0x46, 0x00}.
std::string Hex(std::span<const quint8> bytes);

}  // namespace AmpSim
