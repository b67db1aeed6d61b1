// The edit window's crossover handlers in the running program, driven through the user-level
// driver, with the frames the simulator received: crossover mode and its question, the FIR
// panel's taps and bypass, the high/low-pass entries and the latency link, and edits the
// amplifier never answered.
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <cctype>
#include <functional>

#include "common/bridge/tests/rawpeer.h"
#include "common/widgets/choicebox.h"
#include "common/widgets/flatpushbutton.h"
#include "common/widgets/updownstepper.h"
#include "platform/color.h"
#include "platform/testsupport/testdialogs.h"
#include "rackpilot/app/tests/crossoverwindowfixture.h"
#include "rackpilot/dspmath/crossoverquestion.h"
#include "rackpilot/editwin/designparts.h"
#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/editwin/editwindowhost.h"
#include "rackpilot/editwin/outputstrip.h"
#include "rackpilot/editwin/stripcontrols.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/handover.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/mainwin/dialogstate.h"

namespace {
namespace PF = DeviceTables::ProgramField;
using ProgramTesting::Hex;

TEST_F(CrossoverWindowTest, FirPanelTapsWindowAndTheSwitchToFirPlusIir) {
    program[PF::kXoverMode + 0] = 1;  // output 1: FIR+IIR, designed low-pass FIR
    program[PF::kFirType + 0] = 1;
    program[PF::kFirTapCountHigh + 0] = 0;
    program[PF::kFirTapCountLow + 0] = 100;
    program[PF::kFirFreq2 + 0] = 0x03;  // 1000 Hz
    program[PF::kFirFreq2 + 4] = 0xE8;
    program[PF::kFirWindow + 0] = 1;
    program[PF::kFirAttenuation + 0] = 59;
    ConnectAndEdit();
    ShowOutput(0);
    EXPECT_EQ(W().TextTaps->text(), "100");
    EXPECT_EQ(W().TextAtt->text(), "80");
    sim.ClearLog();

    Type(W().TextTaps, "600");
    EXPECT_EQ(Image()[PF::kFirTapCountHigh], 2);
    EXPECT_EQ(Image()[PF::kFirTapCountLow], 0);
    EXPECT_EQ(W().TextTaps->text(), "512");
    const auto frames = DeviceFrames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(Hex(frames.back()), "F0 46 01 10 00 00 00 00 00 00 00 00 F7");  // load output 1
    EXPECT_EQ(sim.Memory(192 + DeviceTables::FieldOffsets().FirTapCountHigh, 8)[0], 2);

    Choose(W().ComboWinType, 4);  // Hamming
    EXPECT_EQ(Image()[PF::kFirWindow], 4);
    EXPECT_EQ(Image()[PF::kFirAttenuation], 32);
    EXPECT_FALSE(W().TextAtt->isEnabled());
    EXPECT_EQ(W().TextAtt->text(), "53");

    ShowOutput(1);  // output 2: IIR+FIR with a file FIR (type 4)
    Choose(W().ComboXoverMode, 1);
    EXPECT_EQ(Image()[PF::kXoverMode + 1], 1);
    EXPECT_EQ(Image()[PF::kFirType + 1], 3);
    EXPECT_EQ(Image()[PF::kFirTapCountHigh + 1], 2);
    EXPECT_EQ(Image()[PF::kFirTapCountLow + 1], 0);
    const auto& taps = DeviceTables::FirTaps[DeviceTables::FirTapIndex(kSlot, 1)].Taps;
    EXPECT_EQ(taps[0], 0x200000);
    EXPECT_TRUE(std::all_of(taps.begin() + 1, taps.end(), [](qint32 t) { return t == 0; }));
    EXPECT_EQ(Hex(sim.Memory(kTapsAddress + kTapBytes, 6)), "20 00 00 00 00 00");
}

TEST_F(CrossoverWindowTest, ModeChangeWritesTheFirThenTheModeThenTheAlignment) {
    program[PF::kFirType + 0] = 1;  // a designed FIR kept by the switch to FIR+IIR
    program[PF::kFirTapCountHigh + 0] = 2;
    program[PF::kFirTapCountLow + 0] = 0;
    program[PF::kFirFreq2 + 0] = 0x03;
    program[PF::kFirFreq2 + 4] = 0xE8;
    program[PF::kFirWindow + 0] = 1;
    program[PF::kFirAttenuation + 0] = 59;
    program[PF::kLatencyLink] = 0x03;  // outputs 1 and 2 aligned
    ConnectAndEdit();
    ShowOutput(0);
    sim.ClearLog();

    Choose(W().ComboXoverMode, 1);
    const auto frames = DeviceFrames();
    auto mode = std::find_if(frames.begin(), frames.end(),
                             [](const auto& f) { return f[3] == DeviceLink::CmdXoverMode; });
    ASSERT_NE(mode, frames.end());
    EXPECT_EQ(Hex(*mode), "F0 46 01 26 00 01 00 00 00 00 00 00 F7");
    // Before it only block writes, the last ones the 1536 tap bytes of output 1.
    int tapBytes = 0;
    for (auto f = frames.begin(); f != mode; ++f) {
        ASSERT_EQ((*f)[3], DeviceLink::CmdWriteBlock);
        if (Address(*f) >= kTapsAddress && Address(*f) < kTapsAddress + kTapBytes)
            tapBytes += Length(*f);
    }
    EXPECT_EQ(tapBytes, kTapBytes);
    const auto& last = *(mode - 1);
    EXPECT_EQ(Address(last) + Length(last), kTapsAddress + kTapBytes);
    // After it the alignment delays of the latency link, and nothing else.
    ASSERT_NE(mode + 1, frames.end());
    for (auto f = mode + 1; f != frames.end(); ++f) {
        EXPECT_EQ((*f)[3], DeviceLink::CmdDelay);
        EXPECT_EQ((*f)[4], 0x04);
    }
    EXPECT_EQ(std::count_if(frames.begin(), frames.end(),
                            [](const auto& f) { return f[3] == DeviceLink::CmdFirLoad; }),
              0);
}

TEST_F(CrossoverWindowTest, ModeChangeStopsWhereTheDeviceStopsAnswering) {
    ConnectAndEdit();
    ShowOutput(0);
    sim.ClearLog();
    // Only the block writes go unanswered: a fully silent amplifier could first be lost to the
    // meter poll, and the change would then be an off-line edit.
    sim.SetFault(AmpSim::Fault::FailCommand, DeviceLink::CmdWriteBlock);
    TestSupport::MessageBoxes().Clear();
    Choose(W().ComboXoverMode, 1);
    // Checked while the amplifier still fails the writes: once it answers again, the meter poll
    // may bring over what it holds.
    EXPECT_EQ(Image()[PF::kXoverMode], 0);  // the program keeps the mode it knows
    EXPECT_EQ(Image()[PF::kFirType], 4);
    EXPECT_TRUE(FramesOf(DeviceLink::CmdXoverMode).empty());
    sim.SetFault(AmpSim::Fault::None);
}

TEST_F(CrossoverWindowTest, FirBypassAndTheQuestionBeforeACrossoverIsDiscarded) {
    program[PF::kXoverMode + 1] = 1;  // output 2 in FIR+IIR: changing it asks first
    ConnectAndEdit();
    ShowOutput(0);
    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Click(W().BtnFirByp));
    const auto frames = DeviceFrames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(Hex(frames[0]), "F0 46 01 21 00 01 00 00 00 00 00 00 F7");
    EXPECT_EQ(Image()[PF::kFirBypass], 0x01);
    EXPECT_EQ(W().BtnFirByp->Status(), 0);

