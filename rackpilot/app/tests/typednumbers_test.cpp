// Numbers typed into the edit window's boxes reach the amplifier as typed or are refused with a
// message: a sign typed over a selected value, select-all in the delay box, and numbers too large
// for the box's whole-number type.
#include "rackpilot/app/tests/editprogramfixture.h"
#include "rackpilot/dynamics/ucgain.h"
#include "rackpilot/editwin/ucblockinput.h"
#include "rackpilot/editwin/ucblockoutput.h"
#include "rackpilot/link/modlanguage.h"
#include "rackpilot/widgets/ucbtnpage.h"
#include "rackpilot/widgets/uilayout.h"

namespace {
namespace PF = ModVar::ProgramField;

class TypedNumbersTest : public EditProgramTest {
protected:
    void ShowInput(int c) {
        ASSERT_TRUE(UserDriver::Click(W().UCBlockInp[c]->LabelBlockTitle(0)));
        ASSERT_EQ(ModDevice::EditChannel[kSlot], c);
    }
    void ShowOutput(int o) {
        ASSERT_TRUE(UserDriver::Click(W().UCBlockOut[o]->LabelBlockTitle(0)));
        ASSERT_EQ(ModDevice::EditChannel[kSlot], 4 + o);
    }
};

TEST_F(TypedNumbersTest, AMinusTypedOverTheSelectedGainSendsTheNegativeValue) {
    ConnectAndEdit();
    ShowInput(0);
    QLineEdit* box = W().UCGains[8]->Text1(0);
    ASSERT_EQ(box->text(), "0");
    ASSERT_TRUE(UserDriver::Type(box, "-3"));  // click, Ctrl+A, "-", "3", Enter
    EXPECT_EQ(box->text(), "-3");
    EXPECT_EQ(Sent(), QStringList{Frame("04 00 00 02 3A")});  // code 570: -3 dB
    EXPECT_TRUE(BoxTexts().isEmpty());
}

TEST_F(TypedNumbersTest, SelectAllInTheDelayBoxReplacesTheOldEntry) {
    ConnectAndEdit();
    ShowOutput(1);
    ASSERT_TRUE(UserDriver::Type(W().TextDly, "12.5"));
    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Type(W().TextDly, "7"));  // Ctrl+A must select "12.5"
    EXPECT_EQ(Image()[PF::kDelayLow + 1], 7);
    EXPECT_EQ(Image()[PF::kDelayFine + 1], 0);
    EXPECT_EQ(Sent(), QStringList{Frame("06 01 01 00 07 00")});
}

TEST_F(TypedNumbersTest, NumbersBeyondThirtyTwoBitsAreRefusedAndNothingIsSent) {
    program[PF::kXoverMode + 0] = 1;  // output 1: FIR+IIR with a designed FIR of 100 taps
    program[PF::kFirType + 0] = 1;
    program[PF::kFirTapCountLow + 0] = 100;
    program[PF::kFirFreq2 + 0] = 0x03;  // 1000 Hz
    program[PF::kFirFreq2 + 4] = 0xE8;
    ConnectAndEdit();
    ShowOutput(0);
    struct Case {
        const char* box;
        QLineEdit* field;
        QString typed, shownAfter;
    };
    const Case cases[] = {
        {"taps", W().TextTaps, "2147483648", "100"},
        {"taps", W().TextTaps, "-99999999999", "100"},
        {"high-pass", W().TextHpLp[2], "2147483648", "100"},
        {"high-pass", W().TextHpLp[2], "1e3", "100"},  // no exponent in a typed number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.box, c.typed).toStdString());
        sim.ClearLog();
        TestSupport::MessageBoxes().Clear();
        const ModVar::ProgramImage before = Image();
        ASSERT_TRUE(UserDriver::Type(c.field, c.typed));
        EXPECT_EQ(BoxTexts(), QStringList{ModLanguage::GetString("StrWrongValue")});
        EXPECT_TRUE(Sent().isEmpty());
        EXPECT_TRUE(Image() == before);
        EXPECT_EQ(c.field->text(), c.shownAfter);
    }
    // In range, the box's own limits still hold.
    sim.ClearLog();
    TestSupport::MessageBoxes().Clear();
    ASSERT_TRUE(UserDriver::Type(W().TextTaps, "2147483647"));
    EXPECT_TRUE(BoxTexts().isEmpty());
    EXPECT_EQ(W().TextTaps->text(), "512");
    EXPECT_EQ(Image()[PF::kFirTapCountHigh], 2);
}
}  // namespace
