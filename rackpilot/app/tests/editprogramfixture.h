// rackpilot/app/tests/editprogramfixture.h — the running program with the simulated four-output
// amplifier connected (its settings and live program from the fixture) and the edit window
// opened by the tile's EDIT, as a user opens it.
#pragma once
#include <QLineEdit>
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/testsupport/userdriver.h"
#include "rackpilot/app/tests/programfixture.h"
#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/editwin/editwindowhost.h"
#include "rackpilot/groups/groupwindow.h"
#include "rackpilot/groups/groupwindows.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/grouprecord.h"
#include "rackpilot/link/groupservices.h"

// Silences the amplifier once `frames` frames other than meter reads have reached it. Used with a
// lost reply, whose time-out leaves ample time: the amplifier then stays silent when the program
// tries to reach it again.
class SilentAfterFrames {
public:
    explicit SilentAfterFrames(AmpSim::Simulator& s, std::size_t frames = 1)
        : m_thread([&s, frames, this] {
              while (!m_stop && s.FramesWithout(DeviceLink::CmdReadMeters).size() < frames)
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              if (!m_stop) s.SetFault(AmpSim::Fault::Silent);
          }) {}
    ~SilentAfterFrames() {
        m_stop = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

class EditProgramTest : public ProgramTest {
protected:
    void SetUp() override {
        AmpSim::Identity id;
        id.modelByte = 0x20;  // model 2, four outputs
        sim.SetIdentity(id);
        ProgramTest::SetUp();
        namespace PF = DeviceTables::ProgramField;
        namespace SF = DeviceTables::SettingsField;
        const QByteArray name = QByteArrayLiteral("SIM").leftJustified(16);
        for (int i = 0; i < 16; ++i) settings[SF::kDeviceName + i] = quint8(name[i]);
        for (int c = 0; c < 4; ++c) {  // every channel at 0 dB, plain crossovers
            program[PF::kInputGainHigh + c] = program[PF::kOutputGainHigh + c] = 2;
            program[PF::kInputGainLow + c] = program[PF::kOutputGainLow + c] = 88;
            program[PF::kHighPassFreqLow + c] = 100;
            program[PF::kLowPassFreqHigh + c] = 0x4E;  // 20000 Hz
            program[PF::kLowPassFreqLow + c] = 0x20;
            program[PF::kFirType + c] = 4;
            program[PF::kFirTapCountLow + c] = 1;
        }
    }

    // The simulator takes the fixture's settings and program (device form).
    void PutDeviceState() { StoreInSimulator(settings, program); }

    // Connects (reading the device) and opens the edit window from the tile.
    void ConnectAndEdit() {
        PutDeviceState();
        ListSimulator();
        ConnectThroughToolbar(1);
        ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
        ASSERT_TRUE(UserDriver::Click(Tile(kSlot)->ImageEditDev));
        ASSERT_TRUE(app->EditWindow().IsOpen());
        ASSERT_TRUE(UserDriver::WaitShown(&W()));
        sim.ClearLog();
        TestSupport::MessageBoxes().Clear();
    }

    // A group "Mains" of input A, at 0 dB, shown in its own window (as a session brings it).
    GroupWindow* ShowGroupOfInputA() {
        GroupRecord& g = Main().Groups.GroupTable[0];
        g.Name = QStringLiteral("Mains");
        g.InUse = -1;
        g.Members[4 * kSlot] = -1;
        g.ChannelWords[kSlot] = -1;
        app->MainWindow().GroupServices.ShowGroupWindow(0);
        GroupWindow* window = app->GroupWindows().Existing(0);
        if (window) {
            EXPECT_TRUE(UserDriver::WaitShown(window));
        }
        return window;
    }

    DeviceEditWindow& W() { return app->EditWindow().Window(); }
    DeviceTables::ProgramImage& Image() { return DeviceTables::ProgramImages[kSlot]; }

    // Every frame the simulator received except the meter tick's reads, as hex.
    QStringList Sent() const {
        QStringList out;
        for (const auto& f : DeviceFrames()) out << ProgramTesting::Hex(f);
        return out;
    }

    // A processing frame of bus id 1: "F0 46 01 <cmd and parameters, padded to 8> F7".
    static QString Frame(const QString& body) {
        QStringList parts = body.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        while (parts.size() < 9) parts << QStringLiteral("00");
        return QStringLiteral("F0 46 01 ") + parts.join(QLatin1Char(' ')) + QStringLiteral(" F7");
    }

    QStringList BoxTexts() const {
        QStringList out;
        for (const auto& b : TestSupport::MessageBoxes().Shown()) out << b.Text;
        return out;
    }

    DeviceTables::SettingsBlock settings{};
    DeviceTables::ProgramImage program{};
};

// The suite of the edit window's frame tests, shared by their files.
class EditFramesTest : public EditProgramTest {};
