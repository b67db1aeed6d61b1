// Edits on the open edit window as a user makes them, and the frames the amplifier receives:
// linked channels (exactly the linked ones, after the edited one), band rows, faders, the signal
// generator, speaker drive, latency link, mixing cells, and locked controls taking no edit.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <functional>

#include "common/widgets/ucbutton.h"
#include "rackpilot/app/tests/editprogramfixture.h"
#include "rackpilot/dynamics/ucdlf.h"
#include "rackpilot/dynamics/ucgain.h"
#include "rackpilot/dynamics/ucgate.h"
#include "rackpilot/dynamics/ucpeaklimiter.h"
#include "rackpilot/dynamics/ucrmscmp.h"
#include "rackpilot/editwin/stripcontrols.h"
#include "rackpilot/editwin/ucblockinput.h"
#include "rackpilot/editwin/ucblockoutput.h"
#include "rackpilot/editwin/uclink.h"
#include "rackpilot/editwin/ucnoisegen.h"
#include "rackpilot/editwin/ucrout.h"
#include "rackpilot/link/modcommon.h"
#include "rackpilot/plots/frmplotedit.h"
#include "rackpilot/widgets/uccombo.h"
#include "rackpilot/widgets/ucpeqinp.h"
#include "rackpilot/widgets/ucpeqout.h"

