// Numbers typed into the edit window's boxes reach the amplifier as typed or are refused with a
// message: a sign typed over a selected value, select-all in the delay box, numbers too large
// for the box's whole-number type, and every box's ends, garbage and separators in two locales.
#include <optional>

#include "common/widgets/routingcell.h"
#include "common/widgets/uilayout.h"
#include "platform/testsupport/localescope.h"
#include "rackpilot/app/tests/editprogramfixture.h"
#include "rackpilot/dynamics/faderblock.h"
#include "rackpilot/dynamics/gainfader.h"
#include "rackpilot/dynamics/loudnessfilterpanel.h"
#include "rackpilot/dynamics/noisegatepanel.h"
#include "rackpilot/dynamics/peaklimiterpanel.h"
#include "rackpilot/dynamics/rmscompressorpanel.h"
#include "rackpilot/editwin/outputstrip.h"
#include "rackpilot/editwin/signalgeneratorpanel.h"
#include "rackpilot/groups/groupgainfader.h"
#include "rackpilot/groups/groupwindow.h"
#include "rackpilot/groups/groupwindows.h"
#include "rackpilot/link/groupservices.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/widgets/editpagebar.h"
#include "rackpilot/widgets/inputpeqeditor.h"
#include "rackpilot/widgets/outputpeqeditor.h"
#include "rackpilot/widgets/peqeditorbase.h"

namespace {
namespace PF = DeviceTables::ProgramField;

class TypedNumbersTest : public EditProgramTest {
protected:
    void ShowOutput(int o) {
        ASSERT_TRUE(UserDriver::Click(W().BlockOut[o]->LabelBlockTitle(0)));
        ASSERT_EQ(Main().Slots().EditChannel[kSlot], 4 + o);
    }
};

TEST_F(TypedNumbersTest, AMinusTypedOverTheSelectedGainSendsTheNegativeValue) {
    ConnectAndEdit();
    GroupWindow* w = ShowGroupOfInputA();
    ASSERT_NE(w, nullptr);
    const GroupRecord& g = Main().Groups.GroupTable[0];
    QLineEdit* box = w->GroupGainSlider()->ValueBox();
    ASSERT_EQ(box->text(), "0");
    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Type(box, "-3"));  // click, Ctrl+A, "-", "3", Enter
    EXPECT_EQ(box->text(), "-3");
    EXPECT_EQ(g.Gain, 90);                                    // 0.1 dB steps from -12 dB
    EXPECT_EQ(Sent(), QStringList{Frame("04 04 00 00 5A")});  // the member at -3 dB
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.box, c.typed).toStdString());
        sim.ClearLog();
        TestSupport::MessageBoxes().Clear();
        const DeviceTables::ProgramImage before = Image();
        ASSERT_TRUE(UserDriver::Type(c.field, c.typed));
        EXPECT_EQ(BoxTexts(), QStringList{InstalledText("StrWrongValue")});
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

// Every typed box of the edit window and a group window's gain, under a point and a comma locale: a
// value the box refuses brings a message and sends nothing, and the box shows its value again (the
// loudness boxes leave the refused text on show); a value it takes (range ends included) is shown
// as held, in the locale's separator, so typing the shown text again changes nothing and sends
// nothing else.
class TypedBoxesTest : public TypedNumbersTest, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        locale.emplace(GetParam());
        if (!locale->Active()) GTEST_SKIP() << GetParam() << " is not installed";
        TypedNumbersTest::SetUp();
    }
    void TearDown() override {
        TypedNumbersTest::TearDown();
        locale.reset();
    }
    std::optional<TestSupport::ProcessLocaleScope> locale;
};

