// rackpilot/mainwin/tests/livefixture.h — slot 1 connected to the simulator on loopback, a
// recording set of live views, and helpers that put device state into the simulator.
#pragma once
#include <gtest/gtest.h>

#include <QStringList>
#include <optional>
#include <vector>

#include "rackpilot/blockcmd/blockcommands.h"
#include "rackpilot/blockcmd/editviews.h"
#include "rackpilot/dspmath/curvestore.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/exchangeoutcome.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/slotstate.h"
#include "rackpilot/link/tests/devicestatefixture.h"
#include "rackpilot/link/tests/linktestutil.h"
#include "rackpilot/link/tests/sharedstatereset.h"
#include "rackpilot/mainwin/autoupdates.h"
#include "rackpilot/mainwin/liveviews.h"
#include "rackpilot/mainwin/meterpoll.h"
#include "tools/ampsim/simulator.h"

// Logs the calls that matter to the tests; answers from settable fields.
class RecordingLiveViews : public AutoUpdates::LiveViews {
public:
    // Hands out a reference to the member, so a test can change Language after the views have been
    // passed on. SetUp fills it from the installed language.
    const LanguageTexts& Texts() const override { return Language; }
    // The answer comes from this object's own slot state, so a test chooses the page on display by
    // writing Slots.EditChannel for the device.
    qint16 ShownChannel(qint16 d) override { return Slots.EditChannel[d]; }
    qint16 SelectedChannel(qint16 d) override { return Slots.SelChannel[d]; }
    // Every call is appended, so a test can check that the updating sign was switched on and off
    // again, and in which order.
    void ShowGuiUpdating(bool v) override { GuiUpdating << v; }
    qint16 ConnectDialogOpen() override { return DialogOpen; }
    void RefreshDeviceView(qint16 d) override { Log << QString("RefreshDeviceView %1").arg(d); }
    void FillEditWindow(qint16 d) override { Log << QString("FillEditWindow %1").arg(d); }
    // The device number is ignored here and in SetEditCaption: the fixture connects a single
    // device, so one link text and the last caption are enough.
    QString LinkCaption(qint16) override { return Link; }
    void SetEditCaption(qint16, const QString& c) override { Caption = c; }
    void ShowChannelNames(qint16 d) override { Log << QString("ShowChannelNames %1").arg(d); }
    // Made from the channel number, so channel 3 is "name 3" and a caption that carries the wrong
    // channel shows up in the text.
    QString ChannelName(qint16, qint16 ch) override { return QString("name %1").arg(ch); }
    void RefreshMeterScales(qint16 d) override { Log << QString("RefreshMeterScales %1").arg(d); }
    void SyncCrossoverFromDevice(qint16, const DeviceTables::ProgramImage&, qint16 ch,
                                 quint8 m) override {
        Log << QString("SyncCrossover %1 %2").arg(ch).arg(m);
    }
    void LinkGainStatus(qint16 i, qint16 st, const QString& c) override {
        Log << QString("link %1 status %2 %3").arg(i).arg(st).arg(c);
    }
    void LinkGainEnabled(qint16 i, bool on) override { Log << QString("link %1 enabled %2").arg(i).arg(on); }
    void SetLockButton(qint16 i, qint32 color, const QString& tip) override {
        // The colour is written in hexadecimal without a prefix or padding, so 255 appears as "ff"
        // in the expected line.
        Log << QString("lock button %1 %2 %3").arg(i).arg(color, 0, 16).arg(tip);
    }
    void ApplyModelAndLockState(qint16 d) override { Log << QString("lock state %1").arg(d); }
    qint16 AeqConnected() override { return Aeq; }
    qint16 AeqDevice() override { return AeqDev; }
    qint16 AeqChannel() override { return AeqCh; }
    // Records the flags and reports success with a zero reply byte. reply5 is an output, so it
    // must be written even though the tests have nothing to put in it.
    qint16 NotifyTool(qint16 d, qint16 flags, quint8& reply5) override {
        Notices << flags;
        reply5 = 0;
        return 0;
    }
    // Group and Member start at -1, which no real group or member number equals, so by default no
    // group is in use. Setting Group to 2 and Member to 6 creates one group with one member.
    bool GroupInUse(qint16 g) override { return g == Group; }
    bool GroupMember(qint16 g, qint16 m) override { return g == Group && m == Member; }
    qint16 GroupPeqCount(qint16) override { return PeqCount; }
    void SetChannelConflict(qint16 m, qint16 v) override {
        Log << QString("conflict %1 %2").arg(m).arg(v);
    }
    // The log line holds the group number alone. A test can see that a gain was sent to group 2,
    // but not the other two arguments; the mute line works the same way.
    void SendChannelGain(qint16 g, qint16, qint16) override { Log << QString("gain %1").arg(g); }
    void SendChannelMute(qint16 g, qint16, qint16) override { Log << QString("mute %1").arg(g); }
    void ApplyChannelPeqBand(qint16, qint16, qint16, qint16 b) override {
        Log << QString("band %1").arg(b);
    }
    void SendChannelPeqEnable(qint16, qint16, qint16) override { Log << "peq enable"; }
    void SendChannelGroupBytes(qint16, qint16 ch) override { Log << QString("mask %1").arg(ch); }
    void SendDeviceGroupByte(qint16 d) override { Log << QString("group byte %1").arg(d); }
    void RefreshGroupList(qint16 g, qint16 d) override {
        Log << QString("refresh group %1 %2").arg(g).arg(d);
    }
    // Meter calls go to their own list, so the frequent level updates do not get between the
    // entries of Log. The fields follow the parameter order: "chn 1 2 0 -12 1 0" is device 1,
    // channel 2, p 0, -12 dB, clip 1 and lim 0.
    void MeterChannel(qint16 d, qint16 ch, qint16 p, qint16 db, qint16 clip, qint16 lim) override {
        Meters << QString("chn %1 %2 %3 %4 %5 %6").arg(d).arg(ch).arg(p).arg(db).arg(clip).arg(lim);
    }
    void MeterLevel(qint16 d, qint16 ch, qint16 db, qint16 clip, qint16 lim) override {
        Meters << QString("lvl %1 %2 %3 %4 %5").arg(d).arg(ch).arg(db).arg(clip).arg(lim);
    }
    void SetTemperature(qint16 k, const QString& c) override {
        Meters << QString("temp %1 %2").arg(k).arg(c);
    }
    qint16 OutputUnit() override { return Unit; }
    void MeterLevelScale(qint16 d, qint16 ch, qint16 code) override {
        Meters << QString("level scale %1 %2 %3").arg(d).arg(ch).arg(code);
    }
    void MeterChannelScale(qint16 d, qint16 ch, qint16 code) override {
        Meters << QString("channel scale %1 %2 %3").arg(d).arg(ch).arg(code);
    }
    void RefreshDynamicsUnits(qint16 d, qint16 ch) override {
        Meters << QString("units %1 %2").arg(d).arg(ch);
    }
    // The level is printed in the default number format, which drops trailing zeros: -3.5 with led
    // 1 gives "comp -3.5 1", and -3.0 gives "comp -3 1".
    void CompressorMeter(double db, qint16 led) override {
        Meters << QString("comp %1 %2").arg(db).arg(led);
    }
    void GroupMeter(qint16 g, qint16 m, qint16 lamp, qint32 w) override {
        Meters << QString("group %1 %2 %3 %4").arg(g).arg(m).arg(lamp).arg(w);
    }