namespace {
namespace PF = ModVar::ProgramField;
namespace SF = ModVar::SettingsField;

class EditFramesTest : public EditProgramTest {};

TEST_F(EditFramesTest, EachBlockEditedOnALinkedChannelReachesItsPartnersAfterIt) {
    program[PF::kInputLink] = 0x55;   // inputs A..D in the input group
    program[PF::kOutputLink] = 0x0A;  // outputs 1 and 2 a stereo pair, 3 and 4 free
    for (int ch = 0; ch < 4; ++ch) {  // band 2 of each input and band 0 of each output: 1 kHz
        program[ModVar::TableByte(PF::kInPeqFreqHigh, ch, 2)] = 3;
        program[ModVar::TableByte(PF::kInPeqFreqLow, ch, 2)] = 232;
        program[ModVar::TableByte(PF::kInPeqQ, ch, 2)] = 20;
        program[ModVar::TableByte(PF::kInPeqGain, ch, 2)] = 30;
        program[ModVar::TableByte(PF::kOutPeqFreqHigh, ch, 0)] = 3;
        program[ModVar::TableByte(PF::kOutPeqFreqLow, ch, 0)] = 232;
        program[ModVar::TableByte(PF::kOutPeqQ, ch, 0)] = 20;
        program[ModVar::TableByte(PF::kOutPeqGain, ch, 0)] = 30;
    }
    ConnectAndEdit();
    FrmEditDevice& w = W();
    const auto click = [](auto control) {
        return [control] { ASSERT_TRUE(UserDriver::Click(control)); };
    };
    const auto type = [](QLineEdit* box, const char* text) {
        return [box, text] { ASSERT_TRUE(UserDriver::Type(box, QString::fromLatin1(text))); };
    };
    // Frames of one command for each channel listed: "%1" in the body is the channel's number.
    const auto each = [](const char* body, std::initializer_list<int> channels) {
        QStringList out;
        for (int c : channels)
            out << Frame(QString::fromLatin1(body).arg(c, 2, 10, QLatin1Char('0')));
        return out;
    };
    struct Step {
        const char* what;
        qint16 page;
        std::function<void()> act;
        QStringList frames;
    };
    const Step steps[] = {
        {"input B gate off", 1, click(w.UCInpGate->OnOffButton()), each("0D %1 00 80 00", {1, 0, 2, 3})},
        {"input B loudness filter off", 1, click(w.UCInpDLF->OnOffButton()),
         each("22 %1 80 00 00 00", {1, 0, 2, 3})},
        {"input B mute", 1, click(w.UCBtnMute[8]), each("03 00 %1 01", {1, 0, 2, 3})},
        {"input B polarity", 1, click(w.UCBtnPolarity), each("05 00 %1 01", {1, 0, 2, 3})},
        {"input B equalizer bypass", 1, click(w.UCInpPeq->EqBypassButton()),
         each("08 00 %1 01", {1, 0, 2, 3})},
        {"input B band 2 gain", 1, type(w.UCInpPeq->RowControls(2).TextPeqOutGain, "6"),
         each("09 00 %1 02 00 03 E8 14 2A", {1, 0, 2, 3})},
        {"output 1 peak limiter off", 4, click(w.UCOutPeakLimiter->OnOffButton()),
         each("0B %1 00 80 0F", {0, 1})},
        {"output 1 delay", 4, type(w.TextDly, "12.5"), each("06 01 %1 00 0C 18", {0, 1})},
        {"output 1 mute", 4, click(w.UCBtnMute[8]), each("03 01 %1 01", {0, 1})},
        {"output 1 polarity", 4, click(w.UCBtnPolarity), each("05 01 %1 01", {0, 1})},
        {"output 1 equalizer bypass", 4, click(w.UCBtnOutPEQByp), each("08 01 %1 01", {0, 1})},
        {"output 1 high-pass typed", 4, type(w.TextHpLp[0], "250"),
         each("0C %1 00 00 FA 00", {0, 1})},
        {"output 1 FIR bypass", 4, click(w.UCBtnFirByp), each("21 %1 01", {0, 1})},
        {"output 2 band 0 gain", 5,
         [&] {
             ASSERT_TRUE(UserDriver::Click(w.UCBtnEqOpen[0]));
             ASSERT_TRUE(UserDriver::Type(w.UCOutPeq->RowControls(0).TextPeqOutGain, "-3"));
         },
         each("09 01 %1 00 00 03 E8 14 18", {1, 0})},
        {"output 3 mute, not linked", 6, click(w.UCBtnMute[8]), each("03 01 %1 01", {2})},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        ShowEditPage(s.page);
        sim.ClearLog();
        s.act();
        EXPECT_EQ(Sent(), s.frames);
    }
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
}

// Every control of a band row in the running program, on the input and the output editor:
// the frame it sends for the band (input A band 2, output 1 band 0; both 1 kHz, Q index 20).
TEST_F(EditFramesTest, EachControlOfABandRowSendsTheBandOnce) {
    program[ModVar::TableByte(PF::kInPeqFreqHigh, 0, 2)] = 3;
    program[ModVar::TableByte(PF::kInPeqFreqLow, 0, 2)] = 232;
    program[ModVar::TableByte(PF::kInPeqQ, 0, 2)] = 20;
    program[ModVar::TableByte(PF::kInPeqGain, 0, 2)] = 40;  // +5 dB
    program[ModVar::TableByte(PF::kOutPeqFreqHigh, 0, 0)] = 3;
    program[ModVar::TableByte(PF::kOutPeqFreqLow, 0, 0)] = 232;
    program[ModVar::TableByte(PF::kOutPeqQ, 0, 0)] = 20;
    program[ModVar::TableByte(PF::kOutPeqGain, 0, 0)] = 40;
    ConnectAndEdit();
    FrmEditDevice& w = W();
    struct Editor {
        const char* what;
        qint16 page;
        PeqEditorBase* editor;
        int band;
        const char* head;  // command, side, channel and band
    };
    const Editor editors[] = {{"input editor", 0, w.UCInpPeq, 2, "09 00 00 02"},
                              {"output editor", 4, w.UCOutPeq, 0, "09 01 00 00"}};
    for (const Editor& e : editors) {
        SCOPED_TRACE(e.what);
        ShowEditPage(e.page);
        if (e.page >= 4) ASSERT_TRUE(UserDriver::Click(w.UCBtnEqOpen[0]));
        const PeqEditorBase::Row& row = e.editor->RowControls(e.band);
        const auto stepAt = [&row](double xFraction) {
            return [&row, xFraction] {
                const QPoint at(int(row.QStep->width() * xFraction), row.QStep->height() / 2);
                ASSERT_TRUE(UserDriver::Click(row.QStep, at));
            };
        };
        struct Step {
            const char* what;
            std::function<void()> act;
            const char* rest;  // type, frequency, Q and gain bytes
        };
        const Step steps[] = {
            {"Q up", stepAt(0.75), "00 03 E8 15 28"},
            {"Q down", stepAt(0.25), "00 03 E8 14 28"},
            {"thumb double-click",
             [&] { ASSERT_TRUE(UserDriver::DoubleClick(row.ImgEQOutGain)); }, "00 03 E8 14 1E"},
            {"gain key up", [&] { ASSERT_TRUE(UserDriver::Key(row.SliderOut2, Qt::Key_Up)); },
             "00 03 E8 14 1F"},
            {"gain page down",
             [&] { ASSERT_TRUE(UserDriver::Key(row.SliderOut2, Qt::Key_PageDown)); },
             "00 03 E8 14 1A"},
            {"frequency typed below the range",
             [&] { ASSERT_TRUE(UserDriver::Type(row.TextPeqOutFreq, "5")); }, "00 00 14 14 1A"},
            {"Q typed", [&] { ASSERT_TRUE(UserDriver::Type(row.TextPeqOutQ, "2")); }, nullptr},
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            sim.ClearLog();
            s.act();
            const QStringList sent = Sent();
            ASSERT_EQ(sent.size(), 1) << sent.join(" | ").toStdString();
            if (s.rest)
                EXPECT_EQ(sent[0], Frame(QStringLiteral("%1 %2").arg(e.head, s.rest)));
            else
                EXPECT_TRUE(sent[0].startsWith(QStringLiteral("F0 46 01 %1 00 00 14").arg(e.head)))
                    << sent[0].toStdString();
        }
        EXPECT_EQ(row.TextPeqOutFreq->text(), "20");
        EXPECT_EQ(row.TextPeqOutQ->text(), "2");
    }
}


// The signal generator as a user works it: switched on, pink chosen, the fader thumb dragged to
// its top, a key on the fader; each step sends the generator's three bytes once.
TEST_F(EditFramesTest, TheSignalGeneratorSwitchTypeAndFaderSendTheirBytes) {
    ConnectAndEdit();
    ShowEditPage(9);
    UCNoiseGen* gen = W().UCNoiseGenerator;
    ASSERT_TRUE(UserDriver::Click(gen->LabelNoiseGenEnable()));
    EXPECT_EQ(Sent(), QStringList({Frame("0E 01 00 00")}));
    EXPECT_EQ(W().Label300[0]->text(), "W. NOISE");
    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Click(W().UCComboInpSrc[0]));  // greyed while the noise is on
    EXPECT_FALSE(Main().GenericMenu->isVisible());
    EXPECT_TRUE(Sent().isEmpty());

