// rackpilot/link/devicelink.h — module DeviceLink: the one exchange of a device command and its
// reply, over the slot's TCP link or the serial link, and the USB port search.
#pragma once
#include <QString>
#include <QtGlobal>
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "common/device/deviceframe.h"
#include "common/device/programimage.h"
#include "platform/seriallink.h"
#include "platform/tcplink.h"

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

inline constexpr int kRxBufferSize = 2049;  // indices 0..2048
inline constexpr int kTxPayloadSize = 401;  // indices 0..400
inline constexpr qint32 kSerialBaud = 57600;
inline constexpr qint16 kMaxComPort = 72;

// A list of (key, value) text pairs used from index 1; element 0 is never used.
using StringPairList = std::vector<std::pair<QString, QString>>;

inline constexpr int kMeterStatusSize = 50;

// Module state; defined in devicelink.cpp, zero at start-up.
extern qint16 Busy;  // -1 during dialogs and multi-command operations
// -1 while a program dialog changes its own list selection or check boxes: their change
// handlers then do nothing. The all-channel response window clears it when it loads.
extern qint16 StoreBusy;
extern qint16 CommDisabled;                           // -1: SendCommand sends nothing and returns 0
extern std::array<quint8, kRxBufferSize> RxBuffer;    // last successful reply, from index 0
extern std::array<quint8, kTxPayloadSize> TxPayload;  // payload of the next CmdWriteBlock
extern std::array<quint16, DeviceTables::kSlotCount> BusIdTable;  // set only by an identify reply
extern qint16 ConnectPending;
// Unique ids (key) and link kinds (value) from index 1: devices released, devices removed.
extern StringPairList LanUdidList;
extern StringPairList RemovedUdidList;
// The meter poll: MeterStatus record of the device being handled, and that device, whose
// change flags go to AutoUpdates::CheckDeviceChanges.
extern std::array<quint8, kMeterStatusSize> MeterBuf;
extern qint16 PollDevice;

// The link objects; TcpLink is initialised for the 33 slots by the main window.
extern Platform::TcpLink TcpLink;
extern Platform::SerialLink SerialLink;

// Every variable above back to its start-up value; every TCP link and the serial link closed.
void ResetState();

// One command to one slot (0..32) and its reply into RxBuffer. 0 = success, or nothing to do
// (CommDisabled = -1, slot not connected); -1 = failure. On failure (no complete reply in
// time, link error, a serial port that does not open, a block length that does not fit
// RxBuffer or TxPayload) the slot is marked not connected, its link closed, and, when its edit
// window is open, a message for the user noted (FailureNotice: shown after the operation, never
// inside the exchange); Busy is left as it was. An identify
// reply whose byte 4 is not 0x46 gives -1 and changes nothing. A slot outside 0..32 gives -1
// and changes nothing. For CmdWriteBlock p1..p3 are the address and p4, p5 the length of the
// payload in TxPayload; for CmdReadBlock the same, and the data follow in RxBuffer from 4.
qint16 SendCommand(qint16 slot, quint8 cmd, quint8 p1, quint8 p2, quint8 p3, quint8 p4, quint8 p5,
                   quint8 p6, quint8 p7, quint8 p8);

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
