// rackpilot/link/devicelink.h — module DeviceLink: the one exchange of a device command and its
// reply, over the slot's TCP link or the serial link, and the USB port search.
#pragma once
#include <QString>
#include <QtGlobal>
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "common/device/programimage.h"
#include "platform/seriallink.h"
#include "platform/tcplink.h"

namespace DeviceLink {

// DeviceCommand codes.
inline constexpr quint8 CmdIdentify = 0x00;
inline constexpr quint8 CmdStandby = 0x01;
inline constexpr quint8 CmdInputSource = 0x02;
inline constexpr quint8 CmdMute = 0x03;
inline constexpr quint8 CmdGain = 0x04;
inline constexpr quint8 CmdPolarity = 0x05;
inline constexpr quint8 CmdDelay = 0x06;
inline constexpr quint8 CmdRouting = 0x07;
inline constexpr quint8 CmdPeqBypass = 0x08;
inline constexpr quint8 CmdPeqBand = 0x09;
inline constexpr quint8 CmdRmsCompressor = 0x0A;
inline constexpr quint8 CmdPeakLimiter = 0x0B;
inline constexpr quint8 CmdHpLpFilter = 0x0C;
inline constexpr quint8 CmdGate = 0x0D;
inline constexpr quint8 CmdNoiseGenerator = 0x0E;
inline constexpr quint8 CmdRelease = 0x0F;
inline constexpr quint8 CmdFirLoad = 0x10;
inline constexpr quint8 CmdSpeakerDrive = 0x12;
inline constexpr quint8 CmdHardLimiter = 0x13;
inline constexpr quint8 CmdReadBlock = 0x14;
inline constexpr quint8 CmdWriteBlock = 0x15;
inline constexpr quint8 CmdReadIpSettings = 0x16;
inline constexpr quint8 CmdSetIpAddress = 0x17;
inline constexpr quint8 CmdSetSubnetMask = 0x18;
inline constexpr quint8 CmdSetGateway = 0x19;
inline constexpr quint8 CmdEqMode = 0x1A;
inline constexpr quint8 CmdReadMeters = 0x1B;
inline constexpr quint8 CmdRecallProgram = 0x1D;
inline constexpr quint8 CmdCommitProgram = 0x1E;
inline constexpr quint8 CmdStoreProgram = 0x1F;
inline constexpr quint8 CmdRecallFactory = 0x20;
inline constexpr quint8 CmdFirBypass = 0x21;
inline constexpr quint8 CmdDlf = 0x22;
inline constexpr quint8 CmdLocate = 0x23;
inline constexpr quint8 CmdPowerSaveA = 0x24;
inline constexpr quint8 CmdPowerSaveB = 0x25;
inline constexpr quint8 CmdXoverMode = 0x26;
inline constexpr quint8 CmdSetAmpGain = 0x27;
inline constexpr quint8 CmdTestWrite = 0x40;
inline constexpr quint8 CmdTestRead = 0x41;
inline constexpr quint8 CmdModelQuery = 0xEF;

// Reply bytes awaited and time-out per command code. For CmdReadBlock the length is the
// block length plus this entry's 5.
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
