// tools/ampsim/device.h — the simulated amplifier's state and its answer to one frame.
// Not thread-safe: the simulator holds its lock around every use.
#pragma once
#include <QtGlobal>
#include <array>
#include <map>
#include <span>
#include <vector>

#include "tools/ampsim/simulator.h"

namespace AmpSim {

// Length of the frame that starts the buffer (which begins with F0): 13 bytes, or
// 10 + n for a block write; 0 while too few bytes have arrived to tell.
std::size_t FrameLength(std::span<const quint8> head);

class Device {
public:
    Device();
    void SetIdentity(const Identity& identity);
    const Identity& GetIdentity() const { return m_identity; }

    std::vector<quint8> Read(std::size_t address, std::size_t length) const;
    void Write(std::size_t address, std::span<const quint8> bytes);
    void SetMeterStatus(std::span<const quint8> status);
    void SetFactoryProgram(std::span<const quint8> block);

    // Applies a complete frame to the device and returns its reply; empty for a frame the
    // device ignores (wrong start, second or end byte).
    std::vector<quint8> Answer(std::span<const quint8> frame);

private:
    std::vector<quint8> Reply(quint8 cmd, std::span<const quint8> payload,
                              std::size_t length) const;
    void CopyProgram(std::size_t from, std::size_t to);
    void SetCurrentProgram(quint8 index);  // settings byte 38

    Identity m_identity;
    std::vector<quint8> m_memory;
    std::array<quint8, kMeterStatusSize> m_meter{};
    std::vector<quint8> m_factory;
    // Engineering test coefficients: (DSP, address high, low, DSP type) -> three value bytes.
    std::map<std::array<quint8, 4>, std::array<quint8, 3>> m_coefficients;
};

}  // namespace AmpSim
