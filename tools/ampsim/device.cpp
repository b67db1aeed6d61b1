#include "tools/ampsim/device.h"

#include <algorithm>

#include "tools/ampsim/devicemap.h"
#include "tools/ampsim/factorystate.h"
#include "tools/ampsim/processingcommands.h"

namespace AmpSim {
namespace {

constexpr quint8 kStart = 0xF0;
constexpr quint8 kMaker = 0x46;
constexpr quint8 kEnd = 0xF7;

constexpr quint8 kIdentify = 0x00;
constexpr quint8 kInputSource = 0x02;
constexpr quint8 kRouting = 0x07;
constexpr quint8 kNoiseGenerator = 0x0E;
constexpr quint8 kRelease = 0x0F;
constexpr quint8 kReadBlock = 0x14;
constexpr quint8 kWriteBlock = 0x15;
constexpr quint8 kReadIpSettings = 0x16;
constexpr quint8 kReadMeters = 0x1B;
constexpr quint8 kRecallProgram = 0x1D;
constexpr quint8 kStoreProgram = 0x1F;
constexpr quint8 kRecallFactory = 0x20;
constexpr quint8 kTestWrite = 0x40;
constexpr quint8 kTestRead = 0x41;
constexpr quint8 kModelQuery = 0xEF;
constexpr std::size_t kProgramCount = 50;
constexpr std::size_t kFirmwareOffset = 91;
constexpr std::size_t kSettingsNameOffset = 3;  // 16 characters
constexpr std::size_t kSettingsNameLength = 16;
constexpr std::size_t kSettingsUniqueIdOffset = 19;
constexpr std::size_t kCurrentProgramOffset = 38;
constexpr std::size_t kNoiseGeneratorOffset = 57;  // on, type, level
// Program fields in the device's order (a 4 x N table holds channel ch at base + ch x N + k).
constexpr std::size_t kOutputSourceOffset = kProgramOffset + 17;   // one per output
constexpr std::size_t kMixMatrixOffset = kProgramOffset + 324;     // output b, source a: 2b + a
constexpr std::size_t kInputSourceOffset = kProgramOffset + 1049;  // bit per input

std::size_t Address24(std::span<const quint8> f) {
    return (std::size_t(f[4]) << 16) | (std::size_t(f[5]) << 8) | f[6];
}
std::size_t Length16(std::span<const quint8> f) { return (std::size_t(f[7]) << 8) | f[8]; }

}  // namespace

std::size_t FrameLength(std::span<const quint8> head) {
    if (head.size() < 4) return 0;
    if (head[3] != kWriteBlock) return 13;
    if (head.size() < 9) return 0;
    return 10 + Length16(head);
}

Device::Device() : m_memory(kMemorySize, 0), m_factory(kProgramSize, 0) {
    SetIdentity(m_identity);
    // Passwords a user can type: six digits, as rackpilot assumes for a new amplifier.
    for (std::size_t at : {Map::kAdminPassword, Map::kUserPassword})
        std::fill_n(m_memory.begin() + std::ptrdiff_t(at), Map::kPasswordLength, quint8('0'));
    // An idle amplifier: no gain reduction on any compressor or limiter, 25 degrees.
    std::fill_n(m_meter.begin() + 24, 8, quint8(120));
    std::fill_n(m_meter.begin() + 33, 4, quint8(25));
}

void Device::SetIdentity(const Identity& identity) {
    m_identity = identity;
    m_memory[kFirmwareOffset] = identity.firmwareHigh;
    m_memory[kFirmwareOffset + 1] = identity.firmwareLow;
    // The settings block carries the same name (space padded) and unique id as the identity.
    for (std::size_t i = 0; i < kSettingsNameLength; ++i)
        m_memory[kSettingsNameOffset + i] =
            i < identity.name.size() ? quint8(identity.name[i]) : quint8(' ');
    for (std::size_t i = 0; i < identity.uniqueId.size(); ++i)
        m_memory[kSettingsUniqueIdOffset + i] = identity.uniqueId[i];
}

std::vector<quint8> Device::Read(std::size_t address, std::size_t length) const {
    std::vector<quint8> out(length, 0);
    if (address < m_memory.size()) {
        const std::size_t n = std::min(length, m_memory.size() - address);
        std::copy_n(m_memory.begin() + std::ptrdiff_t(address), n, out.begin());
    }
    return out;
}

void Device::Write(std::size_t address, std::span<const quint8> bytes) {
    if (address >= m_memory.size()) return;
    const std::size_t n = std::min(bytes.size(), m_memory.size() - address);
    std::copy_n(bytes.begin(), n, m_memory.begin() + std::ptrdiff_t(address));
}

void Device::SetMeterStatus(std::span<const quint8> status) {
    m_meter.fill(0);
    std::copy_n(status.begin(), std::min(status.size(), m_meter.size()), m_meter.begin());
}

void Device::SetFactoryProgram(std::span<const quint8> block) {
    std::fill(m_factory.begin(), m_factory.end(), 0);
    std::copy_n(block.begin(), std::min(block.size(), m_factory.size()), m_factory.begin());
}

// A reply: F0 46 busId cmd, the payload, zero fill, F7 as the last of length bytes.
std::vector<quint8> Device::Reply(quint8 cmd, std::span<const quint8> payload,
                                  std::size_t length) const {
    std::vector<quint8> r(length, 0);
    r[0] = kStart;
    r[1] = kMaker;
    r[2] = m_identity.busId;
    r[3] = cmd;
    std::copy_n(payload.begin(), std::min(payload.size(), length - 5), r.begin() + 4);
    r[length - 1] = kEnd;
    return r;
}

// Program block and FIR taps of one area (live or a program memory) to another.
void Device::CopyProgram(std::size_t from, std::size_t to) {
    for (auto [offset, size] :
         {std::pair{kProgramOffset, kProgramSize}, std::pair{kTapsOffset, kTapsSize}}) {
        std::copy_n(m_memory.begin() + std::ptrdiff_t(from + offset), size,
                    m_memory.begin() + std::ptrdiff_t(to + offset));
    }
}

void Device::SetCurrentProgram(quint8 index) {
    quint8& current = m_memory[kCurrentProgramOffset];
    current = quint8((current & 0x80) | index);  // bit 7 is not part of the number
}

std::vector<quint8> Device::Answer(std::span<const quint8> f) {
    if (FrameLength(f) == 0 || f.size() != FrameLength(f) || f[0] != kStart || f[1] != kMaker ||
        f.back() != kEnd)
        return {};
    const quint8 cmd = f[3];
    switch (cmd) {
        case kIdentify: {
            // Byte 4 0x46, 6..11 unique id, 12 model byte, 13..28 name.
            std::array<quint8, 25> p{};
            p[0] = kMaker;
            std::copy(m_identity.uniqueId.begin(), m_identity.uniqueId.end(), p.begin() + 2);
            p[8] = m_identity.modelByte;
            for (std::size_t i = 0; i < 16; ++i)
                p[9 + i] = i < m_identity.name.size() ? quint8(m_identity.name[i]) : quint8(' ');
            return Reply(cmd, p, 30);
        }
        case kModelQuery: {
            const std::array<quint8, 1> p{m_identity.modelByte};
            return Reply(cmd, p, 13);
        }
        case kReadBlock: {
            const std::size_t length = Length16(f);
            return Reply(cmd, Read(Address24(f), length), length + 5);
        }
        case kWriteBlock:
            Write(Address24(f), f.subspan(9, Length16(f)));
            return Reply(cmd, {}, 5);
        case kReadMeters:
            return Reply(cmd, m_meter, 55);
        case kReadIpSettings:  // the address, mask and gateway of its settings are in use
            return Reply(cmd, Read(26, 12), 17);
        case kRelease:
            return Reply(cmd, {}, 13);
        case kTestWrite:  // keeps the value, which a test read of the same key returns
            m_coefficients[{f[4], f[5], f[6], f[10]}] = {f[7], f[8], f[9]};
            return Reply(cmd, {}, 13);
        case kTestRead: {  // the key echoed in 4..6, the value in 7..9
            const auto it = m_coefficients.find({f[4], f[5], f[6], f[10]});
            const std::array<quint8, 3> v =
                it == m_coefficients.end() ? std::array<quint8, 3>{} : it->second;
            const std::array<quint8, 6> p = {f[4], f[5], f[6], v[0], v[1], v[2]};
            return Reply(cmd, p, 13);
        }
        case kStoreProgram:  // the memory stored or recalled becomes the current program
            if (f[4] < kProgramCount) {
                CopyProgram(0, kAreaSize * (f[4] + 1u));
                SetCurrentProgram(f[4]);
            }
            return Reply(cmd, {}, 5);
        case kRecallProgram:
            if (f[4] < kProgramCount) {
                CopyProgram(kAreaSize * (f[4] + 1u), 0);
                SetCurrentProgram(f[4]);
            }
            return Reply(cmd, {}, 5);
        case kInputSource:  // p2 input, p3 its source bit
            if (f[5] < 4) {
                quint8& bits = m_memory[kInputSourceOffset];
                bits = quint8(f[6] != 0 ? bits | (1u << f[5]) : bits & ~(1u << f[5]));
            }
            return Reply(cmd, {}, 5);
        case kRouting:  // p1 0: the four output sources in p4..p7; p1 1: cell (p2, p3) = p4
            if (f[4] == 0)
                std::copy_n(f.begin() + 7, 4, m_memory.begin() + kOutputSourceOffset);
            else if (f[4] == 1 && f[5] < 2 && f[6] < 4)
                m_memory[kMixMatrixOffset + 2u * f[6] + f[5]] = f[7];
            return Reply(cmd, {}, 5);
        case kNoiseGenerator:
            std::copy_n(f.begin() + 4, 3, m_memory.begin() + kNoiseGeneratorOffset);
            return Reply(cmd, {}, 5);
        case kRecallFactory:
            Write(kProgramOffset, m_factory);
            for (int o = 0; o < Map::kChannels; ++o) Write(Map::FirTaps(o), FlatFirTaps());
            return Reply(cmd, {}, 5);
        default:  // processing commands, commit, settings: a 5-byte acknowledgement
            ApplyProcessingCommand(m_memory, f);
            return Reply(cmd, {}, 5);
    }
}

}  // namespace AmpSim