    ShowOutput(1);
    sim.ClearLog();
    bool asked = false;
    UserDriver::WhenModal([&asked](QWidget* modal) {
        auto* warning = qobject_cast<AskAgainDialog*>(modal);
        if (!warning) {
            modal->close();
            return;
        }
        asked = true;
        EXPECT_TRUE(UserDriver::Click(warning->LabelBtn[1]));  // No
        if (warning->isVisible()) warning->close();
    });
    Choose(W().ComboXoverMode, 0);
    EXPECT_TRUE(asked);
    EXPECT_EQ(Image()[PF::kXoverMode + 1], 1);
    EXPECT_TRUE(DeviceFrames().empty());
    EXPECT_EQ(DeviceLink::Busy, 0);
}

TEST_F(CrossoverWindowTest, HighPassEntryMirSlopesAndTheLatencyLink) {
    program[PF::kXoverMode + 2] = 2;  // output 3: MIR
    ConnectAndEdit();
    // The latency link of output 3 from the routing page.
    sim.ClearLog();
    const quint8 before = Image()[PF::kLatencyLink];
    ASSERT_TRUE(UserDriver::Click(W().LatencyInfo->LabelInfoOutLatency[2]));
    EXPECT_EQ(Image()[PF::kLatencyLink], quint8(before ^ 0x04));
    auto frames = DeviceFrames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(std::count_if(frames.begin(), frames.end(),
                            [](const auto& f) { return f[3] == DeviceLink::CmdWriteBlock; }),
              1);
    EXPECT_TRUE(Hex(frames.back()).startsWith("F0 46 01 15 00 04 C7 00 01 "));
    EXPECT_EQ(frames.back()[9], Image()[PF::kLatencyLink]);  // the payload byte
    for (std::size_t i = 0; i + 1 < frames.size(); ++i)
        EXPECT_EQ(frames[i][3], DeviceLink::CmdDelay);

    ShowOutput(0);
    sim.ClearLog();
    Type(W().TextHpLp[0], "5");
    EXPECT_EQ(Image()[PF::kHighPassFreqHigh], 0);
    EXPECT_EQ(Image()[PF::kHighPassFreqLow], 20);
    frames = DeviceFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(Hex(frames[0]), "F0 46 01 0C 00 00 00 14 00 00 00 00 F7");

    ShowOutput(2);
    ASSERT_TRUE(UserDriver::Click(W().ComboXpLp[4]));
    std::vector<int> offered;
    for (int i = 0; i < MainWindowState::kGenericMenuItems; ++i)
        if (Main().GenericMenuItem[i]->isVisible()) offered.push_back(i);
    EXPECT_EQ(offered, (std::vector<int>{0, 6, 7, 11, 12}));
    sim.ClearLog();
    // -24 dB/oct BW: one redesign and one load, no IIR
    ASSERT_TRUE(UserDriver::ChooseMenuItem(Main().GenericMenuItem[6]->text()));
    EXPECT_EQ(Image()[PF::kFirHighPassSlope + 2], 6);
    frames = DeviceFrames();
    EXPECT_EQ(std::count_if(frames.begin(), frames.end(),
                            [](const auto& f) { return f[3] == DeviceLink::CmdHpLpFilter; }),
              0);
    EXPECT_EQ(
        std::count_if(frames.begin(), frames.end(),
                      [](const auto& f) { return f[3] == DeviceLink::CmdFirLoad && f[4] == 2; }),
        1);
}