TEST_P(TypedBoxesTest, RefusedValuesRestoreTheBoxAndTakenValuesAreShownAsHeld) {
    program[PF::kXoverMode + 0] = 1;  // output 1: FIR+IIR with a designed FIR of 100 taps
    program[PF::kFirType + 0] = 1;
    program[PF::kFirTapCountLow + 0] = 100;
    program[PF::kFirFreq2 + 0] = 0x03;
    program[PF::kFirFreq2 + 4] = 0xE8;
    ConnectAndEdit();
    DeviceEditWindow& w = W();
    struct Box {
        QString what;
        qint16 page;
        QLineEdit* box;
        bool keepsRefusedText = false;  // the loudness boxes leave a refused text on show
    };
    std::vector<Box> boxes;
    const auto block = [&](const char* what, qint16 page, Dynamics::FaderBlock* b) {
        for (int k = 0; k < b->ColumnCount(); ++k)
            boxes.push_back(
                {QStringLiteral("%1 %2").arg(what).arg(k), page, b->ValueBox(k), b == w.InpDLF});
    };
    const auto peqRow = [&](const char* what, qint16 page, const PeqEditorBase::Row& r) {
        boxes.push_back({QStringLiteral("%1 frequency").arg(what), page, r.TextPeqFreq});
        boxes.push_back({QStringLiteral("%1 gain").arg(what), page, r.TextPeqGain});
        boxes.push_back({QStringLiteral("%1 Q").arg(what), page, r.TextPeqQ});
    };
    block("input gain", 0, w.GainFaders[8]);
    block("gate", 0, w.InpGate);
    block("loudness", 0, w.InpDLF);
    peqRow("input band", 0, w.InpPeq->RowControls(0));
    block("level page gain", 8, w.GainFaders[5]);
    boxes.push_back({"mixing level", 9, w.MixerCells[0]->ValueBox()});
    boxes.push_back({"signal level", 9, w.SignalGenerator->ValueBox()});
    block("output gain", 4, w.GainFaders[8]);
    boxes.push_back({"delay", 4, w.TextDly});
    for (int k = 2; k < 4; ++k)
        boxes.push_back({QStringLiteral("FIR crossover %1").arg(k), 4, w.TextHpLp[k]});
    boxes.push_back({"taps", 4, w.TextTaps});
    boxes.push_back({"FIR attenuation", 4, w.TextAtt});
    boxes.push_back({"FIR low frequency", 4, w.TextLoFreq});
    for (int k = 0; k < 2; ++k)  // output 2 in IIR+FIR
        boxes.push_back({QStringLiteral("crossover %1").arg(k), 5, w.TextHpLp[k]});
    block("compressor", 4, w.OutRmsCmp);
    block("peak limiter", 4, w.OutPeakLimiter);
    peqRow("output band", 4, w.OutPeq->RowControls(0));  // once the output EQ is open

    const QString sep = QLocale().decimalPoint();
    const QStringList typed = {"",          "abc", "-",   ".",    "-,",  "99999999",
                               "-99999999", "0.5", "0,5", "1.25", "-2,5"};
    const auto check = [&](const Box& b) {
        for (const QString& t : typed) {
            SCOPED_TRACE(QStringLiteral("%1: \"%2\"").arg(b.what, t).toStdString());
            const QString shownBefore = b.box->text();
            const DeviceTables::ProgramImage before = Image();
            sim.ClearLog();
            TestSupport::MessageBoxes().Clear();
            ASSERT_TRUE(UserDriver::Type(b.box, t));
            const QString shown = b.box->text();
            const QStringList sent = Sent();
            const bool refused = !BoxTexts().isEmpty();
            if (refused || (sent.isEmpty() && Image() == before)) {
                if (!refused || !b.keepsRefusedText) {
                    EXPECT_EQ(shown, shownBefore);
                }
                EXPECT_TRUE(Image() == before);
                EXPECT_TRUE(sent.isEmpty()) << sent.join(" | ").toStdString();
                continue;
            }
            EXPECT_FALSE(shown.contains(sep == "," ? "." : ",")) << shown.toStdString();
            const DeviceTables::ProgramImage taken = Image();
            sim.ClearLog();
            QString retyped = shown;  // a ratio shows "n:1" and takes n
            if (retyped.endsWith(QLatin1String(":1"))) retyped.chop(2);
            ASSERT_TRUE(UserDriver::Type(b.box, retyped));
            EXPECT_TRUE(BoxTexts().isEmpty());
            EXPECT_EQ(b.box->text(), shown);
            EXPECT_TRUE(Image() == taken) << "the shown value is not the one held";
            const QStringList again = Sent();
            EXPECT_TRUE(again.isEmpty() || again == sent) << again.join(" | ").toStdString();
        }
    };
    for (const Box& b : boxes) {
        if (Main().Slots().EditChannel[kSlot] != b.page) ShowEditPage(b.page);
        if (b.box == w.OutPeq->RowControls(0).TextPeqFreq) {
            ASSERT_TRUE(UserDriver::Click(w.BtnEqOpen[0]));
        }
        EXPECT_TRUE(b.box->isVisible() && b.box->isEnabled()) << b.what.toStdString();
        if (b.box->isVisible() && b.box->isEnabled()) check(b);
    }

    // The gain of a group of input A, in the group's own window.
    GroupWindow* group = ShowGroupOfInputA();
    ASSERT_NE(group, nullptr);
    check({"group gain", -1, group->GroupGainSlider()->ValueBox()});
}

INSTANTIATE_TEST_SUITE_P(Locales, TypedBoxesTest, testing::ValuesIn(TestSupport::kTableLocales));
}  // namespace
