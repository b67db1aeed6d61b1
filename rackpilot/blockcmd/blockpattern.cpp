/*
 * Common steps for block commands that work directly on the shared per-slot tables in
 * DeviceTables, with no copy of their own. A local change travels from the image through Send, and
 * LinkedChannels names the channels that repeat it. A reported change travels the other way:
 * SyncAllowed gates it, then TakeOverBlock or TakeOverBit writes it into the image and tells the
 * caller whether anything changed.
 */
#include "rackpilot/blockcmd/blockpattern.h"

#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"

namespace BlockCommands {

bool IsSlot(qint16 device) { return DeviceTables::IsValidSlot(device); }
// Returns the live image, not a copy, and checks nothing: test the slot with IsSlot before
// calling, since device is used directly as an index.
DeviceTables::ProgramImage& Image(qint16 device) { return DeviceTables::ProgramImages[device]; }
DeviceTables::SettingsBlock& Settings(qint16 device) {
    return DeviceTables::DeviceSettings[device];
}

qint16 Send(qint16 device, quint8 cmd, std::initializer_list<quint8> params) {
    std::array<quint8, 8> p{};
    std::size_t i = 0;
    for (quint8 v : params) {
        // Parameters past the eighth are dropped silently; a shorter list leaves zeros, so {5}
        // goes out as 5 and seven zeros.
        if (i == p.size()) break;
        p[i++] = v;
    }
    return DeviceLink::SendCommand(device, cmd, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
}

std::vector<qint16> LinkedChannels(qint16 device, qint16 channel) {
    std::vector<qint16> out;
    if (!IsSlot(device) || channel < 0 || channel > 7) return out;
    const auto& modes = DeviceTables::ProgramLists[device].LinkMode;
    const qint16 mode = modes[channel];
    if (mode == 2) {
        // Xor 1 flips the lowest bit, so 4 gives 5 and 5 gives 4; a pair never crosses from inputs
        // to outputs.
        out.push_back(qint16(channel ^ 1));
    } else if (mode == 1) {
        const qint16 first = IsInput(channel) ? 0 : kFirstOutput;
        for (qint16 k = first; k < first + 4; ++k)
            if (k != channel && modes[k] == 1) out.push_back(k);
    }
    return out;
}

bool SyncAllowed(qint16 device) {
    if (!IsSlot(device)) return false;
    const DeviceEntry& e = DeviceTables::DeviceTable[device];
    return e.Listed == -1 && e.EditOpen == -1;
}

bool IsShown(const EditViews* views, qint16 device, qint16 channel) {
    return IsSlot(device) && views && views->ShownChannel(device) == channel;
}

bool SameBytes(const DeviceTables::ProgramImage& a, const DeviceTables::ProgramImage& b,
               std::span<const int> bases, int element) {
    for (int base : bases)
        if (a[base + element] != b[base + element]) return false;
    return true;
}

void CopyBytes(DeviceTables::ProgramImage& to, int toElement,
               const DeviceTables::ProgramImage& from, int fromElement,
               std::span<const int> bases) {
    for (int base : bases) to[base + toElement] = from[base + fromElement];
}

PeqBandBytes ReadPeqBand(qint16 device, const std::array<int, 5>& bases, int element) {
    PeqBandBytes b{};
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = Image(device)[bases[i] + element];
    return b;
}

bool TakeOverBlock(qint16 device, const DeviceTables::ProgramImage& received, int element,
                   std::span<const int> bases) {
    // Must compare before copying, because afterwards both sides are equal and the change could
    // not be reported.
    if (SameBytes(Image(device), received, bases, element)) return false;
    CopyBytes(Image(device), element, received, element, bases);
    return true;
}

bool TakeOverBit(qint16 device, const DeviceTables::ProgramImage& received, int byte, int bit) {
    const qint16 value = BitBytes::GetBit(bit, received[byte]);
    // A reference, so SetBit below changes the image itself.
    quint8& live = Image(device)[byte];
    if (value == BitBytes::GetBit(bit, live)) return false;
    BitBytes::SetBit(bit, value, live);
    return true;
}

void CopyBit(quint8& byte, int from, int to) {
    BitBytes::SetBit(to, BitBytes::GetBit(from, byte), byte);
}

}  // namespace BlockCommands
