// rackpilot/link/projectslot.h — the per-slot record the session and project files store: the
// DeviceEntry, the encoded program file block, the imported-response record and its curves.
//
// ProgramFileBlock (8192 bytes before encoding): settings block in device form at 0..191, program
// block in device form at 192..1343, zero to 2047, then for output o at 2048 + 1536 x o the 512
// taps as 3 bytes each, most significant first. In a file: i16 upper bound of the encoded bytes
// (count - 1), i16 8191, the encoded bytes (Platform::BlockCodec).
// ChannelIrRecord: 8 x i16 loaded flags, 8 x i16 shown flags, 8 names (i16 length + bytes).
// Curve cell: i16 dimension count (1), i32 element count, i32 lower bound (0), f32 elements.
#pragma once
#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>
#include <vector>

#include "common/device/devicerecords.h"
#include "platform/bytes.h"
#include "rackpilot/link/devicetables.h"

namespace DeviceTables {
inline constexpr int kProgramFileBlockSize = 8192;
inline constexpr int kFirBlockOffset = 2048;
inline constexpr int kFirBlockStride = 1536;
inline constexpr int kMaxCurvePoints = 8193;
}  // namespace DeviceTables

namespace DeviceSlots {
// The 16 imported-response curves of a slot: channel c's magnitude at 2c, its phase at 2c + 1.
using IrCurveCells = std::array<std::vector<float>, 16>;

// The response-curve store belongs to the plot code (PlotCurves::StoreHooks fills these; the
// composition root installs them on the main window's store, which hands them to the routines
// here). An empty hook does nothing; an empty IrCurves gives single zero points.
struct CurveStoreHooks {
    std::function<void(qint16 slot)> ResetDeviceCurves;  // size the slot's curves to its state
    std::function<IrCurveCells(qint16 slot)> IrCurves;
    std::function<void(qint16 slot, const IrCurveCells& cells)> SetIrCurves;
    // output 0..3: the FIR curves from the slot's taps while they are sized
    std::function<void(qint16 slot, qint16 output)> RecalcFirResponse;
    // output 0..3: the FIR curves from the slot's taps, re-created at full size
    std::function<void(qint16 slot, qint16 output)> FirResponse;
    std::function<void(qint16 slot, qint16 output)> FlatFirCurves;  // full size, all 0
    std::function<void(qint16 slot)> ClearChannelCurves;  // the 8 channel totals: full size, all 0
};

// Every entry of CurveStoreHooks by name; the composition root's test checks each is filled.
template <class Visit>
void ForEachHook(const CurveStoreHooks& h, Visit&& v) {
    v("DeviceSlots::CurveStore.ResetDeviceCurves", h.ResetDeviceCurves);
    v("DeviceSlots::CurveStore.IrCurves", h.IrCurves);
    v("DeviceSlots::CurveStore.SetIrCurves", h.SetIrCurves);
    v("DeviceSlots::CurveStore.RecalcFirResponse", h.RecalcFirResponse);
    v("DeviceSlots::CurveStore.FirResponse", h.FirResponse);
    v("DeviceSlots::CurveStore.FlatFirCurves", h.FlatFirCurves);
    v("DeviceSlots::CurveStore.ClearChannelCurves", h.ClearChannelCurves);
}
static_assert(sizeof(CurveStoreHooks) == 7 * sizeof(std::function<void()>),
              "a new entry of CurveStoreHooks belongs in ForEachHook too");

void ResetDeviceCurves(const CurveStoreHooks& curves, qint16 slot);
}  // namespace DeviceSlots

struct ProjectSlotRecord {
    DeviceEntry Entry;
    std::vector<quint8> Block;  // the raw ProgramFileBlock, kProgramFileBlockSize bytes
    ChannelIrRecord Ir;
    DeviceSlots::IrCurveCells Curves;
};

// The raw ProgramFileBlock of the slot's settings, program image and FIR tap tables.
std::vector<quint8> BuildProgramFileBlock(qint16 slot);

// The slot's record as it stands: entry, block from its images and taps, IR record and curves
// (from curves).
ProjectSlotRecord CaptureSlotRecord(const DeviceSlots::CurveStoreHooks& curves, qint16 slot);

// Appends the record. False, and nothing appended, when a text has no single-byte form, the
// block is not kProgramFileBlockSize bytes or a curve is empty or longer than kMaxCurvePoints.
bool EncodeProjectSlotRecord(Platform::ByteWriter& w, const ProjectSlotRecord& rec);
// Reads one record, decoding its block. False when anything ends early, a bound or count is
// out of range or the block does not decode to kProgramFileBlockSize bytes; out is assigned
// only on success.
bool DecodeProjectSlotRecord(Platform::ByteReader& r, ProjectSlotRecord& out);

// What the record codec leaves open, checked before a project or session file is applied:
// text lengths (at most kMaxProjectText characters), the model code of a listed slot, curve
// sizes (1 or kMaxCurvePoints).
inline constexpr int kMaxProjectText = 260;
// The largest record that passes both: an encoded block of 32768 bytes (its bound is an i16),
// texts of kMaxProjectText single-byte characters, every curve of kMaxCurvePoints.
inline constexpr qint64 kMaxProjectTextBytes = 2 + kMaxProjectText;
inline constexpr qint64 kMaxProjectSlotRecordBytes =
    MaxDeviceEntryBytes(kMaxProjectTextBytes) + 2 + 2 + 32768 + 2 * 8 * 2 +
    8 * kMaxProjectTextBytes + 16 * (2 + 4 + 4 + 4 * qint64(DeviceTables::kMaxCurvePoints));
bool SaneProjectText(const QString& text);
bool ProjectSlotRecordIsSane(const ProjectSlotRecord& rec);
// The entry as a loaded file gives it: no link is open and no edit window after a load.
DeviceEntry LoadedEntry(const DeviceEntry& stored);
// The curves of a listed slot run over every plot point; a one-point cell becomes flat.
DeviceSlots::IrCurveCells FullLengthCurves(const DeviceSlots::IrCurveCells& stored);

// Settings and program (bytes 0..1151, the rest zero) in memory form from a raw block.
void UnpackFileBlock(const std::vector<quint8>& block, DeviceTables::SettingsBlock& settings,
                     DeviceTables::ProgramImage& program);
// Tap t of output o from a raw block: b0 x 65536 + b1 x 256 + b2.
qint32 FileBlockTap(const std::vector<quint8>& block, int output, int tap);
// Every output's taps from a raw block (the records' names empty).
DeviceTables::ProgramFirTaps FileBlockTaps(const std::vector<quint8>& block);
