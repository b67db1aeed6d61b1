/*
 * Turns a Contents into the hand-over file's bytes and back. Encode and Decode go through the
 * fields in the same order, so a change in one needs its match in the other. Both give nullopt at
 * the first step that fails, and Write saves only after a complete encode.
 */
#include "common/handover/handoverfile.h"

#include "platform/blockcodec.h"
#include "platform/bytes.h"
#include "platform/savefile.h"

namespace HandoverFile {

namespace {
// The file stores size - 1 in an i16: 32768 bytes give 32767, the largest value it holds.
constexpr std::size_t kMaxEncodedBlock = 32768;
}

std::optional<std::vector<quint8>> Encode(const Contents& c) {
    const auto encoded = Platform::BlockCodec().Encode(c.RawBlock);
    if (!encoded || encoded->empty() || encoded->size() > kMaxEncodedBlock) return std::nullopt;

    Platform::ByteWriter w;
    w.I16LE(c.Slot);
    w.I16LE(c.Channel);
    w.U8(c.IdByte);
    w.I32LE(c.BridgePort);
    w.I32LE(c.MainWindow);
    if (!EncodeDeviceEntry(w, c.Device)) return std::nullopt;
    w.I16LE(qint16(encoded->size() - 1));
    w.I16LE(kRawBlockSize - 1);
    w.Put(*encoded);
    if (!EncodeProgramListRecord(w, c.ProgramList)) return std::nullopt;
    w.I16LE(c.Language);
    return w.Bytes();
}

std::optional<Contents> Decode(std::span<const quint8> bytes) {
    Platform::ByteReader r(bytes);
    Contents c;
    qint16 encodedBound = 0, plainBound = 0;
    if (!r.I16LE(c.Slot) || !r.I16LE(c.Channel) || !r.U8(c.IdByte) || !r.I32LE(c.BridgePort) ||
        !r.I32LE(c.MainWindow) || !DecodeDeviceEntry(r, c.Device) || !r.I16LE(encodedBound) ||
        !r.I16LE(plainBound) || encodedBound < 0)
        return std::nullopt;
    std::vector<quint8> encoded;
    // Negative bounds are refused above, so this takes 1 to 32768 bytes.
    if (!r.Take(std::size_t(encodedBound) + 1, encoded)) return std::nullopt;
    const auto plain = Platform::BlockCodec().Decode(encoded, kRawBlockSize);
    if (!plain || plain->size() != std::size_t(kRawBlockSize)) return std::nullopt;
    std::copy(plain->begin(), plain->end(), c.RawBlock.begin());
    // Language is the last field, so a byte still unread means the input is not this format.
    if (!DecodeProgramListRecord(r, c.ProgramList) || !r.I16LE(c.Language) || r.Remaining() != 0)
        return std::nullopt;
    return c;
}

bool Write(const QString& path, const Contents& c) {
    const auto bytes = Encode(c);
    return bytes && Platform::SaveWholeFile(path, *bytes, Platform::FileMode::OwnerOnly);
}

}  // namespace HandoverFile
