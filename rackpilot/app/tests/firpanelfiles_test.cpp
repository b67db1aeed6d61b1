// FIR coefficient files through the edit window's FIR panel: the taps of one output saved with
// the save picture and loaded into another output with the load picture.
#include <QFile>
#include <QLabel>

#include "platform/blockcodec.h"
#include "platform/testsupport/testdialogs.h"
#include "rackpilot/app/tests/programfixture.h"
#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/editwin/editwindowhost.h"
#include "rackpilot/link/blockpack.h"

namespace {
namespace PF = DeviceTables::ProgramField;
using ProgramTesting::Hex;

constexpr int kTapsAddress = 2048;  // live taps of output o at 2048 + 1536 x o

class FirPanelFilesTest : public ProgramTest {
protected:
    void SetUp() override {
        AmpSim::Identity id;
        id.modelByte = 0x20;  // model 2, four outputs
        sim.SetIdentity(id);
        ProgramTest::SetUp();
    }

    // Output 1 holds a loaded FIR of three taps (0.5, -2^-21, 1.25); the others one tap of 0.
    void ConnectAndEdit() {
        DeviceTables::SettingsBlock settings{};
        DeviceTables::ProgramImage program{};
        for (int o = 0; o < 4; ++o) {
            program[PF::kOutputGainHigh + o] = 2;
            program[PF::kOutputGainLow + o] = 88;
            program[PF::kLowPassFreqHigh + o] = 0x4E;  // 20000 Hz
            program[PF::kLowPassFreqLow + o] = 0x20;
            program[PF::kFirType + o] = 4;
            program[PF::kFirTapCountLow + o] = o == 0 ? 3 : 1;
        }
        StoreInSimulator(settings, program);
        sim.SetMemory(kTapsAddress,
                      std::vector<quint8>{0x10, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x28, 0x00, 0x00});
        ListSimulator();
        ConnectThroughToolbar(1);
        ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
        OpenEditWindow();
    }

    DeviceEditWindow& W() { return app->EditWindow().Window(); }

    QLabel* ShownSavePicture() {
        for (QLabel* l : W().ImageSaveFirFix)
            if (l->isVisible()) return l;
        return nullptr;
    }
};

TEST_F(FirPanelFilesTest, TapsSavedFromOneOutputLoadIntoAnother) {
    ConnectAndEdit();
    ShowEditPage(4);
    QLabel* save = ShownSavePicture();
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("FIR")));
    const QString path = home.filePath("FIR/Main EQ.saf");
    TestSupport::MessageBoxes().Clear();
    TestSupport::FileDialogs().QueueAnswer(path);
    ASSERT_TRUE(UserDriver::Click(save));
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
    ASSERT_EQ(TestSupport::FileDialogs().Asked().size(), 1u);
    EXPECT_EQ(TestSupport::FileDialogs().Asked()[0].Kind, Platform::FileDialogRequest::Mode::Save);
    EXPECT_EQ(QDir::cleanPath(TestSupport::FileDialogs().Asked()[0].Path), home.filePath("FIR"));

    // The file: the plain block's upper bound 9, the encoded block's, then the encoded block of
    // the marker "S" and the three taps, most significant byte first.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_GE(bytes.size(), 4);
    EXPECT_EQ(quint8(bytes[0]) | (quint8(bytes[1]) << 8), 9);
    const int encodedUpper = quint8(bytes[2]) | (quint8(bytes[3]) << 8);
    ASSERT_EQ(bytes.size(), 4 + encodedUpper + 1);
    const std::vector<quint8> encoded(bytes.begin() + 4, bytes.end());
    const auto plain = Platform::BlockCodec().Decode(encoded, 10);
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(Hex(*plain), "53 10 00 00 FF FF FF 28 00 00");

    ShowEditPage(5);
    sim.ClearLog();
    TestSupport::FileDialogs().QueueAnswer(path);
    ASSERT_TRUE(UserDriver::Click(W().ImageLoadFIR));
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
    const auto& image = DeviceTables::ProgramImages[kSlot];
    EXPECT_EQ(image[PF::kFirTapCountHigh + 1], 0);
    EXPECT_EQ(image[PF::kFirTapCountLow + 1], 3);
    EXPECT_EQ(DeviceTables::FirTaps[DeviceTables::FirTapIndex(kSlot, 1)].Name, "Main EQ");
    EXPECT_EQ(Hex(sim.Memory(kTapsAddress + 1536, 12)), "10 00 00 FF FF FF 28 00 00 00 00 00");
    EXPECT_FALSE(FramesOf(DeviceLink::CmdFirLoad).empty());
}

}  // namespace