    ASSERT_TRUE(UserDriver::Click(gen->LabelOptionNoiseGenType(1)));
    EXPECT_EQ(Sent(), QStringList({Frame("0E 01 01 00")}));
    EXPECT_EQ(W().Label300[3]->text(), "P. NOISE");

    sim.ClearLog();
    QLabel* thumb = gen->ThumbSl();
    // The fader shows one thumb on one track: the slider holding the level lies under it.
    EXPECT_NEAR(gen->Slider1()->geometry().center().x(), thumb->geometry().center().x(), 1);
    const QPoint grab(thumb->width() / 2, thumb->height() / 2);
    ASSERT_TRUE(UserDriver::Drag(thumb, grab, grab - QPoint(0, 400)));
    QStringList sent = Sent();
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.back(), Frame("0E 01 01 28"));
    EXPECT_EQ(sent.removeDuplicates(), 0);
    EXPECT_EQ(gen->Text1()->text(), "0");

    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Key(thumb, Qt::Key_Down));  // the fader keeps the keyboard
    EXPECT_EQ(Sent(), QStringList({Frame("0E 01 01 27")}));
    EXPECT_EQ(gen->Text1()->text(), "-1");

    // The wheel over the fader's track scrolls the window, as over every other fader: it never
    // turns the generator up.
    sim.ClearLog();
    QSlider* track = gen->Slider1();
    const QPoint below(track->width() / 2, track->height() * 3 / 4);  // the thumb is at the top
    ASSERT_TRUE(UserDriver::Wheel(track, 1, below));
    ASSERT_TRUE(UserDriver::Wheel(track, -1, below));
    EXPECT_EQ(Sent(), QStringList());
    EXPECT_EQ(gen->Text1()->text(), "-1");
}


// An amplifier whose generator byte holds neither off nor on (0xFF, as unwritten memory reads)
// shows the generator off: the switch turns it on, and the next click off again.
TEST_F(EditFramesTest, TheSignalGeneratorShownOffFromAnUnknownStateSwitchesOn) {
    settings[SF::kNoiseGenerator] = 0xFF;
    ConnectAndEdit();
    ShowEditPage(9);
    UCNoiseGen* gen = W().UCNoiseGenerator;
    EXPECT_EQ(gen->LabelNoiseGenEnable()->text(), "OFF");
    ASSERT_TRUE(UserDriver::Click(gen->LabelNoiseGenEnable()));
    EXPECT_EQ(Sent(), QStringList({Frame("0E 01 00 00")}));
    EXPECT_EQ(gen->LabelNoiseGenEnable()->text(), "ON");
    EXPECT_EQ(W().Label300[0]->text(), "W. NOISE");
    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Click(gen->LabelNoiseGenEnable()));
    EXPECT_EQ(Sent(), QStringList({Frame("0E 00 00 00")}));
    EXPECT_EQ(gen->LabelNoiseGenEnable()->text(), "OFF");
}

// Every lockable output function locked for the user (greyed, or hidden with "HIDE LOCKED
// PARAM."): whatever the user does to the locked controls sends nothing and leaves the program
// as it was.
class LockedEditsTest : public EditFramesTest, public testing::WithParamInterface<bool> {};

