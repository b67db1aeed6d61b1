// rackpilot/link/tests/simdevicefixture.h — a simulated amplifier on a loopback port that LAN
// slots reach through the device-port setting, the slot table, images, groups and texts reset.
#pragma once
#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/grouprecord.h"
#include "rackpilot/link/groupservices.h"
#include "rackpilot/link/installpaths.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/projectslot.h"
#include "rackpilot/link/sessionfiles.h"
#include "rackpilot/link/tests/linktestutil.h"
#include "rackpilot/link/tests/sharedstatereset.h"
#include "tools/ampsim/simulator.h"

using Bytes = std::vector<quint8>;

class SimDeviceTest : public SlotTableTest {
protected:
    void SetUp() override {
        SlotTableTest::SetUp();
        ResetShared();
        language.Texts = BuildLanguageTexts(KeysAsTexts());
        Grouping::ResetAllGroups(groups);
        ASSERT_TRUE(home.isValid());
        const InstallPaths::Started started = InstallPaths::InitInstallPaths(home.path());
        ASSERT_TRUE(started.Missing.isEmpty());
        folders = started.Paths;
        ASSERT_TRUE(sim.Start(0, "127.0.0.1"));
        qputenv("RACKPILOT_DEVICE_PORT", QByteArray::number(sim.Port()));
        ASSERT_EQ(DeviceLink::TcpLink.Init(DeviceTables::kSlotCount), 0);
    }
    void TearDown() override {
        qunsetenv("RACKPILOT_DEVICE_PORT");
        ResetShared();  // closes every link
        SlotTableTest::TearDown();
    }
    static void ResetShared() {
        DeviceTables::ResetState();
        DeviceLink::ResetState();
        ResetSharedState();
        DeviceSlots::ResetState();
        DeviceSlots::ForgetReadBackup();
    }
    // The language the windows under test show: each key reads as itself, so a test sees which
    // text a message used.
    static LanguageTable::Table KeysAsTexts() {
        const QStringList keys = {
            "StrADD", "StrAddGroup", "StrAddevice", "StrAllsettingsnotsavedwillbelost",
            "StrCANCEL", "StrCLOSE", "StrCantConnect", "StrCantadddevice",
            "StrCantaddnewDevicemaxdevicenumberreached", "StrCantaddnewGroupmaxGroupnumberreached",
            "StrConnect", "StrConnectAllDeviceintheList", "StrConnectionMode", "StrDeviceLC",
            "StrDeviceType", "StrDevicemismatch", "StrDevicenotfound",
            "StrDevicewithIPaddressalreadyadded", "StrDevicewithUSBisalreadyqdded",
            "StrDisconnectAll", "StrDisconnectlc", "StrERROR", "StrFounddevicewithdifferentUniqueID",
            "StrInvalidIPaddress", "StrLoadcurrentsettingstoDevice", "StrNewProjectlc",
            "StrNonewDevicesfound", "StrOK", "StrPleaseinserttheprogrampassword",
            "StrProgramLockedLc", "StrReadcurrentsettingsfromDevice", "StrRestorelc",
            "StrSearchdeviceslc", "StrTCPIPConnectDevice", "StrUSBConnectDevice",
            "StrUSBalreadyused", "StrWrongFileFormat", "Strdoyouwanttocontinue"};
        LanguageTable::Table table;
        table.Keys = table.TextsEn = table.TextsCn = keys;
        return table;
    }
    // A listed, not connected LAN device of the model at the simulator's address.
    static void ListLan(qint16 slot, qint16 model) {
        DeviceEntry& e = DeviceTables::DeviceTable[slot];
        e.Listed = -1;
        e.Link = 2;
        e.Address = QStringLiteral("127.0.0.1");
        e.ModelCode = model;
        e.Variant = 6;
        e.TileCell = e.AuxCell = 255;
        e.TileWindow = e.EditWindow = 255;
    }
    // Opens the slot's link as a finished connect would leave it.
    void ConnectLan(qint16 slot) {
        ASSERT_EQ(DeviceLink::TcpLink.Connect(slot, "127.0.0.1", sim.Port(), 2000), 0);
        DeviceTables::DeviceTable[slot].Connected = -1;
        DeviceTables::DeviceTable[slot].BusId = sim.GetIdentity().busId;
    }
    // Frames of one command code in the simulator's log.
    std::vector<Bytes> FramesOf(quint8 cmd) const {
        std::vector<Bytes> out;
        for (const Bytes& f : sim.Frames())
            if (f.size() > 3 && f[3] == cmd) out.push_back(f);
        return out;
    }
    // The simulator's settings and live program in memory form.
    DeviceTables::SettingsBlock SimSettings() const {
        const Bytes raw = sim.Memory(0, DeviceTables::kSettingsBlockSize);
        return DeviceTables::UnpackSettings(
            std::span<const quint8, DeviceTables::kSettingsBlockSize>(raw.data(), raw.size()));
    }
    DeviceTables::ProgramImage SimProgram() const {
        const Bytes raw = sim.Memory(192, DeviceTables::kProgramBlockSize);
        DeviceTables::ProgramImage program{};
        DeviceTables::UnpackProgram(
            std::span<const quint8, DeviceTables::kProgramBlockSize>(raw.data(), raw.size()),
            program);
        return program;
    }

    QTemporaryDir home;
    InstallPaths::Folders folders;  // the program's folders under home
    AmpSim::Simulator sim;
    Grouping::GroupState groups;  // the main window holds it in the program
    Grouping::GroupServiceHooks groupServices;  // likewise; none filled unless a test says
};

// Address (frame bytes 4..6) and length (7, 8) of a block frame.
inline qint32 FrameAddress(const Bytes& f) { return f[4] * 65536 + f[5] * 256 + f[6]; }
inline qint32 FrameLength(const Bytes& f) { return f[7] * 256 + f[8]; }
