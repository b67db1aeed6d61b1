// rackpilot/copych/channelcopy.h — copies chosen processing blocks of one channel to another of
// the same side of a device: the destination's image entries, the device commands that follow
// them, and the views refreshed afterwards.
#pragma once
#include <QtGlobal>
#include <array>

namespace AutoUpdates {
class LiveViews;
}
namespace PlotCurves {
class CurveStore;
}

namespace BlockCommands {

// Block flags by index (1 = copy): inputs 0 gain, 1 mute, 2 polarity, 3 gate, 4 loudness
// filter, 5 PEQ; outputs 0 gain, 1 mute, 2 polarity, 3 delay, 4 crossover with FIR and
// alignment delay, 5 RMS compressor, 6 peak limiter, 7 speaker drive (never read), 8 PEQ.
inline constexpr int kCopyBlocks = 9;
using CopyBlockFlags = std::array<qint16, kCopyBlocks>;

// Copies the flagged blocks of source to destination (both 0..3 or both 4..7, different;
// device 0..32) while the destination is held muted on the device. Each block's image change
// stands only when the device took its commands; the first exchange that fails is undone and
// ends the copy (the device is then off-line). An off-line device is copied in its image.
// The views are refreshed afterwards with sending held off, whatever happened. False when an
// exchange failed; a pair of channels on different sides copies nothing and gives true.
// curves: the main window's, kept up to date with the copied blocks.
bool CopyChannel(PlotCurves::CurveStore& curves, qint16 device, qint16 source, qint16 destination,
                 const CopyBlockFlags& blocks, AutoUpdates::LiveViews& views);

// Crossover section of output source to output destination (4..7): IIR and FIR-mode filters,
// low-latency, FIR bypass and tap count (42 bytes at device address 574), the FIR name (16 at
// 616 + 16 x o'), the FIR design fields (36 at 680, device order), taps and FIR curve, then the
// crossover mode and the commands that make the device take it. Steps as CopyChannel's; false
// when an exchange failed.
bool CopyOutputCrossover(PlotCurves::CurveStore& curves, qint16 device, qint16 source,
                         qint16 destination);

}  // namespace BlockCommands