// The question before a crossover in use is discarded: closed without an answer it keeps the
// mode; with "do not show again" ticked and Yes the mode changes, and a later change on another
// output in use goes ahead without asking.
TEST_F(CrossoverWindowTest, TheCrossoverQuestionClosedAnsweredAndNotAskedAgain) {
    program[PF::kXoverMode + 1] = 1;  // outputs 2 and 3 in FIR+IIR: a change asks first
    program[PF::kXoverMode + 2] = 1;
    ConnectAndEdit();
    ShowOutput(1);
    int asked = 0;
    const auto answer = [&](bool tickAndYes) {
        UserDriver::WhenModal([&asked, tickAndYes](QWidget* modal) {
            auto* warning = qobject_cast<AskAgainDialog*>(modal);
            ++asked;
            if (warning && tickAndYes) {
                EXPECT_TRUE(UserDriver::Click(warning->NoShowCheck));
                // Ticked, the text turns orange, as dark as it must be to read on the face.
                EXPECT_EQ(warning->TextLines[2]->palette().color(QPalette::WindowText),
                          Platform::ReadableOn(QColor(250, 160, 28),
                                               warning->palette().color(QPalette::Window)));
                EXPECT_EQ(UserDriver::ContrastProblems(warning).join('\n').toStdString(), "");
                EXPECT_TRUE(UserDriver::Click(warning->LabelBtn[0]));  // Yes
            }
            if (modal->isVisible()) modal->close();
        });
    };
    sim.ClearLog();
    answer(false);
    Choose(W().ComboXoverMode, 0);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Image()[PF::kXoverMode + 1], 1);
    EXPECT_TRUE(DeviceFrames().empty());

    answer(true);
    Choose(W().ComboXoverMode, 0);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Image()[PF::kXoverMode + 1], 0);
    auto modes = FramesOf(DeviceLink::CmdXoverMode);
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(Hex(modes[0]), "F0 46 01 26 01 00 00 00 00 00 00 00 F7");

    ShowOutput(2);
    sim.ClearLog();
    answer(false);  // a question now would count and be closed
    Choose(W().ComboXoverMode, 2);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Image()[PF::kXoverMode + 2], 2);
    modes = FramesOf(DeviceLink::CmdXoverMode);
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(Hex(modes[0]), "F0 46 01 26 02 02 00 00 00 00 00 00 F7");
}


