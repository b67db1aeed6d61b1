// The edit window's factory recall on a connected amplifier: confirmed, the amplifier recalls
// its factory program, the program is read back and the window and its title show it; declined,
// nothing reaches the amplifier.
#include "rackpilot/app/tests/editprogramfixture.h"
#include "rackpilot/dynamics/ucgain.h"
#include "rackpilot/widgets/uccombo.h"

namespace {
namespace PF = ModVar::ProgramField;

class EditToolbarTest : public EditProgramTest {
protected:
    static void Name(ModVar::ProgramImage& image, const char* name) {
        const QByteArray n = QByteArray(name).leftJustified(16);
        for (int i = 0; i < 16; ++i) image[PF::kName + i] = quint8(n[i]);
    }
};
}  // namespace

TEST_F(EditToolbarTest, FactoryRecallReadsTheRecalledProgramIntoTheWindow) {
    ModVar::ProgramImage factory = program;
    Name(program, "LIVE SHOW");
    program[PF::kOutputSource + 1] = 3;  // CH-B: (IN-A + IN-B) / 2
    program[PF::kInputGainHigh] = 1;     // input A at -12 dB
    program[PF::kInputGainLow] = 164;
    Name(factory, "FACTORY");
    ModVar::ProgramImages[0] = factory;
    ASSERT_TRUE(ModVar::PackProgram(0, 0));
    sim.SetFactoryProgram(std::span(ModVar::TransferBuf).first(ModVar::kProgramBlockSize));
    ModVar::ProgramImages[0] = {};
    ConnectAndEdit();
    ShowEditPage(9);
    ASSERT_EQ(W().UCComboSrc[1]->Caption(), ModLanguageStrings::SourceNames[3]);

    auto& boxes = TestSupport::MessageBoxes();
    boxes.QueueAnswer(Platform::MsgResult::No);
    ASSERT_TRUE(UserDriver::Click(W().ImageBtn[14]));
    EXPECT_TRUE(DeviceFrames().empty());
    EXPECT_EQ(Image()[PF::kOutputSource + 1], 3);

    boxes.QueueAnswer(Platform::MsgResult::Yes);
    ASSERT_TRUE(UserDriver::Click(W().ImageBtn[14]));
    ASSERT_EQ(boxes.Shown().size(), 2u);
    const auto frames = DeviceFrames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(ProgramTesting::Hex(frames[0]), "F0 46 01 20 00 00 00 00 00 00 00 00 F7");
    EXPECT_FALSE(FramesOf(ModRxTx::CmdReadBlock).empty());  // the program read back
    EXPECT_EQ(Image()[PF::kOutputSource + 1], 0);
    EXPECT_EQ(W().UCComboSrc[1]->Caption(), ModLanguageStrings::SourceNames[0]);
    EXPECT_EQ(W().UCGains[0]->Text1(0)->text(), "0");
    EXPECT_TRUE(W().windowTitle().endsWith(" - P1: FACTORY")) << W().windowTitle().toStdString();
    EXPECT_EQ(ModRxTx::Busy, 0);
    EXPECT_EQ(ModVar::DeviceTable[kSlot].Connected, -1);
}
