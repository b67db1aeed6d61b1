// rackpilot/link/tests/linktestutil.h — a fixture that resets the slot globals, and hex helpers.
#pragma once
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <ostream>
#include <span>
#include <vector>

#include "common/device/tests/hexbytes.h"
#include "rackpilot/link/backupfile.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/failurenotice.h"
#include "rackpilot/link/installpaths.h"
#include "rackpilot/link/languagestate.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/tests/installedlanguage.h"

// A listed, connected slot on a LAN link (link 2) or a serial one (link 0, comPort).
inline DeviceEntry ConnectedEntry(qint16 link, qint16 comPort) {
    DeviceEntry e;
    e.Connected = -1;
    e.Listed = -1;
    e.Link = link;
    e.Address = link ? QStringLiteral("127.0.0.1") : QStringLiteral("USB");
    e.ComPort = comPort;
    return e;
}

// Every slot free and zeroed, no windows, English texts; restored the same way afterwards.
class SlotTableTest : public testing::Test {
protected:
    void SetUp() override {
        language.Load(QStringLiteral(RACKPILOT_DATA_DIR), 0);
        Reset();
    }
    void TearDown() override { Reset(); }
    static void Reset() {
        DeviceTables::ResetState();
        DeviceSlots::ResetState();
        DeviceSlots::ForgetReadBackup();
        FailureNotice::Clear();
    }

    LanguageState language;  // the texts the windows under test show, as the main window's
};