// An output whose mode byte names no crossover mode (taken over from an amplifier): no frame and
// no mode caption are shown, not those of the output shown before; a mode chosen from the list
// is taken without a question.
TEST_F(CrossoverWindowTest, AnUnnamedModeShowsNoCaptionAndTakesAChosenMode) {
    program[PF::kXoverMode + 0] = 2;
    program[PF::kXoverMode + 1] = 5;
    ConnectAndEdit();
    ShowOutput(0);
    EXPECT_EQ(W().ComboXoverMode->MyCaption, LanguageTexts::XoverModeNames[2]);
    ShowOutput(1);
    EXPECT_EQ(W().ComboXoverMode->MyCaption, QString());
    for (QWidget* frame : W().FrameXoverMode) EXPECT_FALSE(frame->isVisible());
    sim.ClearLog();
    Choose(W().ComboXoverMode, 0);
    EXPECT_EQ(Image()[PF::kXoverMode + 1], 0);
    EXPECT_EQ(W().ComboXoverMode->MyCaption, LanguageTexts::XoverModeNames[0]);
    EXPECT_TRUE(W().FrameXoverMode[0]->isVisible());
    const auto modes = FramesOf(DeviceLink::CmdXoverMode);
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(Hex(modes[0]), "F0 46 01 26 01 00 00 00 00 00 00 00 F7");
}

// An edit of the high/low-pass, the FIR bypass or the latency link that the amplifier does not
// answer: the link reports the loss, and the window shows what the amplifier holds.
struct UnansweredEdit {
    const char* what;
    quint8 command;  // the frame left without an answer
    int offset;      // the image byte the edit changes
    qint16 page;
    std::function<void(DeviceEditWindow&, RackMainWindow&)> edit;
    std::function<QString(DeviceEditWindow&)> shown;  // what the control shows
};
void PrintTo(const UnansweredEdit& e, std::ostream* os) { *os << e.what; }

class UnansweredEditTest : public CrossoverWindowTest,
                           public testing::WithParamInterface<UnansweredEdit> {
protected:
    // Where the program block of the program's copy differs from the amplifier's (device order).
    std::vector<int> Drift() {
        std::vector<int> out;
        const auto packed = DeviceTables::PackProgram(DeviceTables::ProgramImages[kSlot]);
        const auto held = sim.Memory(192, DeviceTables::kProgramBlockSize);
        for (int i = 0; i < DeviceTables::kProgramBlockSize; ++i)
            if (packed[i] != held[i]) out.push_back(i);
        return out;
    }
};

