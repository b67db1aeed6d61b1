#include "rackpilot/mainwin/mainstate.h"

namespace ModCommon {
qint32 SelectedColor = 0;
qint16 ConnectDialogOpen = 0;
qint16 ConnectAll = 0;
qint16 ConnectDevice = 0;
qint32 DragX = 0, DragY = 0;
qint16 PopupOwner = 0;
qint16 OutputUnit = 0;
qint16 TestFormShown = 0;
}  // namespace ModCommon

namespace ModRxTx {
qint16 ConnectPending = 0;
StringPairList LanUdidList;
StringPairList RemovedUdidList;
}  // namespace ModRxTx

namespace ModDevice {
qint16 AeqLockState = 0;
qint16 EditOpener = 0;
qint16 ChangeIpDevice = 0;
}  // namespace ModDevice

namespace ModInterproc {
std::array<qint16, ModVar::kSlotCount> ClientFlags{};
std::array<double, ModVar::kSlotCount> ClientTimes{};
qint32 BridgePort = 0;
}  // namespace ModInterproc

namespace ModMainWin {
ServiceHooks Services;
}  // namespace ModMainWin
