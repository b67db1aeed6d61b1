// rackpilot/chanfiles/chnpreset.h — module ChannelPresets: channel preset files (.ich inputs,
// .och outputs) saved from one channel and loaded into a channel of the same side of a device of
// the same model, and the apply step that takes only that channel's values.
//
// File, little-endian: i16 tag 127, i16 model code, i16 saved channel (0..3 input, 4..7 output),
// i16 n = encoded length - 1, i16 8191, then the n + 1 bytes of Platform::BlockCodec over an
// 8192-byte program file block (projectslot.h). The block holds the saved channel's values only:
// every other byte, the settings part and the passwords included, is zero, and of the taps only
// the saved output's are there.
#pragma once
#include <QtGlobal>
#include <optional>
#include <span>
#include <vector>

#include "common/device/programimage.h"
#include "rackpilot/link/devicetables.h"

namespace AutoUpdates {
class LiveViews;
}
namespace PlotCurves {
class CurveStore;
}

namespace ChannelPresets {

inline constexpr qint16 kChannelPresetTag = 127;
inline constexpr int kChannelPresetHeaderSize = 10;
// A file is never larger than its header and the codec's largest form of one block.
inline constexpr qint64 kMaxChannelPresetFileSize = kChannelPresetHeaderSize + 32768;

// The raw block of a preset of the channel (0..7) of the device: its values at their places in
// the block, everything else zero. Empty for a slot or channel out of range.
std::vector<quint8> BuildChannelPresetBlock(qint16 device, qint16 channel);

// The file bytes; nullopt when block is not a program file block or does not encode within the
// 16-bit length field.
std::optional<std::vector<quint8>> EncodeChannelPresetFile(qint16 modelCode, qint16 channel,
                                                           std::span<const quint8> block);

struct ChannelPresetHeader {
    qint16 Tag = 0;
    qint16 Model = 0;
    qint16 Channel = 0;
};
// The first three fields; nullopt when the file is shorter.
std::optional<ChannelPresetHeader> DecodeChannelPresetHeader(std::span<const quint8> bytes);
// The raw block: bounds checked against what remains, decoded to exactly 8192 bytes; nullopt
// otherwise.
std::optional<std::vector<quint8>> DecodeChannelPresetBlock(std::span<const quint8> bytes);

// Copy input / output s of the stored program (outputs also its taps of storedTaps) into channel
// t of the device's image, with the recall options' mute rules. The output form writes the target's
// taps to the device first and then recomputes its crossover FIR or responses with sending held
// off; false, with image and taps as before, when a channel is out of range or the tap write
// failed.
bool ApplyInputChannelPreset(PlotCurves::CurveStore& curves,
                             const DeviceTables::ProgramImage& stored, qint16 device, qint16 s,
                             qint16 t);
bool ApplyOutputChannelPreset(PlotCurves::CurveStore& curves,
                              const DeviceTables::ProgramImage& stored,
                              const DeviceTables::ProgramFirTaps& storedTaps, qint16 device,
                              qint16 s, qint16 t);

// Asks for a file (under userFolder) and writes the channel's preset into it. Refused, with a
// message, while the program's export lock holds for the user. Sends nothing. False when cancelled
// or refused or not written (the user is told why, apart from a cancel).
bool SaveChannelPreset(const QString& userFolder, qint16 device, qint16 channel);
// Asks for a preset file of the channel's side and applies it to the channel: for an output its
// taps, then the program block and the commit; then the views refreshed with sending held off
// and the file's title in the edit window's caption. Stops at the first step the device does
// not take and says so; the image keeps only what the device took. False when cancelled,
// refused or failed. curves: the main window's, kept up to date with the channel.
bool LoadChannelPreset(PlotCurves::CurveStore& curves, const QString& userFolder, qint16 device,
                       qint16 channel, AutoUpdates::LiveViews& views);

}  // namespace ChannelPresets