TEST_P(LockedEditsTest, ALockedOutputFunctionTakesNoEditOnAnyOfItsControls) {
    const bool hide = GetParam();
    settings[SF::kLockedFunctions] = hide ? 0x08 : 0;  // function 11
    settings[SF::kLockedFunctions + 1] = 0xFF;         // functions 0..7
    program[ModVar::TableByte(PF::kOutPeqFreqHigh, 0, 0)] = 3;  // output 1, band 0: 1 kHz
    program[ModVar::TableByte(PF::kOutPeqFreqLow, 0, 0)] = 232;
    program[ModVar::TableByte(PF::kOutPeqQ, 0, 0)] = 20;
    program[ModVar::TableByte(PF::kOutPeqGain, 0, 0)] = 30;
    ConnectAndEdit();
    FrmEditDevice& w = W();
    const auto click = [](auto control) {
        return [control] { (void)UserDriver::Click(control); };
    };
    const auto type = [](QLineEdit* box, const char* text) {
        return [box, text] { (void)UserDriver::Type(box, QString::fromLatin1(text)); };
    };
    struct Case {
        const char* what;
        qint16 page;
        std::function<void()> act;
    };
    const Case kCases[] = {
        {"limiter switch", 4, click(w.UCOutPeakLimiter->OnOffButton())},
        {"limiter threshold", 4, type(w.UCOutPeakLimiter->Text1(0), "10")},
        {"compressor switch", 4, click(w.UCOutRmsCmp->OnOffButton())},
        {"speaker drive", 9, click(w.UCBlockOut[0]->LabelSpeakerDrive())},
        {"crossover mode", 4, click(w.UCComboXoverMode)},
        {"delay typed", 4, type(w.TextDly, "5")},
        {"gain typed", 4, type(w.UCGains[8]->Text1(0), "-6")},
        {"polarity", 4, click(w.UCBtnPolarity)},
        {"level page fader", 8, type(w.UCGains[4]->Text1(0), "-6")},
        {"mixing level", 9, type(w.UCRout1[0]->Text1(), "-6")},
        {"mixing switch", 9, click(w.UCRout1[0]->Image1())},
        {"equalizer switch", 4, click(w.UCBtnOutPEQByp)},
        {"equalizer mode", 4, click(w.UCComboEqMode[0])},
        {"equalizer file", 4, click(w.ImageLoadEQ[0])},
        {"FIR file", 4, click(w.ImageLoadFIR)},
        {"band handle on the plot", 4,
         [&] {
             FrmPlotEdit* plot = w.PlotWindow();
             ASSERT_NE(plot, nullptr);
             (void)UserDriver::Click(plot->LabelCursor);
             QLabel* handle = plot->Label5[12];  // output 1's band 0
             const QPoint grab(handle->width() / 2, handle->height() / 2);
             // Greyed, the handle is there but does not move; hidden, the plot is covered.
             EXPECT_EQ(bool(UserDriver::Drag(handle, grab, grab + QPoint(20, -40))), !hide);
         }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ShowEditPage(c.page);
        const ModVar::ProgramImage before = Image();
        sim.ClearLog();
        c.act();
        if (Main().GenericMenu->isVisible()) {
            ADD_FAILURE() << "a menu opened";
            Main().GenericMenu->close();
        }
        EXPECT_EQ(Sent(), QStringList());
        EXPECT_EQ(Image(), before);
        EXPECT_TRUE(TestSupport::FileDialogs().Asked().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(GreyedAndHidden, LockedEditsTest, testing::Bool());

// The whole window locked for the user ("GUI" lock): no click on any page or on the locked
// toolbar buttons changes the program, sends a command or opens a dialog.
TEST_F(EditFramesTest, TheLockedWindowTakesNoClick) {
    settings[SF::kUiLock] = 1;
    program[ModVar::TableByte(PF::kInPeqFreqHigh, 0, 0)] = 3;  // input A, band 0: 1 kHz
    program[ModVar::TableByte(PF::kInPeqFreqLow, 0, 0)] = 232;
    program[ModVar::TableByte(PF::kInPeqQ, 0, 0)] = 20;
    program[ModVar::TableByte(PF::kInPeqGain, 0, 0)] = 30;
    ConnectAndEdit();
    FrmEditDevice& w = W();
    int dialogs = 0;
    struct Case {
        const char* what;
        qint16 page;
        QWidget* control;
        QWidget* at = nullptr;  // clicked at the centre of this child of the control
    };
    const Case kCases[] = {
        {"input A mute block", 9, w.UCBlockInp[0], w.UCBlockInp[0]->LabelBlockMuteFix()},
        {"output 1 mute block", 9, w.UCBlockOut[0], w.UCBlockOut[0]->LabelBlockMuteFix()},
        {"output 1 speaker drive", 9, w.UCBlockOut[0]->LabelSpeakerDrive()},
        {"mixing cell switch", 9, w.UCRout1[0]->Image1()},
        {"latency link cell", 9, w.UCLatencyShow->LabelInfoOutLatency[0]},
        {"input link button", 9, w.UCInpLink->Label1(0)},
        {"whole-device mute", 9, w.UCBtnMute[10]},
        {"input A gate switch", 0, w.UCInpGate->OnOffButton()},
        {"toolbar Load", 4, w.ImageBtn[0]},
        {"toolbar Store", 4, w.ImageBtn[2]},
        {"toolbar Copy", 4, w.ImageBtn[16]},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ShowEditPage(c.page);
        const ModVar::ProgramImage before = Image();
        const ModVar::SettingsBlock settingsBefore = ModVar::DeviceSettings[kSlot];
        sim.ClearLog();
        UserDriver::WhenModal([&dialogs](QWidget* dialog) {
            ++dialogs;
            dialog->close();
        });
        // Greyed, not hidden: each is there to be clicked.
        EXPECT_TRUE(c.at ? UserDriver::Click(c.control, c.at->geometry().center())
                         : UserDriver::Click(c.control));
        UserDriver::CancelWaits();
        if (Main().GenericMenu->isVisible()) {
            ADD_FAILURE() << "a menu opened";
            Main().GenericMenu->close();
        }
        EXPECT_EQ(dialogs, 0);
        EXPECT_EQ(Sent(), QStringList());
        EXPECT_EQ(Image(), before);
        EXPECT_EQ(ModVar::DeviceSettings[kSlot], settingsBefore);
        EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
        dialogs = 0;
    }

    // The plot beside the locked pages stays usable to look at, but its band handles hold.
    ShowEditPage(0);
    FrmPlotEdit* plot = w.PlotWindow();
    ASSERT_NE(plot, nullptr);
    ASSERT_TRUE(UserDriver::Click(plot->LabelCursor));
    QLabel* handle = plot->Label5[0];
    sim.ClearLog();
    const QPoint grab(handle->width() / 2, handle->height() / 2);
    EXPECT_TRUE(UserDriver::Drag(handle, grab, grab + QPoint(20, -40)));
    EXPECT_EQ(Sent(), QStringList());
    EXPECT_EQ(Image()[ModVar::TableByte(PF::kInPeqGain, 0, 0)], 30);
}


// The speaker-drive popup of each model family: its items, the one checked for the stored load,
// and what the chosen item stores and sends.
class SpeakerDriveTest : public EditFramesTest, public testing::WithParamInterface<int> {};

struct DriveCase {
    quint8 modelByte;
    int output;
    quint8 storedByte;       // the output's pair byte before
    QStringList items;       // the popup's visible items
    int checked;             // the item carrying the check mark
    int chosen;              // the item chosen
    quint8 byteAfter;        // the pair byte after
    QStringList shownAfter;  // both outputs of the pair
};

const DriveCase kDriveCases[] = {
    // A load the family does not offer checks "8 Ohm"; the pair takes the same load.
    {0x80, 0, 0x44, {"70V (Hi-Z)", "8 Ohm", "4 Ohm"}, 1, 0, 0x22, {"70V (Hi-Z)", "70V (Hi-Z)"}},
    // Each output of the pair keeps its own load.
    {0x60, 1, 0x30, {"100V (Hi-Z)", "70V (Hi-Z)", "8 Ohm", "4 Ohm"}, 3, 1, 0x20,
     {"8 Ohm", "70V (Hi-Z)"}},
    {0x70, 0, 0x07, {"100V (Hi-Z)", "70V (Hi-Z)", "8 Ohm", "4 Ohm"}, 0, 0, 0x01,
     {"100V (Hi-Z)", "8 Ohm"}},
    {0x30, 1, 0x02, {"70V (Hi-Z)", "8 Ohm", "4 Ohm"}, 1, 2, 0x32, {"70V (Hi-Z)", "4 Ohm"}},
    {0x10, 2, 0x00, {"8 Ohm", "4 Ohm"}, 0, 1, 0x33, {"4 Ohm", "4 Ohm"}},
    // The checked item chosen again stores and sends its load again.
    {0x20, 3, 0x33, {"8 Ohm", "4 Ohm", "2 Ohm"}, 1, 1, 0x33, {"4 Ohm", "4 Ohm"}},
};

TEST_P(SpeakerDriveTest, TheFamilysPopupChecksTheStoredLoadAndTheChoiceReachesThePair) {
    const DriveCase& c = kDriveCases[GetParam()];
    AmpSim::Identity id = sim.GetIdentity();
    id.modelByte = c.modelByte;
    sim.SetIdentity(id);
    const int pairByte = PF::kOutputModes + c.output / 2;
    program[pairByte] = c.storedByte;
    ConnectAndEdit();
    ShowEditPage(9);
    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Click(W().UCBlockOut[c.output]->LabelSpeakerDrive()));
    ASSERT_TRUE(Main().GenericMenu->isVisible());
    QStringList items;
    int checked = -1;
    for (QAction* a : Main().GenericMenuItem) {
        if (!a->isVisible()) continue;
        if (a->isChecked()) checked = int(items.size());
        items << a->text();
    }
    EXPECT_EQ(items, c.items);
    EXPECT_EQ(checked, c.checked);
    ASSERT_TRUE(UserDriver::ChooseMenuItem(c.items[c.chosen]));
    EXPECT_EQ(Image()[pairByte], c.byteAfter);
    EXPECT_EQ(Sent(), QStringList({Frame(QStringLiteral("12 %1 %2")
                                             .arg(c.output / 2 * 2, 2, 16, QLatin1Char('0'))
                                             .arg(c.byteAfter, 2, 16, QLatin1Char('0'))
                                             .toUpper())}));
    const int first = c.output / 2 * 2;
    EXPECT_EQ(QStringList({W().UCBlockOut[first]->LabelSpeakerDriveFix()->text(),
                           W().UCBlockOut[first + 1]->LabelSpeakerDriveFix()->text()}),
              c.shownAfter);
}

INSTANTIATE_TEST_SUITE_P(Families, SpeakerDriveTest,
                         testing::Range(0, int(std::size(kDriveCases))));


// Outputs joined in the latency link through the strip's cells: the faster output is delayed
// by the difference, once, and each cell shows the common latency.
TEST_F(EditFramesTest, TheLatencyLinkDelaysTheFasterOutputByTheDifference) {
    program[PF::kXoverMode + 0] = 1;  // output 1: FIR + IIR, 255 samples
    program[PF::kFirLatencyHigh + 0] = 0;
    program[PF::kFirLatencyLow + 0] = 255;
    program[PF::kFirBypass] = 0x02;  // output 2: IIR + FIR with its FIR bypassed
    ConnectAndEdit();
    ShowEditPage(9);
    UCLatencyLink* strip = W().UCLatencyShow;
    ASSERT_TRUE(UserDriver::Click(strip->LabelInfoOutLatency[0]));
    ASSERT_TRUE(UserDriver::Click(strip->LabelInfoOutLatency[1]));
    const QStringList sent = Sent();
    ASSERT_EQ(sent.size(), 3) << sent.join(" | ").toStdString();
    EXPECT_TRUE(sent[0].startsWith("F0 46 01 15 00 04 C7 00 01 01")) << sent[0].toStdString();
    EXPECT_EQ(sent[1], Frame("06 04 01 05 0F"));  // the alignment, then the link byte
    EXPECT_TRUE(sent[2].startsWith("F0 46 01 15 00 04 C7 00 01 03")) << sent[2].toStdString();
    EXPECT_EQ(Image()[PF::kAlignDelayHigh + 1], 5);
    EXPECT_EQ(Image()[PF::kAlignDelayLow + 1], 15);
    EXPECT_EQ(strip->LabelInfoOutLatency[0]->text(), "5.312");
    EXPECT_EQ(strip->LabelInfoOutLatency[1]->text(), "5.312");
    EXPECT_EQ(strip->LabelInfoOutLatency[2]->text(), "0");

    // Output 1 leaves the link: output 2's alignment goes back to nothing.
    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Click(strip->LabelInfoOutLatency[0]));
    const QStringList after = Sent();
    ASSERT_EQ(after.size(), 2) << after.join(" | ").toStdString();
    EXPECT_EQ(after[0], Frame("06 04 01 00 00"));
}


// The faders of the page's blocks as a user works them: a double-click on the gain thumb, a
// thumb dragged to the top of its track, then a key on the fader it left focused; each step
// sends the block's command with the bytes the fader shows.
TEST_F(EditFramesTest, FaderThumbsDraggedClickedAndKeyedSendWhatTheyShow) {
    program[PF::kInputGainHigh] = 1;  // input A at -18 dB
    program[PF::kInputGainLow] = 164;
    ConnectAndEdit();
    FrmEditDevice& w = W();
    struct Step {
        const char* what;
        qint16 page;
        std::function<void()> act;
        QLineEdit* box;        // the value the fader shows afterwards
        QString shown;
        QString lastFrame;     // the last frame sent
    };
    const auto toTop = [](Dynamics::FaderBlock* block, int column) {
        return [block, column] {
            QWidget* thumb = block->ThumbSl(column);
            const QPoint grab(thumb->width() / 2, thumb->height() / 2);
            ASSERT_TRUE(UserDriver::Drag(thumb, grab, grab - QPoint(0, 400)));
        };
    };
    const auto key = [](Dynamics::FaderBlock* block, int column, int k) {
        return [block, column, k] { ASSERT_TRUE(UserDriver::Key(block->ThumbSl(column), k)); };
    };
    const Step steps[] = {
        {"gain double-click", 0,
         [&] { ASSERT_TRUE(UserDriver::DoubleClick(w.UCGains[8]->ThumbSl(0))); },
         w.UCGains[8]->Text1(0), "0", Frame("04 00 00 02 58")},
        {"gain to the top", 0, toTop(w.UCGains[8], 0), w.UCGains[8]->Text1(0), "12",
         Frame("04 00 00 02 D0")},
        {"gain key down", 0, key(w.UCGains[8], 0, Qt::Key_Down), w.UCGains[8]->Text1(0), "11.9",
         Frame("04 00 00 02 CF")},
        {"gate threshold to the top", 0, toTop(w.UCInpGate, 0), w.UCInpGate->Text1(0), "-50",
         QString()},
        {"loudness LOW to the top", 0, toTop(w.UCInpDLF, 0), w.UCInpDLF->Text1(0), "10",
         Frame("22 00 64 00 00 00")},
        {"loudness LOW page down", 0, key(w.UCInpDLF, 0, Qt::Key_PageDown), w.UCInpDLF->Text1(0),
         "9.5", Frame("22 00 5F 00 00 00")},
        {"level page fader of output 2 to the top", 8, toTop(w.UCGains[5], 0),
         w.UCGains[5]->Text1(0), "12", Frame("04 01 01 02 D0")},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (ModDevice::EditChannel[kSlot] != s.page) ShowEditPage(s.page);
        sim.ClearLog();
        s.act();
        const QStringList sent = Sent();
        ASSERT_FALSE(sent.isEmpty());
        EXPECT_EQ(QStringList(sent).removeDuplicates(), 0) << sent.join(" | ").toStdString();
        if (!s.lastFrame.isEmpty()) EXPECT_EQ(sent.back(), s.lastFrame);
        EXPECT_EQ(s.box->text(), s.shown);
    }
}


// The compressor's AUTO toggles and typed entries on an output page: AUTO KNEE freezes the knee
// fader, a typed ratio and a makeup between two steps reach the amplifier.
TEST_F(EditFramesTest, CompressorAutoTogglesAndTypedRatioAndMakeup) {
    ConnectAndEdit();
    ShowEditPage(4);
    UCRmsCmp* cmp = W().UCOutRmsCmp;
    struct Step {
        const char* what;
        std::function<void()> act;
        QStringList frames;
    };
    const auto type = [](QLineEdit* box, const char* text) {
        return [box, text] { (void)UserDriver::Type(box, QString::fromLatin1(text)); };
    };
    const Step steps[] = {
        {"AUTO CMP", [&] { ASSERT_TRUE(UserDriver::Click(cmp->AutoToggle(0))); },
         {Frame("0A 00 00 00 0F 00 00 00 01")}},
        {"AUTO KNEE", [&] { ASSERT_TRUE(UserDriver::Click(cmp->AutoToggle(1))); },
         {Frame("0A 00 00 00 0F 00 00 00 03")}},
        {"knee typed while automatic", type(cmp->Text1(2), "5"), {}},
        {"ratio typed", type(cmp->Text1(1), "4"), {Frame("0A 00 00 00 0F 02 00 00 03")}},
        {"makeup typed between steps", type(cmp->Text1(5), "3.54"),
         {Frame("0A 00 00 00 0F 02 00 23 03")}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        sim.ClearLog();
        s.act();
        EXPECT_EQ(Sent(), s.frames);
    }
    EXPECT_EQ(cmp->Text1(1)->text(), "4:1");
    EXPECT_EQ(cmp->Text1(5)->text(), "3.5");
    EXPECT_EQ(Image()[PF::kCompAuto], 3);
}


// A stereo pair whose outputs run different EQ modes: the target EQ's switch follows the pair,
// a band edit stays on the edited output.
TEST_F(EditFramesTest, ABandEditStaysOnItsOutputWhenThePartnerRunsAnotherEqMode) {
    program[PF::kOutputLink] = 0x0A;    // outputs 1 and 2 a stereo pair
    program[PF::kOutputEqMode] = 0x01;  // output 1: 15 + 7 target bands, output 2: 22 bands
    for (int o = 0; o < 2; ++o) {
        program[ModVar::TableByte(PF::kOutPeqFreqHigh, o, 16)] = 3;  // band 16 at 1 kHz
        program[ModVar::TableByte(PF::kOutPeqFreqLow, o, 16)] = 232;
        program[ModVar::TableByte(PF::kOutPeqQ, o, 16)] = 21;
        program[ModVar::TableByte(PF::kOutPeqGain, o, 16)] = 30;
    }
    ConnectAndEdit();
    ShowEditPage(4);
    ASSERT_TRUE(UserDriver::Click(W().UCBtnEqOpen[0]));  // the expanded equalizer
    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Click(W().UCBtnOutTargetPEQByp));
    EXPECT_EQ(Sent(), QStringList({Frame("08 02 00 01"), Frame("08 02 01 01")}));

    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Type(W().UCOutPeq->RowControls(16).TextPeqOutGain, "4"));
    EXPECT_EQ(Sent(), QStringList({Frame("09 01 00 10 00 03 E8 15 26")}));
    EXPECT_EQ(Image()[ModVar::TableByte(PF::kOutPeqGain, 1, 16)], 30);
}


// A value typed without Enter is not taken: the user leaves the box for another control and
// nothing is stored or sent.
TEST_F(EditFramesTest, ATypedValueLeftWithoutEnterChangesNothing) {
    program[ModVar::TableByte(PF::kInPeqFreqHigh, 0, 0)] = 3;
    program[ModVar::TableByte(PF::kInPeqFreqLow, 0, 0)] = 232;
    ConnectAndEdit();
    FrmEditDevice& w = W();
    struct Case {
        const char* what;
        qint16 page;
        QLineEdit* box;
    };
    const Case kCases[] = {
        {"gain", 0, w.UCGains[8]->Text1(0)},
        {"gate threshold", 0, w.UCInpGate->Text1(0)},
        {"loudness LOW", 0, w.UCInpDLF->Text1(0)},
        {"band frequency", 0, w.UCInpPeq->RowControls(0).TextPeqOutFreq},
        {"band Q", 0, w.UCInpPeq->RowControls(0).TextPeqOutQ},
        {"delay", 4, w.TextDly},
        {"high-pass frequency", 4, w.TextHpLp[0]},
        {"limiter attack", 4, w.UCOutPeakLimiter->Text1(2)},
        {"mixing level", 9, w.UCRout1[0]->Text1()},
        {"signal level", 9, w.UCNoiseGenerator->Text1()},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        if (ModDevice::EditChannel[kSlot] != c.page) ShowEditPage(c.page);
        const ModVar::ProgramImage before = Image();
        const ModVar::SettingsBlock settingsBefore = ModVar::DeviceSettings[kSlot];
        sim.ClearLog();
        ASSERT_TRUE(UserDriver::Type(c.box, "5", false));
        UCButton* mute = w.UCBtnMute[c.page == 9 ? 10 : 8];  // another control takes the focus
        ASSERT_TRUE(UserDriver::Click(mute));
        ASSERT_TRUE(UserDriver::Click(mute));
        QStringList sent = Sent();
        EXPECT_EQ(sent.size(), 2) << sent.join(" | ").toStdString();  // the two mute clicks
        EXPECT_EQ(Image(), before);
        EXPECT_EQ(ModVar::DeviceSettings[kSlot], settingsBefore);
    }
}


// The limiter's threshold in watts follows the output's load: a new speaker drive changes the
// caption, and a typed wattage beyond the scale takes the top step; back in dBu a typed level
// takes its own step.
TEST_F(EditFramesTest, TheThresholdInWattsFollowsTheSpeakerDriveAndTypedLevelsTakeTheirStep) {
    struct UnitBack {
        ~UnitBack() { ModCommon::OutputUnit = 5; }
    } unitBack;
    ConnectAndEdit();
    FrmEditDevice& w = W();
    const auto choose = [](QWidget* opener, const QString& item) {
        ASSERT_TRUE(UserDriver::Click(opener));
        ASSERT_TRUE(UserDriver::ChooseMenuItem(item));
    };
    choose(Main().ImageBtnUnit, "Output units: Watt");
    ShowEditPage(4);
    UCPeakLimiter* lim = w.UCOutPeakLimiter;
    EXPECT_EQ(lim->LabelCmpParFix(0)->text(), "[W@8]");

    ShowEditPage(9);
    ASSERT_TRUE(UserDriver::Click(w.UCBlockOut[0]->LabelSpeakerDrive()));
    ASSERT_TRUE(UserDriver::ChooseMenuItem("4 Ohm"));
    ShowEditPage(4);
    EXPECT_EQ(lim->LabelCmpParFix(0)->text(), "[W@4]");

    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Type(lim->Text1(0), "100000"));
    EXPECT_EQ(Sent(), QStringList({Frame("0B 00 00 00 A5")}));  // index 150 + 15

    choose(Main().ImageBtnUnit, "Output units: dBu");
    EXPECT_EQ(lim->LabelCmpParFix(0)->text(), "[dBu]");
    EXPECT_EQ(lim->Text1(0)->text(), "35");
    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Type(lim->Text1(0), "20.05"));
    EXPECT_EQ(Sent(), QStringList({Frame("0B 00 00 00 5A")}));  // 20 dBu: index 75 + 15
    EXPECT_EQ(lim->Text1(0)->text(), "20");
}


