// common/bridge/bridgemessage.h — how BridgeFrames travel on the local TCP connection.
//
// A message is: 4-byte big-endian length n, 8-byte big-endian counter, n frame bytes.
// Requests (tool -> rackpilot) and server commands (rackpilot -> tool) carry a counter that
// grows by one per message and connection, starting at 1. The answer to a message carries that
// message's counter with kBridgeAnswerFlag set, so a late answer is never taken for the
// answer to a later message. The first message of a client is its hello (counter 0: the 16
// token bytes and the client id byte); the server answers it with counter kBridgeAnswerFlag
// and no frame bytes, or closes the connection.
#pragma once
#include <QtGlobal>
#include <span>
#include <vector>

namespace Platform {

// Longest frame either side accepts; a longer length field is refused before any allocation.
// The longest real frame is a tap upload of 6 + 4097 bytes.
constexpr std::size_t kBridgeMaxFrameBytes = 8192;
constexpr std::size_t kBridgeMessageHeaderBytes = 12;
constexpr quint64 kBridgeAnswerFlag = quint64(1) << 63;
constexpr std::size_t kBridgeHelloBytes = 17;  // 16 token bytes, client id

// Results of the bridge objects: 0 = done, every failure is positive.
namespace BridgeStatus {
constexpr qint32 Ok = 0;
constexpr qint32 NotConnected = 1;
constexpr qint32 TimedOut = 2;
constexpr qint32 Closed = 3;          // the peer went away or the connection broke
constexpr qint32 WrongLength = 4;     // the answer did not have the expected length
constexpr qint32 TooLong = 5;         // frame above kBridgeMaxFrameBytes, nothing sent
constexpr qint32 Busy = 6;            // called from inside a handler during an exchange
constexpr qint32 Refused = 7;         // bad port, id or token; the server dropped the client
constexpr qint32 NothingPending = 8;  // no message waits for this answer
}  // namespace BridgeStatus

struct BridgeMessage {
    quint64 Counter = 0;
    std::vector<quint8> Frame;
};

// Precondition: frame.size() <= kBridgeMaxFrameBytes.
std::vector<quint8> EncodeBridgeMessage(quint64 counter, std::span<const quint8> frame);

// Reassembles messages from a byte stream. It asks for exactly the bytes the current message
// still needs, so it never holds more than one message and never reads into the next one.
class BridgeMessageReader {
public:
    enum class Result { NeedMore, Complete, TooLong };
    // Bytes the current message still needs; never 0.
    std::size_t Wanted() const;
    // Appends at most Wanted() bytes. TooLong: the length field is above the limit (the
    // stream cannot be resynchronised; drop the connection). Complete: Take() the message.
    Result Append(std::span<const quint8> bytes);
    BridgeMessage Take();

private:
    std::vector<quint8> m_header;
    std::vector<quint8> m_frame;
    std::size_t m_frameLength = 0;
    bool m_haveLength = false;
    bool m_complete = false;
};

}  // namespace Platform
