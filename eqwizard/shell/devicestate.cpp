/*
 * Turns the raw settings and program blocks into the tool's own form and answers questions about
 * channel limits from it. UnpackProgram cuts the block into fields, Locate maps a block offset
 * back to the byte inside them, and the DeviceState getters read mode bytes through ByteAt. A byte
 * that no field holds reads as 0, so with an empty program image an output counts as crossover
 * mode 0 and gets 22 PEQ bands.
 */
#include "eqwizard/shell/devicestate.h"

#include <algorithm>

#include "common/device/programimage.h"
#include "eqwizard/shell/bitbytes.h"

namespace eqwizard::DeviceTables {

const ProgramField* ProgramImageFields::At(quint16 offset) const {
    const auto it = std::find_if(Fields.begin(), Fields.end(),
                                 [offset](const ProgramField& f) { return f.Offset == offset; });
    return it == Fields.end() ? nullptr : &*it;
}

// Finds the field whose range covers offset and returns a pointer into its storage, which is valid
// only until that storage changes. In a table with 10 rows, byte 23 is value 3 of channel 2.
quint8* ProgramImageFields::Locate(int offset) {
    for (ProgramField& f : Fields) {
        const int k = offset - f.Offset;
        if (f.Rows == 0) {
            if (k >= 0 && k < int(f.Plain.size())) return &f.Plain[std::size_t(k)];
        } else if (k >= 0 && k < kChannels * f.Rows) {
            return &f.PerChannel[std::size_t(k / f.Rows)][std::size_t(k % f.Rows)];
        }
    }
    return nullptr;
}

quint8 ProgramImageFields::ByteAt(int offset) const {
    // The cast only lets the const reader share Locate; nothing is written through the pointer.
    const quint8* b = const_cast<ProgramImageFields*>(this)->Locate(offset);
    return b ? *b : 0;
}

void ProgramImageFields::SetByte(int offset, quint8 value) {
    if (quint8* b = Locate(offset)) *b = value;
}

std::array<quint8, kSettingsBytes> UnpackSettings(std::span<const quint8> work) {
    std::array<quint8, kSettingsBytes> out{};
    // Input shorter than the settings block leaves the remaining bytes 0.
    std::copy_n(work.begin(), std::min<std::size_t>(work.size(), kSettingsBytes), out.begin());
    return out;
}

ProgramImageFields UnpackProgram(std::span<const quint8> work) {
    ProgramImageFields image;
    for (const ::DeviceTables::BlockField& f : ::DeviceTables::ProgramLayout()) {
        // Checked before subspan, which must not reach past the end of work. The first field that
        // does not fit ends the unpacking, so the image then holds only the fields before it.
        if (std::size_t(f.Offset) + f.Size > work.size()) break;
        ProgramField field;
        field.Offset = f.Offset;
        field.Rows = f.Rows;
        const auto bytes = work.subspan(f.Offset, f.Size);
        if (f.Rows == 0) {
            field.Plain.assign(bytes.begin(), bytes.end());
        } else {
            // The block holds Rows values of channel 0, then of channels 1, 2 and 3.
            for (int c = 0; c < kChannels; ++c) {
                const auto part = bytes.subspan(std::size_t(c) * f.Rows, f.Rows);
                field.PerChannel[std::size_t(c)].assign(part.begin(), part.end());
            }
        }
        image.Fields.push_back(std::move(field));
    }
    return image;
}

}  // namespace eqwizard::DeviceTables

namespace eqwizard {

namespace {
namespace P = ::DeviceTables::ProgramField;
constexpr qint32 kFirTaps = 512;
bool IsOutput(qint16 channel) { return channel >= 4 && channel <= 7; }
}  // namespace

quint8 DeviceState::XoverMode(qint16 channel) const {
    // 0 is also a real mode, so a caller that looks for mode 0 must check for an output itself, as
    // OutputIsFirXover does.
    if (!IsOutput(channel)) return 0;
    return ProgramImage.ByteAt(P::kXoverMode + channel - 4);
}

qint32 DeviceState::GetPeqBandCount(qint16 channel) const {
    if (channel < 4) return 12;
    const quint8 modes = ProgramImage.ByteAt(P::kOutputEqMode);
    // Each output has its own bit in one shared byte: channel 5 reads bit 1.
    return BitBytes::IsBitSet(qint16(channel - 4), 0, 0, 0, modes) == 1 ? 15 : 22;
}

qint32 DeviceState::FirTapsMax(qint16 channel) const {
    Q_UNUSED(channel);
    return kFirTaps;
}

qint32 DeviceState::GetFirTaps() const { return FirTapsMax(AeqChannel); }

qint32 DeviceState::FirBlockTest(qint16 channel) const {
    if (channel < 4) return 255;
    const quint8 mode = XoverMode(channel);
    return mode == 1 || mode == 2 ? 255 : 0;
}

qint32 DeviceState::IirBlockTest(qint16 channel) const {
    Q_UNUSED(channel);
    return 0;
}

bool DeviceState::OutputIsFirXover(qint16 channel) const {
    return IsOutput(channel) && XoverMode(channel) == 0;
}

}  // namespace eqwizard