// FLAT on input A of the pair A/B, confirmed: twelve bands, band by band, each sent for A and
// then for B; the EQ switch stays; answered No, nothing moves.
TEST_F(EditFramesTest, FlatOnALinkedInputSendsEachBandForItThenItsPartner) {
    program[PF::kInputLink] = 0x0A;      // inputs A and B a stereo pair
    program[PF::kInputPeqBypass] = 0x01;  // input A's EQ switched off
    for (int b = 0; b < 12; ++b) program[ModVar::TableByte(PF::kInPeqGain, 0, b)] = 40;
    ConnectAndEdit();
    ShowEditPage(0);
    auto& boxes = TestSupport::MessageBoxes();
    boxes.QueueAnswer(Platform::MsgResult::No);
    ASSERT_TRUE(UserDriver::Click(W().UCInpPeq->FlatButton()));
    EXPECT_TRUE(Sent().isEmpty());
    EXPECT_EQ(Image()[ModVar::TableByte(PF::kInPeqGain, 0, 5)], 40);

    boxes.QueueAnswer(Platform::MsgResult::Yes);
    ASSERT_TRUE(UserDriver::Click(W().UCInpPeq->FlatButton()));
    const auto frames = FramesOf(ModRxTx::CmdPeqBand);
    ASSERT_EQ(frames.size(), 24u);
    for (int k = 0; k < 24; ++k) {
        SCOPED_TRACE(k);
        const auto& f = frames[k];
        EXPECT_EQ(f[4], 0);      // input EQ
        EXPECT_EQ(f[5], k % 2);  // A, then B
        EXPECT_EQ(f[6], k / 2);  // band order
        EXPECT_EQ(f[11] & 127, 30);  // 0 dB
        if (k % 2 == 1) EXPECT_EQ(std::vector(f.begin() + 7, f.end()),
                                  std::vector(frames[k - 1].begin() + 7, frames[k - 1].end()));
    }
    EXPECT_TRUE(FramesOf(ModRxTx::CmdPeqBypass).empty());
    EXPECT_EQ(Image()[PF::kInputPeqBypass], 0x01);
}


