// platform/bridge/bridgeframe.cpp
#include "platform/bridge/bridgeframe.h"

#include "platform/bytes.h"

namespace Platform {

std::vector<quint8> EncodeBridgeFrame(const BridgeFrame& frame) {
    ByteWriter w;
    w.U8(frame.Slot);
    // The id byte is written here, not taken from the frame; DecodeBridgeFrame reads the fields
    // back in this same order.
    w.U8(kBridgeIdByte);
    w.U8(frame.Command);
    w.U16BE(frame.Value);
    w.U8(frame.Parameter);
    w.Put(frame.Payload);
    return w.Take();
}

std::optional<BridgeFrame> DecodeBridgeFrame(std::span<const quint8> bytes) {
    ByteReader r(bytes);
    BridgeFrame f;
    quint8 id = 0;
    if (!r.U8(f.Slot) || !r.U8(id) || !r.U8(f.Command) || !r.U16BE(f.Value) ||
        !r.U8(f.Parameter) || id != kBridgeIdByte)
        return std::nullopt;
    // Asking for exactly what remains cannot fail, so a 6-byte message gives an empty payload.
    r.Take(r.Remaining(), f.Payload);
    return f;
}

}  // namespace Platform