TEST_P(UnansweredEditTest, TheWindowKeepsWhatTheAmplifierHolds) {
    const UnansweredEdit& c = GetParam();
    program[PF::kXoverMode + 1] = 2;  // output 2: MIR, high-pass slope set
    program[PF::kFirHighPassSlope + 1] = 7;
    program[PF::kXoverMode + 2] = 1;  // output 3: FIR + IIR
    ConnectAndEdit();
    ShowEditPage(c.page);
    const QString shown = c.shown(W());
    const DeviceTables::ProgramImage before = Image();
    const std::vector<int> drift = Drift();
    sim.SetFault(AmpSim::Fault::FailCommand, c.command);
    TestSupport::MessageBoxes().Clear();
    c.edit(W(), Main());
    // The amplifier answers again at once: found again, the edit's blocks read back from it.
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    // The program's copy is the amplifier's again, at most apart from what the window itself set
    // when it loaded (values outside a control's range at its end).
    const std::vector<int> after = Drift();
    EXPECT_TRUE(std::includes(drift.begin(), drift.end(), after.begin(), after.end()))
        << testing::PrintToString(after);
    // The control shows the change only where the amplifier holds it (a block write it took
    // before the unanswered command).
    EXPECT_EQ(c.shown(W()) == shown, Image()[c.offset] == before[c.offset]);
    sim.SetFault(AmpSim::Fault::None);
}

void ChooseItem(ChoiceBox* combo, RackMainWindow& main, int i) {
    ASSERT_TRUE(UserDriver::Click(combo));
    ASSERT_TRUE(UserDriver::ChooseMenuItem(main.GenericMenuItem[i]->text()));
}

const UnansweredEdit kUnansweredEdits[] = {
    {"high-pass typed", DeviceLink::CmdHpLpFilter, PF::kHighPassFreqLow, 4,
     [](DeviceEditWindow& w, RackMainWindow&) {
         ASSERT_TRUE(UserDriver::Type(w.TextHpLp[0], "250"));
     },
     [](DeviceEditWindow& w) { return w.TextHpLp[0]->text(); }},
    {"low-pass slope chosen", DeviceLink::CmdHpLpFilter, PF::kLowPassSlope, 4,
     [](DeviceEditWindow& w, RackMainWindow& m) { ChooseItem(w.ComboXpLp[1], m, 3); },
     [](DeviceEditWindow& w) { return w.ComboXpLp[1]->MyCaption; }},
    {"FIR bypassed", DeviceLink::CmdFirBypass, PF::kFirBypass, 4,
     [](DeviceEditWindow& w, RackMainWindow&) { ASSERT_TRUE(UserDriver::Click(w.BtnFirByp)); },
     [](DeviceEditWindow& w) { return QString::number(w.BtnFirByp->Status()); }},
    {"low latency switched", DeviceLink::CmdFirLoad, PF::kLowLatency, 5,
     [](DeviceEditWindow& w, RackMainWindow&) { ASSERT_TRUE(UserDriver::Click(w.BtnLatency)); },
     [](DeviceEditWindow& w) { return QString::number(w.BtnLatency->Status()); }},
    {"FIR taps typed", DeviceLink::CmdWriteBlock, PF::kFirTapCountHigh + 2, 6,
     [](DeviceEditWindow& w, RackMainWindow&) { ASSERT_TRUE(UserDriver::Type(w.TextTaps, "256")); },
     [](DeviceEditWindow& w) { return w.TextTaps->text(); }},
    {"FIR file loaded", DeviceLink::CmdWriteBlock, PF::kFirTapCountLow, 4,
     [](DeviceEditWindow& w, RackMainWindow&) {
         const QString path = QDir(qEnvironmentVariable("RACKPILOT_HOME")).filePath("Two.txt");
         QFile f(path);
         ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         f.write("0.5\r\n0.25\r\n");
         f.close();
         TestSupport::FileDialogs().QueueAnswer(path);
         ASSERT_TRUE(UserDriver::Click(w.ImageLoadFIR));
     },
     [](DeviceEditWindow& w) { return w.LabelFirTaps->text(); }},
    {"latency link of output 1", DeviceLink::CmdWriteBlock, PF::kLatencyLink, 9,
     [](DeviceEditWindow& w, RackMainWindow&) {
         ASSERT_TRUE(UserDriver::Click(w.LatencyInfo->LabelInfoOutLatency[0]));
     },
     [](DeviceEditWindow& w) {
         return EditDesign::ShapeFill(w.LatencyInfo->ShapeInfoOutLatency[0]).name();
     }},
};

INSTANTIATE_TEST_SUITE_P(Edits, UnansweredEditTest, testing::ValuesIn(kUnansweredEdits),
                         [](const testing::TestParamInfo<UnansweredEdit>& info) {
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
