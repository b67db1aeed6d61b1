// rackpilot/app/tests/crossoverwindowfixture.h — the running program with the simulated
// four-output amplifier (plain crossovers, FIR of one tap on every output) connected and its edit
// window opened by EDIT; where the live FIR taps lie in the amplifier's memory.
#pragma once
#include <QApplication>
#include <QLineEdit>
#include <vector>

#include "common/widgets/choicebox.h"
#include "platform/testsupport/userdriver.h"
#include "rackpilot/app/tests/programfixture.h"
#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/editwin/editwindowhost.h"

class CrossoverWindowTest : public ProgramTest {
protected:
    static constexpr int kTapsAddress = 2048;  // live taps of output o at 2048 + 1536 x o
    static constexpr int kTapBytes = 1536;
    static constexpr int kLowEdgeAddress = 700;  // FIR low band edge of output 1, two bytes

    void SetUp() override {
        namespace PF = DeviceTables::ProgramField;
        namespace SF = DeviceTables::SettingsField;
        AmpSim::Identity id;
        id.modelByte = 0x20;  // model 2, four outputs
        sim.SetIdentity(id);
        ProgramTest::SetUp();
        const QByteArray name = QByteArrayLiteral("SIM").leftJustified(16);
        for (int i = 0; i < 16; ++i) settings[SF::kDeviceName + i] = quint8(name[i]);
        for (int o = 0; o < 4; ++o) {
            program[PF::kOutputGainHigh + o] = 2;
            program[PF::kOutputGainLow + o] = 88;
            program[PF::kHighPassFreqLow + o] = 100;
            program[PF::kLowPassFreqHigh + o] = 0x4E;  // 20000 Hz
            program[PF::kLowPassFreqLow + o] = 0x20;
            program[PF::kFirType + o] = 4;
            program[PF::kFirTapCountLow + o] = 1;
        }
    }

    // The simulator's settings and live program become the fixture's (device form); then the
    // program connects, reading them, and EDIT opens the window.
    void ConnectAndEdit() {
        StoreInSimulator(settings, program);
        ListSimulator();
        ConnectThroughToolbar(1);
        ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
        OpenEditWindow();
    }

    DeviceEditWindow& W() { return app->EditWindow().Window(); }
    DeviceTables::ProgramImage& Image() { return DeviceTables::ProgramImages[kSlot]; }

    // The output's channel page from the page bar.
    void ShowOutput(int o) {
        ShowEditPage(qint16(4 + o));
        QApplication::processEvents();
    }

    static void Type(QLineEdit* box, const QString& text) {
        ASSERT_TRUE(UserDriver::Type(box, text));
    }

    // Opens a combo's popup and chooses item i of the main window's menu.
    void Choose(ChoiceBox* combo, int i) {
        ASSERT_TRUE(UserDriver::Click(combo));
        ASSERT_TRUE(Main().GenericMenuItem[i]->isVisible());
        ASSERT_TRUE(UserDriver::ChooseMenuItem(Main().GenericMenuItem[i]->text()));
    }

    static int Address(const std::vector<quint8>& f) { return (f[4] << 16) | (f[5] << 8) | f[6]; }
    static int Length(const std::vector<quint8>& f) { return (f[7] << 8) | f[8]; }

    DeviceTables::SettingsBlock settings{};
    DeviceTables::ProgramImage program{};
};
