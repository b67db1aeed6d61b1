/*
 * Turns one slot's live state into a ProjectSlotRecord, the record into bytes, and both back
 * again. CaptureSlotRecord gathers the entry, a raw block from BuildProgramFileBlock, the response
 * record and the curves; EncodeProjectSlotRecord runs the block through the codec and appends the
 * whole. On the way back DecodeProjectSlotRecord restores the structure, ProjectSlotRecordIsSane
 * checks the values that leaves open, and the unpacking functions take settings, program and taps
 * out of the raw block. They rely on a full-size block, which a successful decode and
 * BuildProgramFileBlock both give.
 */
#include "rackpilot/link/projectslot.h"

#include <algorithm>

#include "common/device/devicerecords.h"
#include "platform/blockcodec.h"
#include "common/device/tapcode.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/devicetables.h"

namespace DeviceSlots {
void ResetDeviceCurves(const CurveStoreHooks& curves, qint16 slot) {
    if (DeviceTables::IsValidSlot(slot) && curves.ResetDeviceCurves) curves.ResetDeviceCurves(slot);
}
}  // namespace DeviceSlots

namespace {
constexpr qint16 kRawUpperBound = DeviceTables::kProgramFileBlockSize - 1;

// A cell has a ten-byte head, 2 + 4 + 4, before its floats, so a one-point curve takes 14 bytes.
bool PutCurve(Platform::ByteWriter& w, const std::vector<float>& c) {
    if (c.empty() || c.size() > std::size_t(DeviceTables::kMaxCurvePoints)) return false;
    w.I16LE(1);
    w.I32LE(qint32(c.size()));
    w.I32LE(0);
    for (float v : c) w.F32LE(v);
    return true;
}

bool GetCurve(Platform::ByteReader& r, std::vector<float>& c) {
    qint16 dims = 0;
    qint32 count = 0, lower = 0;
    if (!r.I16LE(dims) || !r.I32LE(count) || !r.I32LE(lower)) return false;
    // The count is compared with the bytes left before the vector is allocated, so a false count
    // cannot ask for memory the file does not back.
    if (dims != 1 || lower != 0 || count < 1 || count > DeviceTables::kMaxCurvePoints ||
        r.Remaining() < std::size_t(count) * 4)
        return false;
    std::vector<float> out(static_cast<std::size_t>(count));
    for (float& v : out)
        if (!r.F32LE(v)) return false;
    c = std::move(out);
    return true;
}

}  // namespace

// An invalid slot gives a block of the usual size, all zero, so callers need not test for a short
// one.
std::vector<quint8> BuildProgramFileBlock(qint16 slot) {
    std::vector<quint8> block(DeviceTables::kProgramFileBlockSize, 0);
    if (!DeviceTables::IsValidSlot(slot)) return block;
    const auto settings = DeviceTables::PackSettings(DeviceTables::DeviceSettings[slot]);
    std::ranges::copy(settings, block.begin());
    const auto program = DeviceTables::PackProgram(DeviceTables::ProgramImages[slot]);
    std::ranges::copy(program, block.begin() + DeviceTables::kSettingsBlockSize);
    for (int o = 0; o < DeviceTables::kChannelCount; ++o) {
        const auto& taps = DeviceTables::FirTaps[DeviceTables::FirTapIndex(slot, o)].Taps;
        for (int t = 0; t < DeviceTables::kFirTapCount; ++t) {
            // Output 1, tap 2 lands at 2048 + 1536 + 6 = 3590. The last tap, 511 of output 3,
            // fills bytes 8189..8191 and so ends the block exactly.
            const int at =
                DeviceTables::kFirBlockOffset + DeviceTables::kFirBlockStride * o + 3 * t;
            std::ranges::copy(TapCode::ToBytes(taps[t]), block.begin() + at);
        }
    }
    return block;
}

ProjectSlotRecord CaptureSlotRecord(const DeviceSlots::CurveStoreHooks& curves, qint16 slot) {
    ProjectSlotRecord rec;
    if (!DeviceTables::IsValidSlot(slot)) return rec;
    rec.Entry = DeviceTables::DeviceTable[slot];
    rec.Block = BuildProgramFileBlock(slot);
    rec.Ir = DeviceTables::ChannelIrRecords[slot];
    if (curves.IrCurves) rec.Curves = curves.IrCurves(slot);
    // PutCurve refuses an empty curve, so a cell without points is stored as one zero;
    // FullLengthCurves widens it again on load.
    for (auto& c : rec.Curves)
        if (c.empty()) c.assign(1, 0.0f);
    return rec;
}

