// rackpilot/link/toolsession.h — the eqwizard tool session: the bridge server the tool talks to
// and its port, which slot and channel the connected tool serves, and the window lock held for
// it. The main window owns the one instance and hands it to the bridge, the edit window and the
// hand-over functions.
#pragma once
#include <QtGlobal>
#include <array>

#include "rackpilot/link/handover.h"

struct ToolSession {
    // The bridge installs itself here while it exists; nullptr: none.
    Handover::ToolServer* Server = nullptr;
    std::array<qint16, Handover::MaxClients> ClientFlags{};  // 1 while the tool serves the slot
    qint32 BridgePort = 0;    // the bridge server's listening port; 0 until it started
    qint16 AeqLockState = 0;  // -1 while the windows are locked for the AEQ tool
    qint16 AeqConnected = 0;  // -1 while a tool is connected
    qint16 AeqDevice = 0;     // slot of the connected tool; 0 when none
    qint16 AeqChannel = 0;    // the slot's SelChannel when the tool connected
};
