// rackpilot/link/devicelink.h — module DeviceLink: the one exchange of a device command and its
// reply, over the slot's TCP link or the serial link, and the USB port search.
#pragma once
#include <QString>
#include <QtGlobal>
#include <array>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "common/device/deviceframe.h"
#include "common/device/programimage.h"
#include "platform/seriallink.h"
#include "platform/tcplink.h"
#include "rackpilot/link/linkbusy.h"

namespace DeviceLink {

// The device command codes, visible here as DeviceLink::Cmd...
using namespace DeviceCommand;

// Reply bytes awaited (DeviceFrame::ReplyLength of the code alone) and time-out per command code.
// For CmdReadBlock the length is the block length plus this entry's 5.
struct ReplyTimeout {
    quint16 Length;
    qint32 TimeoutMs;
};
extern const std::array<ReplyTimeout, 256> ReplyTimeoutTable;

inline constexpr std::size_t kMaxReplySize = 2049;    // longest reply taken (a 2044-byte read)
inline constexpr std::size_t kMaxWritePayload = 401;  // longest CmdWriteBlock payload
inline constexpr qint32 kSerialBaud = 57600;
inline constexpr qint16 kMaxComPort = 72;

// A list of (key, value) text pairs used from index 1; element 0 is never used.
using StringPairList = std::vector<std::pair<QString, QString>>;

inline constexpr int kMeterStatusSize = 50;

// Module state; defined in devicelink.cpp, zero at start-up (Busy: linkbusy.h).
extern qint16 CommDisabled;  // -1: SendCommand sends nothing and returns 0

// Holds CommDisabled at -1 while it lives, for a step that fills windows from the images and must
// send nothing. When it ends CommDisabled gets back the value it found (Restore) or 0 (Clear).
class NoSend {
public:
    enum class End { Restore, Clear };
    explicit NoSend(End end = End::Restore);
    ~NoSend();
    NoSend(const NoSend&) = delete;
    NoSend& operator=(const NoSend&) = delete;

private:
    qint16 m_before;
    End m_end;
};

// The link objects; TcpLink is initialised for the 33 slots by the main window.
extern Platform::TcpLink TcpLink;
extern Platform::SerialLink SerialLink;

// Every variable above back to its start-up value; every TCP link and the serial link closed.
void ResetState();

// What one exchange gave: Status 0 = success, or nothing to do (CommDisabled = -1, slot not
// connected); -1 = failure. Bytes is the whole reply from its F0, empty when none came back
// (nothing sent, or the exchange failed); a refused identify reply is kept.
struct DeviceReply {
    qint16 Status = 0;
    std::vector<quint8> Bytes;
};

// One command to one slot (0..32) and its reply. On failure (no complete reply in time, link
// error, a serial port that does not open, a reply longer than kMaxReplySize, a block write
// whose payload is not the nH nL bytes p[3] p[4] name or is longer than kMaxWritePayload) the
// slot is marked not connected, its link closed, and, when its edit window is open, a message
// for the user noted (FailureNotice: shown after the operation, never inside the exchange);
// Busy is left as it was. An identify reply whose byte 4 is not 0x46 gives -1 and changes
// nothing. A slot outside 0..32 gives -1 and changes nothing. For CmdWriteBlock and
// CmdReadBlock p1..p3 are the address and p4, p5 the length; a read's data follow in the reply
// from byte 4.
DeviceReply Exchange(qint16 slot, quint8 cmd, const std::array<quint8, 8>& p,
                     std::span<const quint8> payload = {});

// Exchange of a command whose reply is only its acknowledgement: its Status.
qint16 SendCommand(qint16 slot, quint8 cmd, quint8 p1, quint8 p2, quint8 p3, quint8 p4, quint8 p5,
                   quint8 p6, quint8 p7, quint8 p8);

// CmdWriteBlock of payload at address (its low 24 bits), as Exchange: its Status.
qint16 SendWriteBlock(qint16 slot, quint32 address, std::span<const quint8> payload);

// COM port 1..72 of the first port where an amplifier of the slot's model answers an identify;
// when none is of that model, of the first port where any amplifier answers; 0 when none. The
// slot is left not connected with DeviceEntry.ComPort = the port found (0 when none).
qint16 FindUsbDevice(qint16 slot);

// COM port of the highest listed, connected, serial-linked slot; 0 when there is none.
qint16 GetUsbPortInUse();

// Fills the first pair from index 1 whose key is empty, else appends the pair.
void AddStringPair(StringPairList& list, const QString& key, const QString& value);
// True when some pair from index 1 is exactly (key, value).
bool HasStringPair(const StringPairList& list, const QString& key, const QString& value);

}  // namespace DeviceLink
