/*
 * Talks to a running simulator over loopback TCP and checks both ends of an exchange: the bytes
 * that come back, and the memory and frame log the simulator kept. The fixture tests start with a
 * new simulator and one open connection, build commands with Frame and read replies of a known
 * length with Exchange. They then look into the simulator's memory directly, past the protocol.
 * Waiting for the reply comes first because the simulator works on its own thread: once the answer
 * is in, the frame has been applied. The last tests check the announcement packet and two
 * simulators sharing one port number.
 */
#include "tools/ampsim/simulator.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <vector>

#include "platform/linkio.h"
#include "platform/tcplink.h"

namespace {

using Bytes = std::vector<quint8>;

// Builds the fixed 13-byte command: F0 46, bus id 01, the command byte, eight parameter bytes at
// 4..11 and the end byte F7. Parameters not given are zero. Block writes carry their data in the
// frame and vary in length, so the tests put those together by hand.
Bytes Frame(quint8 cmd, std::array<quint8, 8> p = {}) {
    Bytes f(13, 0);
    f[0] = 0xF0;
    f[1] = 0x46;
    f[2] = 0x01;
    f[3] = cmd;
    std::copy(p.begin(), p.end(), f.begin() + 4);
    f[12] = 0xF7;
    return f;
}

// The test framework makes a new fixture object for each test, so memory, faults and the frame log
// do not carry over from one test to the next.
class SimulatorTest : public testing::Test {
protected:
    void SetUp() override {
        // Start without arguments takes an ephemeral port, so Port() can be read only afterwards.
        // A failed assertion here keeps the test body from running.
        ASSERT_TRUE(sim.Start());
        ASSERT_EQ(link.Init(1), 0);
        ASSERT_EQ(link.Connect(0, "127.0.0.1", sim.Port(), 2000), 0);
    }
    // Sends the frame and reads exactly n reply bytes.
    Bytes Exchange(const Bytes& frame, std::size_t n, int timeoutMs = 2000) {
        // Uses EXPECT because ASSERT cannot stand in a function that returns a value. After a
        // failure the test goes on with whatever reply holds, which starts as n zero bytes.
        EXPECT_EQ(link.Send(0, frame), 0);
        Bytes reply(n);
        EXPECT_EQ(link.Receive(0, reply, timeoutMs), 0);
        return reply;
    }
    AmpSim::Simulator sim;
    Platform::TcpLink link;
};

TEST_F(SimulatorTest, BlockWriteThenReadAndProgramMemories) {
    Bytes payload(192);
    // The values 1..192 all differ, so a shifted block would show, and they stay below 0xF0, so
    // none of them looks like a frame's start or end byte.
    std::iota(payload.begin(), payload.end(), quint8(1));
    // Write 192 bytes at the live program (0x0000C0), split over two sends after some noise.
    Bytes write{0x00, 0x55, 0xF0, 0x46, 0x01, 0x15, 0x00, 0x00, 0xC0, 0x00, 0xC0};
    write.insert(write.end(), payload.begin(), payload.end());
    write.push_back(0xF7);
    // The cut falls after nine payload bytes, so the simulator has to keep an unfinished frame
    // until the rest arrives.
    ASSERT_EQ(link.Send(0, std::span(write).first(20)), 0);
    ASSERT_EQ(link.Send(0, std::span(write).subspan(20)), 0);
    Bytes ack(5);
    ASSERT_EQ(link.Receive(0, ack, 2000), 0);
    EXPECT_EQ(AmpSim::Hex(ack), "F0 46 01 15 F7");
    EXPECT_EQ(sim.Memory(192, 192), payload);
    ASSERT_EQ(sim.Frames().size(), 1u);
    // 9 bytes of header, 192 of payload and the end byte make 202. The two noise bytes in front
    // are not part of the logged frame.
    EXPECT_EQ(sim.Frames()[0].size(), 202u);

    // A block read names a three-byte address and a two-byte length, high byte first: 0x0000C0 and
    // 0x00C0, both 192. The reply is 4 + 192 + 1 = 197 bytes.
    const Bytes read = Exchange(Frame(0x14, {0x00, 0x00, 0xC0, 0x00, 0xC0}), 197);
    EXPECT_EQ(AmpSim::Hex(std::span(read).first(4)), "F0 46 01 14");
    EXPECT_EQ(Bytes(read.begin() + 4, read.end() - 1), payload);
    EXPECT_EQ(read.back(), 0xF7);

    // Store as program 49, clear the live program, recall it back.
    const std::size_t stored = 16384 * 50 + 192;
    // Each makes the memory the current program (settings byte 38, bit 7 kept).
    sim.SetMemory(38, Bytes{0x83});
    // 0x1F stores the live program in the memory given by its index, and 0x1D below recalls it.
    Exchange(Frame(0x1F, {49}), 5);
    EXPECT_EQ(sim.Memory(stored, 192), payload);
    EXPECT_EQ(sim.Memory(38, 1)[0], 0x80 | 49);
    // Without clearing the live program, the check after the recall would pass even if nothing had
    // been copied.
    sim.SetMemory(192, Bytes(192, 0));
    // Bit 7 is clear this time, so the recall must leave plain 49, where the store above had to
    // keep 0x80.
    sim.SetMemory(38, Bytes{2});
    Exchange(Frame(0x1D, {49}), 5);
    EXPECT_EQ(sim.Memory(192, 192), payload);
    EXPECT_EQ(sim.Memory(38, 1)[0], 49);
    // 0x20 loads the factory program. Its first 192 bytes are zero here, so the recalled payload
    // disappears again.
    Exchange(Frame(0x20), 5);
    EXPECT_EQ(sim.Memory(192, 192), Bytes(192, 0));
}

TEST_F(SimulatorTest, RepliesCarryIdentityMetersAndTheReplyLengths) {
    AmpSim::Identity id;
    id.busId = 7;
    // Model code 3 in the high four bits, flag bit 3 clear, variant 5 in the low three.
    id.modelByte = 0x35;
    id.name = "STAGE LEFT";
    sim.SetIdentity(id);
    Bytes meter(50);
    std::iota(meter.begin(), meter.end(), quint8(100));
    sim.SetMeterStatus(meter);

    // The reply carries the simulator's own bus id 07, although the request named 01. Its 30 bytes
    // are 4 of header, 46 00, the 6 of the unique id, the model byte, the 16 of the padded name
    // and F7.
    EXPECT_EQ(AmpSim::Hex(Exchange(Frame(0x00), 30)),
              "F0 46 07 00 46 00 00 1A 2B 3C 4D 5E 35 53 54 41 47 45 20 4C 45 46 54 20 20 20 20 "
              "20 20 F7");
    EXPECT_EQ(AmpSim::Hex(Exchange(Frame(0xEF), 13)), "F0 46 07 EF 35 00 00 00 00 00 00 00 F7");
    const Bytes m = Exchange(Frame(0x1B), 55);
    EXPECT_EQ(Bytes(m.begin() + 4, m.end() - 1), meter);
    // For these two replies the length is what counts: F7 as the last of exactly 13 or 17 bytes
    // shows where the reply ends.
    EXPECT_EQ(Exchange(Frame(0x0F), 13).back(), 0xF7);
    EXPECT_EQ(Exchange(Frame(0x16), 17).back(), 0xF7);
    EXPECT_EQ(AmpSim::Hex(Exchange(Frame(0x03, {0, 2, 1}), 5)), "F0 46 07 03 F7");
    EXPECT_EQ(sim.Memory(91, 2), (Bytes{0, 0}));  // firmware version pair rackpilot supports
}

TEST_F(SimulatorTest, FaultsShapeTheReply) {
    sim.SetFault(AmpSim::Fault::WrongByte4);
    // Byte 4 of this reply is normally 0x46, and inverted it is 0xB9.
    EXPECT_EQ(Exchange(Frame(0x00), 30)[4], 0xB9);

    // SetFault replaces the fault before it and starts counting anew, so the next frame is number
    // 1 and is answered, number 2 is not, and number 3 is answered again.
    sim.SetFault(AmpSim::Fault::FailNthFrame, 2);
    Exchange(Frame(0x23), 5);
    ASSERT_EQ(link.Send(0, Frame(0x23)), 0);
    Bytes none(5);
    EXPECT_EQ(link.Receive(0, none, 100), Platform::kLinkTimeout);
    Exchange(Frame(0x23), 5);

    sim.SetFault(AmpSim::Fault::Short);
    ASSERT_EQ(link.Send(0, Frame(0x23)), 0);
    // Four of the five bytes come, and Receive waits for all it was asked for, so a short reply
    // ends in a timeout.
    EXPECT_EQ(link.Receive(0, none, 100), Platform::kLinkTimeout);

    sim.SetFault(AmpSim::Fault::DropConnection);
    ASSERT_EQ(link.Send(0, Frame(0x23)), 0);
    EXPECT_EQ(link.Receive(0, none, 5000), Platform::kLinkClosed);
    // The simulator counts its connections on its own thread and may lag behind the link, so the
    // test waits instead of reading the count once.
    EXPECT_TRUE(sim.WaitForConnectionCount(0, 2000));

    // Answered up to the n-th frame, which closes the connection unanswered.
    link.Close(0);
    ASSERT_EQ(link.Connect(0, "127.0.0.1", sim.Port(), 2000), 0);
    // The fault counts from here, so the exchange below is frame 1 and the send after it is the
    // frame that closes the connection.
    sim.SetFault(AmpSim::Fault::DropAtNthFrame, 2);
    Exchange(Frame(0x23), 5);
    ASSERT_EQ(link.Send(0, Frame(0x23)), 0);
    EXPECT_EQ(link.Receive(0, none, 5000), Platform::kLinkClosed);
}

// The n-th frame is applied although its answer never comes: the write is in memory, the
// connection stays open or is closed, and later frames are answered again.
TEST_F(SimulatorTest, ALostReplyStillAppliesTheFrame) {
    struct Case {
        AmpSim::Fault fault;
        qint32 receive;  // what waiting for the answer gives
        bool reconnect;
    };
    const Case cases[] = {{AmpSim::Fault::LoseReplyAtNthFrame, Platform::kLinkTimeout, false},
                          {AmpSim::Fault::DropAfterNthFrame, Platform::kLinkClosed, true}};
    quint8 value = 0x10;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.fault));
        // Each case writes a value of its own, 0x11 and then 0x12, so the second cannot pass on
        // what the first left in memory.
        ++value;
        sim.SetFault(c.fault, 2);
        Exchange(Frame(0x23), 5);
        // Writes one byte at address 0x000100 = 256, inside the live program. It is the second
        // frame after SetFault and so the one the fault hits.
        const Bytes write{0xF0, 0x46, 0x01, 0x15, 0x00, 0x01, 0x00, 0x00, 0x01, value, 0xF7};
        ASSERT_EQ(link.Send(0, write), 0);
        Bytes none(5);
        EXPECT_EQ(link.Receive(0, none, 300), c.receive);
        EXPECT_EQ(sim.Memory(256, 1), Bytes{value});
        // The simulator closed this connection, so the slot is closed and connected again before
        // the next exchange.
        if (c.reconnect) {
            link.Close(0);
            ASSERT_EQ(link.Connect(0, "127.0.0.1", sim.Port(), 2000), 0);
        }
        EXPECT_EQ(Exchange(Frame(0x23), 5).back(), 0xF7);
    }
}

