// rackpilot/app/tests/plotprogramfixture.h — the running program with the simulated
// four-in, four-out amplifier seeded with three bands on input A, connected and its edit window
// opened on input A with the channel plot docked; pictures for review when asked for.
#pragma once
#include <QDir>
#include <cstddef>

#include "platform/testsupport/userdriver.h"
#include "rackpilot/app/tests/programfixture.h"
#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/editwin/editwindowhost.h"
#include "rackpilot/editwin/inputstrip.h"
#include "rackpilot/plots/channelplotwindow.h"

class PlotProgramTest : public ProgramTest {
protected:
    static constexpr std::size_t kDragMoves = 8;  // UserDriver::Drag moves in eight steps

    void SetUp() override {
        AmpSim::Identity id;
        id.modelByte = 0x20;  // model 2: four inputs, four outputs
        sim.SetIdentity(id);
        ProgramTest::SetUp();
    }

    // The simulator's live program: input A band 0 a Bell at 1 kHz, +5 dB, band 1 at 100 Hz,
    // band 2 at 5 kHz, -6 dB; the other bands bypassed.
    void SeedDevice() {
        namespace PF = DeviceTables::ProgramField;
        namespace SF = DeviceTables::SettingsField;
        DeviceTables::SettingsBlock settings{};
        DeviceTables::ProgramImage program{};
        settings[SF::kCurrentProgram] = 0x80;
        const QByteArray name = QByteArrayLiteral("AMP1").leftJustified(16);
        for (int i = 0; i < 16; ++i) settings[SF::kDeviceName + i] = quint8(name[i]);
        for (int c = 0; c < 4; ++c) {
            program[PF::kInputGainHigh + c] = 2, program[PF::kInputGainLow + c] = 88;
            program[PF::kOutputGainHigh + c] = 2, program[PF::kOutputGainLow + c] = 88;
        }
        const auto band = [&](int b, int hz, quint8 gain) {
            program[PF::kInPeqType + 4 * b] = 0;
            program[PF::kInPeqFreqHigh + 4 * b] = quint8(hz >> 8);
            program[PF::kInPeqFreqLow + 4 * b] = quint8(hz & 255);
            program[PF::kInPeqQ + 4 * b] = 20;
            program[PF::kInPeqGain + 4 * b] = gain;
        };
        for (int b = 2; b < 12; ++b) band(b, 1000 + 500 * b, 128 + 30);  // bypassed
        // The outputs' bands at 0 dB: a zero gain byte is -15 dB, drawn at the band's
        // frequency as its row shows it (20 Hz for a zero frequency).
        for (int i = 0; i < 4 * PF::kOutPeqBands; ++i) program[PF::kOutPeqGain + i] = 30;
        band(0, 1000, 40);
        band(1, 100, 30);
        band(2, 5000, 18);  // -6 dB
        StoreInSimulator(settings, program);
    }

    // Pictures for a person to look at, written only when RACKPILOT_REVIEW_DIR names a folder.
    static void SaveReview(QWidget* w, const char* name) {
        const QString dir = qEnvironmentVariable("RACKPILOT_REVIEW_DIR");
        if (!dir.isEmpty()) w->grab().save(QDir(dir).filePath(QString::fromLatin1(name)));
    }

    DeviceEditWindow& W() { return app->EditWindow().Window(); }
    ChannelPlotWindow* Plot() { return W().PlotWindow(); }

    // Connected, edit window open on input A.
    void OpenOnInputA() {
        SeedDevice();
        ListSimulator();
        DeviceSlots::ResetDeviceCurves(Main().Curves.DeviceHooks,
                                       kSlot);  // as the add-device dialog does when it lists one
        ConnectThroughToolbar(1);
        ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
        OpenEditWindow();
        ASSERT_TRUE(UserDriver::Click(W().BlockInp[0]->LabelBlockTitle(0)));
        ASSERT_EQ(Main().Slots().SelChannel[kSlot], 0);
        ASSERT_NE(Plot(), nullptr);
    }
};