    QStringList Log, Meters;
    QList<bool> GuiUpdating;
    QList<qint16> Notices;
    QString Link, Caption;
    LanguageTexts Language;  // the captions shown
    DeviceSlots::SlotState Slots;  // the main window's: the page each slot shows
    qint16 DialogOpen = 0, Aeq = 0, AeqDev = 0, AeqCh = 0;
    qint16 Group = -1, Member = -1, PeqCount = 0, Unit = 5;
};

// Gives each test a fresh link to a simulator running in the same process. PutDeviceState prepares
// what the device would answer, RaiseStatus or FollowUp announces a change, and the test then
// looks at the views' lists and at the frames the simulator received.
class LiveTest : public SlotTableTest {
protected:
    // The main window's curve store, as the program hands it to the code under test.
    PlotCurves::CurveStore curves;
    BlockCommands::ServiceHooks blockServices;  // none filled: no plot editor, no groups
    static constexpr qint16 kDev = 1;
    // The order matters: shared state is reset first so nothing from an earlier test survives, the
    // simulator must listen before Connect, and the table entry is written once the link is up. A
    // failed ASSERT here ends SetUp, and the test body does not run.
    void SetUp() override {
        SlotTableTest::SetUp();  // DeviceTables and DeviceSlots
        DeviceLink::ResetState();
        ResetSharedState();
        // Port 0 leaves the choice to the system, so test runs side by side do not collide. The
        // real number is read back with sim.Port() for the connection below.
        ASSERT_TRUE(sim.Start(0, "127.0.0.1"));
        ASSERT_EQ(DeviceLink::TcpLink.Init(DeviceTables::kSlotCount), 0);
        // Held in an optional so that it takes effect here, after the resets, and not when the
        // fixture is constructed. It stays in force through TearDown, until the fixture is
        // destroyed.
        quiet.emplace();
        ASSERT_EQ(DeviceLink::TcpLink.Connect(kDev, "127.0.0.1", sim.Port(), 2000), 0);
        DeviceTables::DeviceTable[kDev] = ConnectedEntry(2, 0);
        DeviceTables::DeviceTable[kDev].BusId = 1;
        // Every slot starts on the same page, 9; a test about another page overwrites the entry
        // for its device.
        views.Slots.EditChannel.fill(9);
        views.Language = language.Texts;
        // Comes last so that the log starts empty and whatever a test finds in it was caused by
        // the test itself.
        sim.ClearLog();
    }
    // Undoes SetUp in reverse order. The simulator is a member and still exists at this point, so
    // the link is reset while its other end is there.
    void TearDown() override {
        DeviceLink::ResetState();
        ResetSharedState();
        SlotTableTest::TearDown();
    }
    // The simulator's live settings and program become these images (device form).
    void PutDeviceState(const DeviceTables::SettingsBlock& settings,
                        const DeviceTables::ProgramImage& program) {
        // The simulator holds raw bytes, so both images are packed into device form first. The
        // settings go to the start of its memory and the program to byte 192.
        sim.SetMemory(0, DeviceTables::PackSettings(settings));
        sim.SetMemory(192, DeviceTables::PackProgram(program));
    }
    // Makes the simulator itself report the change, for tests that go through the polling path.
    // Bytes 48 and 49 are the last two of the 50-byte status and are the same two that FollowUp
    // sets.
    void RaiseStatus(quint8 flags, quint8 bits) {
        std::vector<quint8> status(50, 0);
        status[48] = flags;
        status[49] = bits;
        sim.SetMeterStatus(status);
    }
    // Runs the follow-up for the device as the meter tick hands it over.
    void FollowUp(quint8 flags, quint8 bits) {
        // Starts from the idle record, so the two status bytes are the one thing that differs from
        // a quiet device. The poll is skipped, but ReportedChanges still does the decoding, so the
        // flags take the same form as in the program.
        auto meters = MeterPoll::IdleMeterRecord();
        meters[48] = flags;
        meters[49] = bits;
        AutoUpdates::CheckDeviceChanges(curves, blockServices, views, kDev,
                                        MeterPoll::ReportedChanges(meters));
    }
    // The command is the fourth byte of a frame: for F0 46 01 0F ... it is 0F. The size test keeps
    // a shorter frame from being read past its end, and matching frames come back in the order
    // they were logged.
    std::vector<std::vector<quint8>> FramesOf(quint8 cmd) const {
        std::vector<std::vector<quint8>> out;
        for (const auto& f : sim.Frames())
            if (f.size() > 3 && f[3] == cmd) out.push_back(f);
        return out;
    }

    AmpSim::Simulator sim;
    std::optional<ExchangeOutcome::Quiet> quiet;  // the link's own failure messages held back
    RecordingLiveViews views;
};