// Routing, input-source, noise-generator, mute and PEQ band commands land where a block read finds
// them: the mixing cell (output b, source a) at program byte 324 + 2b + a in the device's order,
// band b of channel ch at table + ch x bands + b.
TEST_F(SimulatorTest, SourceRoutingAndNoiseCommandsAreStored) {
    // Bits 2 and 3 set: inputs 2 and 3 start on their second source.
    sim.SetMemory(192 + 1049, Bytes{0x0C});
    struct Case {
        const char* what;
        std::array<quint8, 8> p;
        quint8 cmd;
        std::size_t address;
        Bytes stored;
    };
    // The rows build on each other, because nothing is cleared between them. The input-source byte
    // goes from 0x0C to 0x0D when bit 0 is set, then to 0x05 when bit 3 is cleared, and stays
    // there for input 9. A row with command 0x00 sends nothing and looks at what the rows before
    // it left, such as another byte of the same band.
    const Case cases[] = {
        {"output sources", {0, 0, 0, 7, 6, 5, 4}, 0x07, 192 + 17, {7, 6, 5, 4}},
        {"cell output 3, source 1", {1, 1, 3, 0x9E}, 0x07, 192 + 324 + 7, {0x9E}},
        {"cell output 0, source 0 untouched", {}, 0x00, 192 + 324, {0}},
        {"input 0 to its second source", {0, 0, 1}, 0x02, 192 + 1049, {0x0D}},
        {"input 3 back to its first", {0, 3, 0}, 0x02, 192 + 1049, {0x05}},
        {"input outside 0..3 ignored", {0, 9, 1}, 0x02, 192 + 1049, {0x05}},
        {"noise on, pink, -12 dB", {1, 1, 12}, 0x0E, 57, {1, 1, 12}},
        {"output 3 muted", {1, 2, 1}, 0x03, 192 + 356, {0x04}},
        {"input 1 muted", {0, 1, 1}, 0x03, 192 + 45, {0x02}},
        {"master mute", {2, 0, 1}, 0x03, 60, {1}},
        // Band 5 of input 2: its type byte at 84 + 2 x 12 + 5, its gain 192 bytes on.
        {"input band", {0, 2, 5, 3, 0x03, 0xE8, 20, 40}, 0x09, 192 + 84 + 29, {3}},
        {"input band gain", {}, 0x00, 192 + 276 + 29, {40}},
        {"output band", {1, 3, 21, 1, 0x4E, 0x20, 30, 50}, 0x09, 192 + 879 + 87, {50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.cmd != 0x00) {
            EXPECT_EQ(Exchange(Frame(c.cmd, c.p), 5).back(), 0xF7);
        }
        EXPECT_EQ(sim.Memory(c.address, c.stored.size()), c.stored);
    }
}

// Each processing and settings command keeps its value where a block read of the program or
// settings finds it (device order: a per-channel table of n elements holds channel ch at
// base + n x ch); a parameter out of range changes nothing.
TEST_F(SimulatorTest, ProcessingCommandsAreKeptInTheProgramAndSettings) {
    constexpr std::size_t P = 192;  // the live program
    struct Case {
        const char* what;
        quint8 cmd;
        std::array<quint8, 8> p;
        std::size_t address;
        Bytes stored;
    };
    // Two-byte values lie in two tables of four bytes, one per channel, so {0x02, 0, 0, 0, 0x26}
    // is the high and the low byte of one channel with its neighbours still zero. Some commands
    // send their parameters in another order than memory holds them: the compressor's 2, 3, 4
    // after the channel are stored as 3, 1, 2-style shuffled tables, as the expected bytes show.
    const Case cases[] = {
        {"input 2 muted", 0x03, {0, 2, 1}, P + 45, {0x04}},
        {"output 4 muted", 0x03, {1, 3, 1}, P + 356, {0x08}},
        {"output 4 unmuted", 0x03, {1, 3, 0}, P + 356, {0x00}},
        {"master mute", 0x03, {2, 0, 1}, 60, {1}},
        {"input 1 gain", 0x04, {0, 1, 0x02, 0x26}, P + 47, {0x02, 0, 0, 0, 0x26}},
        {"output 3 gain", 0x04, {1, 2, 0x01, 0xA4}, P + 359, {0x01, 0, 0, 0, 0xA4}},
        {"output 2 makeup", 0x04, {3, 1, 0x04, 0xB0}, P + 1016, {0x04, 0, 0, 0, 0xB0}},
        {"group gain of input 4", 0x04, {4, 3, 0, 99}, 69, {99}},
        {"output 1 inverted", 0x05, {1, 0, 1}, P + 377, {0x01}},
        {"input 3 inverted", 0x05, {0, 2, 1}, P + 54, {0x04}},
        {"output 2 delay", 0x06, {1, 1, 0, 7, 13}, P + 366, {0, 0, 0, 0, 7, 0, 0, 0, 13}},
        {"output 3 alignment", 0x06, {4, 2, 3, 9}, P + 1034, {3, 0, 0, 0, 9}},
        {"input 4 PEQ bypassed", 0x08, {0, 3, 1}, P + 83, {0x08}},
        {"output 1 PEQ bypassed", 0x08, {1, 0, 1}, P + 525, {0x01}},
        {"output 2 target PEQ bypassed", 0x08, {2, 1, 1}, P + 526, {0x02}},
        // band 5 of input 2: element 12 x 1 + 5 of each of the five tables
        {"input band: type", 0x09, {0, 1, 5, 3, 0x03, 0xE8, 40, 0x92}, P + 84 + 17, {3}},
        {"input band: frequency", 0x00, {}, P + 132 + 17, {0x03}},
        {"input band: gain", 0x00, {}, P + 276 + 17, {0x92}},
        // band 21 of output 4: element 22 x 3 + 21 = 87
        {"output band: type", 0x09, {1, 3, 21, 8, 0x4E, 0x20, 56, 30}, P + 527 + 87, {8}},
        {"output band: Q", 0x00, {}, P + 791 + 87, {56}},
        {"output band: gain", 0x00, {}, P + 879 + 87, {30}},
        {"output band 22 ignored", 0x09, {1, 0, 22, 1, 1, 1, 1, 1}, P + 527 + 22, {0}},
        {"compressor of output 2", 0x0A, {1, 1, 2, 3, 4, 5, 6, 7}, P + 968, {3, 0, 0, 0, 1, 0, 0,
                                                                             0, 2, 0, 0, 0, 4, 0,
                                                                             0, 0, 5, 0, 0, 0, 6,
                                                                             0, 0, 0, 7}},
        {"limiter of output 3", 0x0B, {2, 8, 9, 10}, P + 997, {10, 0, 0, 0, 8, 0, 0, 0, 9}},
        {"hard limiter of output 4", 0x13, {3, 11, 12}, P + 1010, {11, 0, 0, 0, 12}},
        {"gate of input 1", 0x0D, {0, 21, 22, 23}, P + 55, {23, 0, 0, 0, 21, 0, 0, 0, 22}},
        {"loudness of input 2",
         0x22,
         {1, 31, 32, 33, 34},
         P + 68,
         {31, 0, 0, 0, 32, 0, 0, 0, 34, 0, 0, 0, 33}},
        {"high pass of output 1", 0x0C, {0, 0, 0, 80, 7}, P + 382, {7, 0, 0, 0, 0, 0, 0, 0, 80}},
        {"low pass of output 2",
         0x0C,
         {1, 1, 0x2E, 0xE0, 12},
         P + 395,
         {12, 0, 0, 0, 0x2E, 0, 0, 0, 0xE0}},
        {"crossover mode of output 3", 0x26, {2, 2}, P + 380, {2}},
        {"FIR of output 1 bypassed", 0x21, {0, 1}, P + 415, {0x01}},
        {"output 4 in the 15 + 7 band mode", 0x1A, {3, 1}, P + 524, {0x08}},
        {"load of outputs 3 and 4", 0x12, {2, 0x33}, P + 1024, {0x33}},
        {"standby", 0x01, {1}, 61, {1}},
        {"amplifier gain", 0x27, {2}, P + 1026, {2}},
        {"power save, last two", 0x24, {5, 6}, 64, {5, 6}},
        {"power save, first two", 0x25, {3, 4}, 62, {3, 4, 5, 6}},
        {"address and LAN mode", 0x17, {10, 0, 0, 7, 1}, 25, {1, 10, 0, 0, 7}},
        {"mask", 0x18, {255, 255, 0, 0}, 30, {255, 255, 0, 0}},
        {"gateway", 0x19, {10, 0, 0, 1}, 34, {10, 0, 0, 1}},
        {"locate changes nothing", 0x23, {1, 2, 3}, P, Bytes(1152, 0)},
    };
    sim.SetMemory(P, Bytes(1152, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A row with command 0x00 and no parameters only looks at memory and sends nothing.
        if (c.cmd != 0x00 || c.p[0] != 0) {
            EXPECT_EQ(Exchange(Frame(c.cmd, c.p), 5).back(), 0xF7);
        }
        EXPECT_EQ(sim.Memory(c.address, c.stored.size()), c.stored);
        // After a band command the program is kept, so that the rows after it can check the other
        // bytes of that band.
        if (c.cmd == 0x09 || c.cmd == 0x00) continue;
        sim.SetMemory(P, Bytes(1152, 0));  // each case starts from a cleared program
    }
}

TEST_F(SimulatorTest, PasswordsAreSixTypeableDigitsAndAFactoryRecallLoadsFlatFirs) {
    EXPECT_EQ(sim.Memory(39, 6), Bytes(6, '0'));  // administrator
    EXPECT_EQ(sim.Memory(48, 6), Bytes(6, '0'));  // user
    // Fills the taps of the second output with a pattern, so the check below shows that the recall
    // overwrites them.
    sim.SetMemory(2048 + 1536, Bytes(1536, 0x11));
    Exchange(Frame(0x20), 5);
    Bytes flat(1536, 0);
    flat[0] = 0x20;  // 1.0 as the first tap of every output
    // A tap is three bytes, so the 1536 bytes of an output hold 512 taps. 0x20 in the first byte
    // makes 0x200000, which is 1.0.
    for (std::size_t o = 0; o < 4; ++o) EXPECT_EQ(sim.Memory(2048 + 1536 * o, 1536), flat) << o;
}

TEST_F(SimulatorTest, UncountedFramesAreAnsweredAndDoNotMoveTheNthFrameFault) {
    // The meter reads sent between the others are answered and leave the count alone, so the
    // second 0x23 frame is the one that fails, though it is the fourth frame sent.
    sim.SetUncountedCommand(0x1B);  // meter reads
    sim.SetFault(AmpSim::Fault::FailNthFrame, 2);
    Exchange(Frame(0x1B), 55);
    Exchange(Frame(0x23), 5);
    Exchange(Frame(0x1B), 55);
    Bytes none(5);
    ASSERT_EQ(link.Send(0, Frame(0x23)), 0);  // the second counted frame
    EXPECT_EQ(link.Receive(0, none, 100), Platform::kLinkTimeout);
    // The log also holds the frame that got no answer.
    EXPECT_EQ(sim.FramesWithout(0x1B), (std::vector<Bytes>{Frame(0x23), Frame(0x23)}));

    // The uncounted command stays in force over a new SetFault, so the meter read passes and the
    // 0x23 frame after it is number 1.
    sim.SetFault(AmpSim::Fault::DropAtNthFrame, 1);
    Exchange(Frame(0x1B), 55);
    ASSERT_EQ(link.Send(0, Frame(0x23)), 0);
    EXPECT_EQ(link.Receive(0, none, 5000), Platform::kLinkClosed);
}

}  // namespace

namespace {

TEST(SimulatorAnnounceTest, PacketIsByteExact) {
    AmpSim::Identity id;
    id.uniqueId = {0x01, 0x0A, 0xFF, 0x00, 0x10, 0x20};
    id.name = "STAGE";
    const auto p = AmpSim::AnnouncePacket(id);
    ASSERT_EQ(p.size(), AmpSim::kAnnounceSize);
    EXPECT_EQ(AmpSim::Hex(p),
              "46 00 00 01 0A FF 00 10 20 53 54 41 47 45 20 20 20 20 20 20 20 20 "
              "20 20 20 " +
                  AmpSim::Hex(std::span(p).last(1)));
    // The text comparison above takes the last byte from the packet itself, so it is checked here.
    // The cast wraps the sum modulo 256: the 25 bytes add up to 1108, and 1108 - 4 x 256 = 84 =
    // 0x54.
    quint8 sum = 0;
    for (std::size_t i = 0; i < 25; ++i) sum = quint8(sum + p[i]);
    EXPECT_EQ(p[25], sum);
}

TEST(SimulatorAnnounceTest, SimulatorsShareAPortOnTheirOwnAddresses) {
    AmpSim::Identity second;
    second.uniqueId[5] = 0x99;
    second.modelByte = 0x21;
    AmpSim::Simulator a, b(second);
    AmpSim::Simulator* sims[] = {&a, &b};
    const std::string hosts[] = {"127.0.0.2", "127.0.0.4"};
    const quint16 port = AmpSim::StartOnCommonPort(sims, hosts);
    // A port of 0 would mean that both simulators are stopped, so there would be nothing to
    // connect to.
    ASSERT_NE(port, 0);
    EXPECT_EQ(b.Port(), port);
    EXPECT_EQ(b.Host(), "127.0.0.4");
    Platform::TcpLink link;
    ASSERT_EQ(link.Init(2), 0);
    ASSERT_EQ(link.Connect(0, "127.0.0.2", port, 2000), 0);
    ASSERT_EQ(link.Connect(1, "127.0.0.4", port, 2000), 0);
    const Bytes query{0xF0, 0x46, 0x00, 0xEF, 0, 0, 0, 0, 0, 0, 0, 0, 0xF7};
    for (int slot : {0, 1}) {
        ASSERT_EQ(link.Send(slot, query), 0);
        Bytes reply(13);
        ASSERT_EQ(link.Receive(slot, reply, 2000), 0);
        // Byte 4 of this reply is the model byte, 0x00 for the default identity and 0x21 for the
        // second, so it tells which simulator answered on a slot.
        EXPECT_EQ(reply[4], slot == 0 ? 0x00 : 0x21);
    }
    // One frame in each log shows that neither simulator saw the query meant for the other.
    EXPECT_EQ(a.Frames().size(), 1u);
    EXPECT_EQ(b.Frames().size(), 1u);
}

}  // namespace