// A link group with a gap: A, C and D grouped, B free. An edit on A reaches C and D in order;
// one on B stays on B.
TEST_F(EditFramesTest, ALinkGroupSkipsTheChannelLeftOutOfIt) {
    program[PF::kInputLink] = 0x51;
    ConnectAndEdit();
    ShowEditPage(0);
    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Click(W().UCBtnPolarity));
    EXPECT_EQ(Sent(), QStringList({Frame("05 00 00 01"), Frame("05 00 02 01"),
                                   Frame("05 00 03 01")}));
    ShowEditPage(1);
    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Click(W().UCBtnPolarity));
    EXPECT_EQ(Sent(), QStringList({Frame("05 00 01 01")}));
    EXPECT_EQ(Image()[PF::kInputPolarity], 0x0F);
}


// A mixing level dragged upwards: one step per mouse move, each sent at once; typed beyond the
// range it is held at 0 dB.
TEST_F(EditFramesTest, AMixingLevelDraggedUpStepsOncePerMove) {
    program[PF::kMixMatrix + 4] = 128 + 10;  // cell 1 (row 1 of output 1) on at -20 dB
    ConnectAndEdit();
    ShowEditPage(9);
    QLineEdit* box = W().UCRout1[1]->Text1();
    sim.ClearLog();
    const QPoint from(box->width() / 2, box->height() / 2);
    ASSERT_TRUE(UserDriver::Drag(box, from, from - QPoint(0, 40)));
    const QStringList sent = Sent();
    ASSERT_FALSE(sent.isEmpty());
    for (int k = 0; k < sent.size(); ++k)
        EXPECT_EQ(sent[k], Frame(QStringLiteral("07 01 01 00 %1").arg(128 + 11 + k, 2, 16).toUpper()));
    EXPECT_EQ(box->text(), QString::number(10 + int(sent.size()) - 30));

    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Type(box, "6"));
    EXPECT_EQ(Sent(), QStringList({Frame("07 01 01 00 9E")}));
    EXPECT_EQ(box->text(), "0");
}

