/*
 * Moves settings, programs and FIR taps between the DeviceTables and an amplifier's memory, and
 * passes FIR captions to the views. Reads go through ReadPiece, in several pieces where the block
 * is long, and writes go through WriteBlock; both end in a DeviceLink exchange. Blocks are
 * collected in local buffers and unpacked once complete, so a failed read leaves the tables as
 * they were. Slot, program and channel numbers are checked before a table is indexed with them.
 */
#include "rackpilot/link/devicememory.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "common/device/tapcode.h"
#include "platform/cp1252.h"
#include "platform/vbnum.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/factorydefaults.h"
#include "rackpilot/link/firresponse.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/memorymap.h"
#include "rackpilot/link/projectslot.h"

namespace DeviceSlots {
namespace {
namespace P = DeviceTables::ProgramField;

constexpr std::size_t kDataStart = 4;  // block data follow the reply header
constexpr int kFirModeCrossoverOnly = 2;

// Outputs are channels 4..7 here, but the tap tables, addresses and curve hook count them 0..3,
// hence the ch - 4 after this check.
bool ValidOutputChannel(qint16 ch) { return ch >= 4 && ch <= 7; }
bool ValidProgram(qint16 p) { return p >= 0 && p < kProgramMemoryCount; }

// The n (1..192) bytes at address (its low 24 bits); nullopt when the read failed or nothing
// was exchanged (CommDisabled set, slot off-line).
std::optional<std::vector<quint8>> ReadPiece(qint16 slot, qint32 address, qint32 n) {
    // The bytes come highest first. a[0] is dropped because the command carries a 24-bit address,
    // and the length goes in two bytes: n = 192 is sent as 0, 192.
    const auto a = BitBytes::BigEndian32(address);
    const auto l = BitBytes::BigEndian32(n);
    const DeviceLink::DeviceReply r =
        DeviceLink::Exchange(slot, DeviceLink::CmdReadBlock, {a[1], a[2], a[3], l[2], l[3]});
    // The size test matters even with Status 0: when sending is disabled or the slot is off-line,
    // the exchange reports 0 with no bytes. A full piece of 192 needs at least 196 bytes of reply.
    if (r.Status != 0 || r.Bytes.size() < kDataStart + std::size_t(n)) return std::nullopt;
    return std::vector<quint8>(r.Bytes.begin() + kDataStart, r.Bytes.begin() + kDataStart + n);
}

// Reads length bytes from address in 192-byte pieces into out; false at the first failed piece
// (no later piece is asked for).
bool ReadPieces(qint16 slot, qint32 address, std::span<quint8> out) {
    const qint32 length = qint32(out.size());
    for (qint32 off = 0; off < length; off += kReadPieceBytes) {
        // The last piece takes what is left: 500 bytes are read as 192, 192 and 116.
        const qint32 n = std::min(kReadPieceBytes, length - off);
        const auto piece = ReadPiece(slot, address + off, n);
        if (!piece) return false;
        // Pieces that arrived before a failure stay in out, so callers pass a local buffer and use
        // it only after true.
        std::ranges::copy(*piece, out.begin() + off);
    }
    return true;
}

// The program block at address unpacked into image; image untouched on failure.
bool ReadProgramAt(qint16 slot, qint32 address, DeviceTables::ProgramImage& image) {
    DeviceTables::ProgramBytes block{};
    if (!ReadPieces(slot, address, block)) return false;
    DeviceTables::UnpackProgram(block, image);
    return true;
}

// The settings block of the slot; nullopt when the read failed.
std::optional<DeviceTables::SettingsBlock> ReadSettingsAt(qint16 slot) {
    const auto block = ReadPiece(slot, kSettingsAddress, DeviceTables::kSettingsBlockSize);
    if (!block) return std::nullopt;
    // The fixed-size span requires exactly kSettingsBlockSize bytes, which ReadPiece guarantees by
    // returning just the n bytes asked for.
    return DeviceTables::UnpackSettings(
        std::span<const quint8, DeviceTables::kSettingsBlockSize>(block->data(), block->size()));
}

// A tap table at address into record; the record keeps its taps when a piece fails.
bool ReadTapTable(qint16 slot, qint32 address, DeviceTables::FirTapRecord& record) {
    std::array<quint8, kFirTableBytes> buffer{};
    if (!ReadPieces(slot, address, buffer)) return false;
    // Three bytes make one tap: tap 10 comes from bytes 30, 31 and 32. The record's Name is not
    // touched.
    for (int i = 0; i < DeviceTables::kFirTapCount; ++i)
        record.Taps[i] = qint32(
            TapCode::FromBytes({buffer[3 * i], buffer[3 * i + 1], buffer[3 * i + 2]}));
    return true;
}

// Gives a reference into the shared table without checking, so slot and ch must have been
// validated by the caller.
DeviceTables::FirTapRecord& LiveTaps(qint16 slot, qint16 ch) {
    return DeviceTables::FirTaps[DeviceTables::FirTapIndex(slot, ch - 4)];
}
}  // namespace

// Sends the first length bytes in pieces sized for the slot's link. A piece must stay within
// DeviceLink::kMaxWritePayload or the exchange fails. For an off-line slot or with sending
// disabled the exchange reports success, so this returns true although nothing was sent. Length 0
// also gives true, without an exchange.
bool WriteBlock(qint16 slot, qint32 address, qint32 length, std::span<const quint8> bytes,
                qint32* acknowledged) {
    // Cleared before the checks, so a refused call reports 0 too.
    if (acknowledged) *acknowledged = 0;
    if (!DeviceTables::IsValidSlot(slot) || length < 0 || std::size_t(length) > bytes.size())
        return false;
    const qint32 piece =
        DeviceTables::DeviceTable[slot].Link != 0 ? kLanWritePieceBytes : kSerialWritePieceBytes;
    // Stops at the first failed piece. Pieces already acknowledged are not undone, so the device
    // may then hold a mix of new and old bytes.
    for (qint32 off = 0; off < length; off += piece) {
        const qint32 n = std::min(piece, length - off);
        if (DeviceLink::SendWriteBlock(slot, quint32(address + off),
                                       bytes.subspan(std::size_t(off), std::size_t(n))) != 0)
            return false;
        // Counted after the acknowledgement: if the third piece fails, the caller sees the bytes
        // of the first two.
        if (acknowledged) *acknowledged = off + n;
    }
    return true;
}

bool ReadSettingsBlock(qint16 slot) {
    if (!DeviceTables::IsValidSlot(slot)) return false;
    const auto settings = ReadSettingsAt(slot);
    if (!settings) return false;
    // The table entry is replaced as a whole, and only after the read succeeded.
    DeviceTables::DeviceSettings[slot] = *settings;
    return true;
}

bool ReadProgramBlock(qint16 slot) {
    if (!DeviceTables::IsValidSlot(slot)) return false;
    return ReadProgramAt(slot, kLiveProgramAddress, DeviceTables::ProgramImages[slot]);
}

// Unlike ReadSettingsBlock, hands the block to the caller and leaves DeviceSettings unchanged.
std::optional<DeviceTables::SettingsBlock> ReadSettingsCopy(qint16 slot) {
    if (!DeviceTables::IsValidSlot(slot)) return std::nullopt;
    return ReadSettingsAt(slot);
}

// Reads the live program as ReadProgramBlock does, but ProgramImages keeps its contents.
std::optional<DeviceTables::ProgramImage> ReadProgramCopy(qint16 slot) {
    if (!DeviceTables::IsValidSlot(slot)) return std::nullopt;
    DeviceTables::ProgramImage program{};
    if (!ReadProgramAt(slot, kLiveProgramAddress, program)) return std::nullopt;
    return program;
}

bool WriteSettingsBlock(qint16 slot) {
    if (!DeviceTables::IsValidSlot(slot)) return false;
    const auto bytes = DeviceTables::PackSettings(DeviceTables::DeviceSettings[slot]);
    return WriteBlock(slot, kSettingsAddress, DeviceTables::kSettingsBlockSize, bytes);
}

bool WriteProgramBlock(qint16 slot) {
    if (!DeviceTables::IsValidSlot(slot)) return false;
    return WriteProgramBlock(slot, DeviceTables::ProgramImages[slot]);
}

// The image need not be the slot's own; ProgramImages is not changed to match what was sent.
bool WriteProgramBlock(qint16 slot, const DeviceTables::ProgramImage& program) {
    if (!DeviceTables::IsValidSlot(slot)) return false;
    const auto bytes = DeviceTables::PackProgram(program);
    return WriteBlock(slot, kLiveProgramAddress, DeviceTables::kProgramBlockSize, bytes);
}

bool ReadStoredProgramName(qint16 slot, qint16 p) {
    if (!DeviceTables::IsValidSlot(slot) || p < 0 || p >= ProgramListRecord::kPrograms)
        return false;
    // One short read of the program's first bytes is enough, since the name and flag lie there.
    // kStoredProgramHeaderBytes must cover both the name and the offset kFlag.
    const auto piece = ReadPiece(slot, StoredProgramAddress(p), kStoredProgramHeaderBytes);
    if (!piece) return false;
    const std::span<const quint8> data(*piece);
    ProgramListRecord& record = DeviceTables::ProgramLists[slot];
    record.ProgramNames[p] = Platform::DecodeCp1252Name(data.first(P::kNameLength));
    record.ProgramFlags[p] = data[P::kFlag];
    return true;
}

// Reads memory p directly; neither the live program nor ProgramImages changes.
std::optional<DeviceTables::ProgramImage> ReadStoredProgram(qint16 slot, qint16 p) {
    if (!DeviceTables::IsValidSlot(slot) || !ValidProgram(p)) return std::nullopt;
    DeviceTables::ProgramImage program{};
    if (!ReadProgramAt(slot, StoredProgramAddress(p), program)) return std::nullopt;
    return program;
}

// Writes the memory on the device only; the name and flag kept in ProgramLists are left as they
// are.
bool WriteStoredProgram(qint16 slot, qint16 p, const DeviceTables::ProgramImage& program) {
    if (!DeviceTables::IsValidSlot(slot) || !ValidProgram(p)) return false;
    const auto bytes = DeviceTables::PackProgram(program);
    return WriteBlock(slot, StoredProgramAddress(p), DeviceTables::kProgramBlockSize, bytes);
}

std::optional<StoredProgramPwd> ReadStoredProgramPwd(qint16 slot, qint16 p) {
    if (!DeviceTables::IsValidSlot(slot) || !ValidProgram(p)) return std::nullopt;
    // The password's offset counts from the start of a program block, so the address of memory p
    // is added.
    const qint32 address = StoredProgramAddress(p) + DeviceTables::FieldOffsets().ProgramPassword;
    const auto piece = ReadPiece(slot, address, kStoredPasswordBytes);
    if (!piece) return std::nullopt;
    const std::span<const quint8> data(*piece);
    StoredProgramPwd stored;
    // The password is taken from the front of the piece and the lock bits from its end, so
    // kStoredPasswordBytes must span both.
    std::ranges::copy(data.first(stored.Pwd.size()), stored.Pwd.begin());
    std::ranges::copy(data.last(stored.LockBits.size()), stored.LockBits.begin());
    return stored;
}

bool ReadFirTaps(const CurveStoreHooks& curves, qint16 slot, qint16 ch) {
    if (!DeviceTables::IsValidSlot(slot) || !ValidOutputChannel(ch)) return false;
    const int o = ch - 4;
    if (!ReadTapTable(slot, LiveFirTapsAddress(o), LiveTaps(slot, ch))) return false;
    // The mode comes from the slot's program image, so the program has to be read before the taps.
    // In crossover-only mode the taps are stored but no response is computed.
    if (DeviceTables::ProgramImages[slot][P::kXoverMode + o] != kFirModeCrossoverOnly)
        ComputeFirResponse(curves, slot, ch);
    return true;
}

// Packs the live taps and writes them as one table. On failure acknowledgedTaps tells how many
// taps from the start the device has taken.
bool WriteFirTaps(qint16 slot, qint16 ch, qint32* acknowledgedTaps) {
    if (acknowledgedTaps) *acknowledgedTaps = 0;
    if (!DeviceTables::IsValidSlot(slot) || !ValidOutputChannel(ch)) return false;
    const DeviceTables::FirTapRecord& record = LiveTaps(slot, ch);
    std::array<quint8, kFirTableBytes> buffer{};
    for (int i = 0; i < DeviceTables::kFirTapCount; ++i)
        std::ranges::copy(TapCode::ToBytes(record.Taps[i]), buffer.begin() + 3 * i);
    qint32 bytes = 0;
    const bool ok = WriteBlock(slot, LiveFirTapsAddress(ch - 4), kFirTableBytes, buffer, &bytes);
    // For example, 300 acknowledged bytes are 100 taps.
    if (acknowledgedTaps) *acknowledgedTaps = bytes / 3;  // whole taps: pieces are multiples of 3
    return ok;
}

// Takes the taps of stored program p, not the live ones, and fills only Taps in the returned
// record.
std::optional<DeviceTables::FirTapRecord> ReadFirTapsForBackup(qint16 slot, qint16 p, qint16 ch) {
    if (!DeviceTables::IsValidSlot(slot) || !ValidProgram(p) || !ValidOutputChannel(ch))
        return std::nullopt;
    DeviceTables::FirTapRecord record;
    if (!ReadTapTable(slot, StoredFirTapsAddress(p, ch - 4), record)) return std::nullopt;
    return record;
}

// The pair 0, 0 is also the result for an invalid slot, a failed read or an off-line slot.
std::array<quint8, 2> ReadFirmwareVersion(qint16 slot) {
    if (!DeviceTables::IsValidSlot(slot)) return {0, 0};
    const auto data = ReadPiece(slot, DeviceTables::FieldOffsets().FirmwareVersion, 2);
    if (!data) return {0, 0};
    return {(*data)[0], (*data)[1]};
}

void ComputeFirResponse(const CurveStoreHooks& curves, qint16 slot, qint16 ch) {
    if (!DeviceTables::IsValidSlot(slot) || !ValidOutputChannel(ch)) return;
    // Without a hook nothing is computed; the hook gets the output as 0..3.
    if (curves.FirResponse) curves.FirResponse(slot, qint16(ch - 4));
}

// i, 0..2, picks both the latency value and the label that shows it. The value is rounded to two
// decimals, so 2.346 is shown as 2.35.
void ShowFirLatency(DeviceViews* views, qint16 slot, qint16 ch, qint16 i) {
    if (!DeviceTables::IsValidSlot(slot) || !ValidOutputChannel(ch) || i < 0 || i > 2) return;
    // A label that shows no latency shows 0, which rounds and prints as "0".
    const double ms = Platform::RoundHalfEven(FirLatencyValue(slot, ch, i), 2);
    if (!views) return;
    const QString caption = views->Texts().Table.Text("StrLatencylc") + QStringLiteral(" = ") +
                            Platform::NumberToText(ms) + QStringLiteral(" ms");
    views->SetFirLatencyCaption(slot, i, caption);
}

// Changes only the caption, so without views there is nothing to do.
void ShowFirTaps(DeviceViews* views, qint16 slot, qint16 ch) {
    if (!DeviceTables::IsValidSlot(slot) || !ValidOutputChannel(ch)) return;
    if (!views) return;
    const QString caption = views->Texts().Table.Text("StrTapslc") + QStringLiteral(" = ") +
                            QString::number(FirTapCount(slot, ch));
    views->SetFirTapsCaption(slot, caption);
}

void ShowFirName(DeviceViews* views, qint16 slot, qint16 ch) {
    if (!DeviceTables::IsValidSlot(slot) || !ValidOutputChannel(ch)) return;
    const QString name = GetFirName(slot, ch);
    // Stored before the views check, so the live record gets its name even when no window is there
    // to show it.
    LiveTaps(slot, ch).Name = name;
    if (!views) return;
    const QString caption = views->Texts().Table.Text("StrNamelc") + QStringLiteral(" = ") + name;
    views->SetFirNameCaption(slot, caption);
}

}  // namespace DeviceSlots