bool EncodeProjectSlotRecord(Platform::ByteWriter& out, const ProjectSlotRecord& rec) {
    if (rec.Block.size() != std::size_t(DeviceTables::kProgramFileBlockSize)) return false;
    const auto encoded = Platform::BlockCodec().Encode(rec.Block);
    if (!encoded || encoded->empty() || encoded->size() > 32767) return false;
    // Built in a local writer so that a failure halfway leaves no partial record in the caller's
    // output.
    Platform::ByteWriter w;
    if (!EncodeDeviceEntry(w, rec.Entry)) return false;
    // Stored as count minus one: 5000 encoded bytes are written as 4999, and the decoder adds the
    // one back.
    w.I16LE(qint16(encoded->size() - 1));
    w.I16LE(kRawUpperBound);
    w.Put(*encoded);
    if (!RecordFields::Fields(w, rec.Ir.Loaded, rec.Ir.Shown, FileText(rec.Ir.Names)))
        return false;
    for (const auto& c : rec.Curves)
        if (!PutCurve(w, c)) return false;
    out.Put(w.Bytes());
    return true;
}

bool SaneProjectText(const QString& text) { return text.size() <= kMaxProjectText; }

bool ProjectSlotRecordIsSane(const ProjectSlotRecord& rec) {
    const DeviceEntry& e = rec.Entry;
    if (!SaneProjectText(e.Address) || !SaneProjectText(e.Name) || !SaneProjectText(e.UniqueId))
        return false;
    if (!std::all_of(rec.Ir.Names.begin(), rec.Ir.Names.end(), SaneProjectText)) return false;
    // The model code is checked for listed slots only; an unlisted slot may hold any value.
    if (e.Listed != 0 && (e.ModelCode < 0 || e.ModelCode >= DeviceTables::kModelCount))
        return false;
    return std::all_of(rec.Curves.begin(), rec.Curves.end(), [](const std::vector<float>& c) {
        return c.size() == 1 || c.size() == std::size_t(DeviceTables::kMaxCurvePoints);
    });
}

DeviceEntry LoadedEntry(const DeviceEntry& stored) {
    DeviceEntry e = stored;
    e.Connected = 0;
    e.EditOpen = 0;
    return e;
}

DeviceSlots::IrCurveCells FullLengthCurves(const DeviceSlots::IrCurveCells& stored) {
    DeviceSlots::IrCurveCells curves = stored;
    // The single stored value is dropped: the cell becomes 8193 zeros whatever it held.
    for (auto& c : curves)
        if (c.size() == 1) c.assign(DeviceTables::kMaxCurvePoints, 0.0f);
    return curves;
}

bool DecodeProjectSlotRecord(Platform::ByteReader& r, ProjectSlotRecord& out) {
    ProjectSlotRecord rec;
    qint16 encodedBound = 0, rawBound = 0;
    if (!DecodeDeviceEntry(r, rec.Entry) || !r.I16LE(encodedBound) || !r.I16LE(rawBound))
        return false;
    std::vector<quint8> encoded;
    // A negative bound is refused before the cast to size_t, where -2 would turn into a huge
    // length.
    if (encodedBound < 0 || rawBound != kRawUpperBound ||
        !r.Take(std::size_t(encodedBound) + 1, encoded))
        return false;
    auto block =
        Platform::BlockCodec().Decode(encoded, std::size_t(DeviceTables::kProgramFileBlockSize));
    if (!block || block->size() != std::size_t(DeviceTables::kProgramFileBlockSize)) return false;
    rec.Block = std::move(*block);
    if (!RecordFields::Fields(r, rec.Ir.Loaded, rec.Ir.Shown, FileText(rec.Ir.Names)))
        return false;
    for (auto& c : rec.Curves)
        if (!GetCurve(r, c)) return false;
    out = std::move(rec);
    return true;
}

void UnpackFileBlock(const std::vector<quint8>& block, DeviceTables::SettingsBlock& settings,
                     DeviceTables::ProgramImage& program) {
    // The fixed-extent spans need at least 192 + 1152 = 1344 bytes in the block; a shorter one is
    // undefined behaviour.
    const std::span<const quint8> bytes(block);
    settings = DeviceTables::UnpackSettings(bytes.first<DeviceTables::kSettingsBlockSize>());
    program = {};
    DeviceTables::UnpackProgram(
        bytes.subspan<DeviceTables::kSettingsBlockSize, DeviceTables::kProgramBlockSize>(),
        program);
}

qint32 FileBlockTap(const std::vector<quint8>& block, int output, int tap) {
    // Bytes 01 02 03 hex give 65536 + 512 + 3 = 66051. Output, tap and block size are the caller's
    // to keep in range.
    const int at = DeviceTables::kFirBlockOffset + DeviceTables::kFirBlockStride * output + 3 * tap;
    return qint32(TapCode::FromBytes(
        {block[std::size_t(at)], block[std::size_t(at) + 1], block[std::size_t(at) + 2]}));
}

DeviceTables::ProgramFirTaps FileBlockTaps(const std::vector<quint8>& block) {
    DeviceTables::ProgramFirTaps taps{};
    for (int o = 0; o < DeviceTables::kChannelCount; ++o)
        for (int t = 0; t < DeviceTables::kFirTapCount; ++t)
            taps[o].Taps[t] = FileBlockTap(block, o, t);
    return taps;
}
