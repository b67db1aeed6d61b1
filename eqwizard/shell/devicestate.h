// eqwizard/shell/devicestate.h — eqwizard::DeviceState, the tool's copy of the device it serves
// (its channel, record, settings image, program image in field form and program list) as the
// hand-over file gave it, and the channel limits read from it; the unpack steps of the hand-over
// reader (eqwizard::DeviceTables).
#pragma once
#include <QtGlobal>
#include <array>
#include <span>
#include <vector>

#include "common/device/devicerecords.h"

namespace eqwizard::DeviceTables {

inline constexpr int kSettingsBytes = 192;
inline constexpr int kProgramBytes = 1152;
inline constexpr int kChannels = 4;

// One field of the live program in field form: a plain field keeps its bytes in block order; a
// per-channel table of 4 x Rows values keeps value k of channel c at PerChannel[c][k].
struct ProgramField {
    quint16 Offset = 0;  // offset in the program block
    quint16 Rows = 0;    // 0: plain field
    std::vector<quint8> Plain;
    std::array<std::vector<quint8>, kChannels> PerChannel;
};

struct ProgramImageFields {
    std::vector<ProgramField> Fields;  // in block order
    // The field that starts at offset; nullptr when none does.
    const ProgramField* At(quint16 offset) const;
    // Byte offset (0..1151) of the block, read from or written into the field that holds it;
    // 0 and no change outside the fields.
    quint8 ByteAt(int offset) const;
    void SetByte(int offset, quint8 value);

private:
    quint8* Locate(int offset);
};

// The unpack steps of the hand-over reader. Both read the first bytes of work (at least 192 or
// 1152 bytes) and return the unpacked form; the program layout is the device's.
std::array<quint8, kSettingsBytes> UnpackSettings(std::span<const quint8> work);
ProgramImageFields UnpackProgram(std::span<const quint8> work);

}  // namespace eqwizard::DeviceTables

namespace eqwizard {

// The served device as the tool knows it. The wizard window owns the one copy and hands it by
// reference to the parts, pages and upload that read or change it.
struct DeviceState {
    qint16 AeqChannel = 0;  // 0..3 inputs A..D, 4..7 outputs 1..4
    DeviceEntry DeviceInfo;
    std::array<quint8, DeviceTables::kSettingsBytes> SettingsImage{};
    DeviceTables::ProgramImageFields ProgramImage;
    ProgramListRecord ProgramList;

    // Limits of a channel from the program image: 12 PEQ bands on an input, 15 on an output in
    // the 15 + 7 EQ mode, else 22; 512 FIR taps everywhere.
    qint32 GetPeqBandCount(qint16 channel) const;
    qint32 FirTapsMax(qint16 channel) const;
    qint32 GetFirTaps() const;  // of the tool's channel
    // 255 when no FIR correction may be sent to channel (an input, or an output whose crossover
    // mode is 1 or 2), else 0.
    qint32 FirBlockTest(qint16 channel) const;
    qint32 IirBlockTest(qint16 channel) const;  // always 0: every channel takes IIR bands
    // True for an output whose crossover mode is 0: a FIR correction replaces its FIR crossover.
    bool OutputIsFirXover(qint16 channel) const;

private:
    quint8 XoverMode(qint16 channel) const;
};

}  // namespace eqwizard
