// common/bridge/bridgemessage.cpp
#include "common/bridge/bridgemessage.h"

#include <algorithm>

#include "platform/bytes.h"

namespace Platform {

// Packs frames into messages for a byte stream and puts them together again. The receiving caller
// reads up to Wanted bytes, hands them to Append and repeats until it reports Complete; Take then
// hands the message over and resets the reader for the next one.
std::vector<quint8> EncodeBridgeMessage(quint64 counter, std::span<const quint8> frame) {
    ByteWriter w;
    w.U32BE(quint32(frame.size()));
    w.U32BE(quint32(counter >> 32));
    w.U32BE(quint32(counter & 0xFFFFFFFFu));
    w.Put(frame);
    return w.Take();
}

std::size_t BridgeMessageReader::Wanted() const {
    if (!m_haveLength || m_header.size() < kBridgeMessageHeaderBytes)
        return kBridgeMessageHeaderBytes - m_header.size();
    // Once the frame is full the difference is 0; the floor of 1 keeps a caller from asking recv
    // for zero bytes, whose result 0 would look like the end of the stream.
    return std::max<std::size_t>(m_frameLength - m_frame.size(), 1);
}

BridgeMessageReader::Result BridgeMessageReader::Append(std::span<const quint8> bytes) {
    if (m_complete) return Result::Complete;
    const std::size_t inHeader =
        std::min(bytes.size(), kBridgeMessageHeaderBytes - m_header.size());
    m_header.insert(m_header.end(), bytes.begin(), bytes.begin() + inHeader);
    bytes = bytes.subspan(inHeader);
    // The length may arrive split over several calls, so it is decoded once, when its fourth byte
    // is in.
    if (!m_haveLength && m_header.size() >= 4) {
        ByteReader r(m_header);
        quint32 n = 0;
        r.U32BE(n);
        if (n > kBridgeMaxFrameBytes) return Result::TooLong;
        m_frameLength = n;
        m_haveLength = true;
        m_frame.reserve(n);
    }
    if (m_header.size() < kBridgeMessageHeaderBytes) return Result::NeedMore;
    const std::size_t inFrame = std::min(bytes.size(), m_frameLength - m_frame.size());
    m_frame.insert(m_frame.end(), bytes.begin(), bytes.begin() + inFrame);
    // With a length of 0 this holds as soon as the twelfth header byte is in.
    m_complete = m_frame.size() == m_frameLength;
    return m_complete ? Result::Complete : Result::NeedMore;
}

BridgeMessage BridgeMessageReader::Take() {
    BridgeMessage m;
    ByteReader r(m_header);
    quint32 n = 0, hi = 0, lo = 0;
    r.U32BE(n);
    r.U32BE(hi);
    r.U32BE(lo);
    m.Counter = (quint64(hi) << 32) | lo;
    m.Frame = std::move(m_frame);
    *this = BridgeMessageReader();
    return m;
}

}  // namespace Platform