// A typed delay, in milliseconds or as a distance in metres, goes to the amplifier as whole
// milliseconds and 48 kHz samples, cut at the longest delay, and the box shows what the amplifier
// then holds: 7 ms and 24 samples read 7.5 (2.55 m), not 7.499.
TEST_F(EditFramesTest, ADelayTypedInEitherUnitIsSentAndShownAsTheAmplifierHoldsIt) {
    ConnectAndEdit();
    ShowEditPage(4);
    struct Case {
        int unit;  // 0 ms, 1 m
        const char* typed;
        QString frame;
        const char* shown;
    };
    const Case kCases[] = {{0, "7.5", Frame("06 01 00 00 07 18"), "7.5"},
                           {1, "2.55", Frame("06 01 00 00 07 18"), "2.55"},
                           {1, "4.25", Frame("06 01 00 00 0C 18"), "4.25"},
                           {1, "15", Frame("06 01 00 00 28 2F"), "13.932"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.typed);
        if (ModVar::ProgramLists[kSlot].DelayUnit != c.unit)
            ASSERT_TRUE(UserDriver::Click(W().UCBtnDelayUnit[c.unit]));
        sim.ClearLog();
        ASSERT_TRUE(UserDriver::Type(W().TextDly, QString::fromLatin1(c.typed)));
        EXPECT_EQ(Sent(), QStringList({c.frame}));
        EXPECT_EQ(W().TextDly->text(), c.shown);
    }
}

}  // namespace
