// Controls of the open edit window as a user works them, and the frames the amplifier receives:
// the signal generator's switch, type, fader and keys; fader thumbs dragged, clicked and keyed;
// compressor AUTO and typed entries; values typed without Enter; mixing levels dragged; delays
// typed in either unit.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <functional>

#include "common/widgets/choicebox.h"
#include "common/widgets/flatpushbutton.h"
#include "common/widgets/routingcell.h"
#include "rackpilot/app/tests/editprogramfixture.h"
#include "rackpilot/dynamics/gainfader.h"
#include "rackpilot/dynamics/loudnessfilterpanel.h"
#include "rackpilot/dynamics/noisegatepanel.h"
#include "rackpilot/dynamics/peaklimiterpanel.h"
#include "rackpilot/dynamics/rmscompressorpanel.h"
#include "rackpilot/editwin/inputstrip.h"
#include "rackpilot/editwin/linkselector.h"
#include "rackpilot/editwin/outputstrip.h"
#include "rackpilot/editwin/signalgeneratorpanel.h"
#include "rackpilot/editwin/stripcontrols.h"
#include "rackpilot/plots/channelplotwindow.h"
#include "rackpilot/widgets/inputpeqeditor.h"
#include "rackpilot/widgets/outputpeqeditor.h"

namespace {
namespace PF = DeviceTables::ProgramField;
namespace SF = DeviceTables::SettingsField;

// The signal generator as a user works it: switched on, pink chosen, the fader thumb dragged to
// its top, a key on the fader; each step sends the generator's three bytes once.
TEST_F(EditFramesTest, TheSignalGeneratorSwitchTypeAndFaderSendTheirBytes) {
    ConnectAndEdit();
    ShowEditPage(9);
    SignalGeneratorPanel* gen = W().SignalGenerator;
    ASSERT_TRUE(UserDriver::Click(gen->LabelNoiseGenEnable()));
    EXPECT_EQ(Sent(), QStringList({Frame("0E 01 00 00")}));
    EXPECT_EQ(W().RoutingNames[0]->text(), "W. NOISE");
    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Click(W().ComboInpSrc[0]));  // greyed while the noise is on
    EXPECT_FALSE(Main().GenericMenu->isVisible());
    EXPECT_TRUE(Sent().isEmpty());

    ASSERT_TRUE(UserDriver::Click(gen->LabelOptionNoiseGenType(1)));
    EXPECT_EQ(Sent(), QStringList({Frame("0E 01 01 00")}));
    EXPECT_EQ(W().RoutingNames[3]->text(), "P. NOISE");

    sim.ClearLog();
    QLabel* thumb = gen->ThumbSl();
    // The fader shows one thumb on one track: the slider holding the level lies under it.
    EXPECT_NEAR(gen->Fader()->geometry().center().x(), thumb->geometry().center().x(), 1);
    const QPoint grab(thumb->width() / 2, thumb->height() / 2);
    ASSERT_TRUE(UserDriver::Drag(thumb, grab, grab - QPoint(0, 400)));
    QStringList sent = Sent();
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.back(), Frame("0E 01 01 28"));
    EXPECT_EQ(sent.removeDuplicates(), 0);
    EXPECT_EQ(gen->ValueBox()->text(), "0");

    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Key(thumb, Qt::Key_Down));  // the fader keeps the keyboard
    EXPECT_EQ(Sent(), QStringList({Frame("0E 01 01 27")}));
    EXPECT_EQ(gen->ValueBox()->text(), "-1");

    // The wheel over the fader's track scrolls the window, as over every other fader: it never
    // turns the generator up.
    sim.ClearLog();
    QSlider* track = gen->Fader();
    const QPoint below(track->width() / 2, track->height() * 3 / 4);  // the thumb is at the top
    ASSERT_TRUE(UserDriver::Wheel(track, 1, below));
    ASSERT_TRUE(UserDriver::Wheel(track, -1, below));
    EXPECT_EQ(Sent(), QStringList());
    EXPECT_EQ(gen->ValueBox()->text(), "-1");
}


// An amplifier whose generator byte holds neither off nor on (0xFF, as unwritten memory reads)
// shows the generator off: the switch turns it on, and the next click off again.
TEST_F(EditFramesTest, TheSignalGeneratorShownOffFromAnUnknownStateSwitchesOn) {
    settings[SF::kNoiseGenerator] = 0xFF;
    ConnectAndEdit();
    ShowEditPage(9);
    SignalGeneratorPanel* gen = W().SignalGenerator;
    EXPECT_EQ(gen->LabelNoiseGenEnable()->text(), "OFF");
    ASSERT_TRUE(UserDriver::Click(gen->LabelNoiseGenEnable()));
    EXPECT_EQ(Sent(), QStringList({Frame("0E 01 00 00")}));
    EXPECT_EQ(gen->LabelNoiseGenEnable()->text(), "ON");
    EXPECT_EQ(W().RoutingNames[0]->text(), "W. NOISE");
    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Click(gen->LabelNoiseGenEnable()));
    EXPECT_EQ(Sent(), QStringList({Frame("0E 00 00 00")}));
    EXPECT_EQ(gen->LabelNoiseGenEnable()->text(), "OFF");
}

// The faders of the page's blocks as a user works them: a double-click on the gain thumb, a
// thumb dragged to the top of its track, then a key on the fader it left focused; each step
// sends the block's command with the bytes the fader shows.
TEST_F(EditFramesTest, FaderThumbsDraggedClickedAndKeyedSendWhatTheyShow) {
    program[PF::kInputGainHigh] = 1;  // input A at -18 dB
    program[PF::kInputGainLow] = 164;
    ConnectAndEdit();
    DeviceEditWindow& w = W();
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
         [&] { ASSERT_TRUE(UserDriver::DoubleClick(w.GainFaders[8]->ThumbSl(0))); },
         w.GainFaders[8]->ValueBox(0), "0", Frame("04 00 00 02 58")},
        {"gain to the top", 0, toTop(w.GainFaders[8], 0), w.GainFaders[8]->ValueBox(0), "12",
         Frame("04 00 00 02 D0")},
        {"gain key down", 0, key(w.GainFaders[8], 0, Qt::Key_Down), w.GainFaders[8]->ValueBox(0),
         "11.9", Frame("04 00 00 02 CF")},
        {"gate threshold to the top", 0, toTop(w.InpGate, 0), w.InpGate->ValueBox(0), "-50",
         QString()},
        {"loudness LOW to the top", 0, toTop(w.InpDLF, 0), w.InpDLF->ValueBox(0), "10",
         Frame("22 00 64 00 00 00")},
        {"loudness LOW page down", 0, key(w.InpDLF, 0, Qt::Key_PageDown), w.InpDLF->ValueBox(0),
         "9.5", Frame("22 00 5F 00 00 00")},
        {"level page fader of output 2 to the top", 8, toTop(w.GainFaders[5], 0),
         w.GainFaders[5]->ValueBox(0), "12", Frame("04 01 01 02 D0")},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (Main().Slots().EditChannel[kSlot] != s.page) ShowEditPage(s.page);
        sim.ClearLog();
        s.act();
        const QStringList sent = Sent();
        ASSERT_FALSE(sent.isEmpty());
        EXPECT_EQ(QStringList(sent).removeDuplicates(), 0) << sent.join(" | ").toStdString();
        if (!s.lastFrame.isEmpty()) {
            EXPECT_EQ(sent.back(), s.lastFrame);
        }
        EXPECT_EQ(s.box->text(), s.shown);
    }
}


// The compressor's AUTO toggles and typed entries on an output page: AUTO KNEE freezes the knee
// fader, a typed ratio and a makeup between two steps reach the amplifier.
TEST_F(EditFramesTest, CompressorAutoTogglesAndTypedRatioAndMakeup) {
    ConnectAndEdit();
    ShowEditPage(4);
    RmsCompressorPanel* cmp = W().OutRmsCmp;
    struct Step {
        const char* what;
        std::function<void()> act;
        QStringList frames;
    };
    const auto type = [](QLineEdit* box, const char* text) {
        return [box, text] { (void)UserDriver::Type(box, QString::fromLatin1(text)); };
    };
    const Step steps[] = {
        {"AUTO CMP",
         [&] { ASSERT_TRUE(UserDriver::Click(cmp->AutoToggle(0))); },
         {Frame("0A 00 00 00 0F 00 00 00 01")}},
        {"AUTO KNEE",
         [&] { ASSERT_TRUE(UserDriver::Click(cmp->AutoToggle(1))); },
         {Frame("0A 00 00 00 0F 00 00 00 03")}},
        {"knee typed while automatic", type(cmp->ValueBox(2), "5"), {}},
        {"ratio typed", type(cmp->ValueBox(1), "4"), {Frame("0A 00 00 00 0F 02 00 00 03")}},
        {"makeup typed between steps",
         type(cmp->ValueBox(5), "3.54"),
         {Frame("0A 00 00 00 0F 02 00 23 03")}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        sim.ClearLog();
        s.act();
        EXPECT_EQ(Sent(), s.frames);
    }
    EXPECT_EQ(cmp->ValueBox(1)->text(), "4:1");
    EXPECT_EQ(cmp->ValueBox(5)->text(), "3.5");
    EXPECT_EQ(Image()[PF::kCompAuto], 3);
}

// A value typed without Enter is not taken: the user leaves the box for another control and
// nothing is stored or sent.
TEST_F(EditFramesTest, ATypedValueLeftWithoutEnterChangesNothing) {
    program[DeviceTables::TableByte(PF::kInPeqFreqHigh, 0, 0)] = 3;
    program[DeviceTables::TableByte(PF::kInPeqFreqLow, 0, 0)] = 232;
    ConnectAndEdit();
    DeviceEditWindow& w = W();
    struct Case {
        const char* what;
        qint16 page;
        QLineEdit* box;
    };
    const Case kCases[] = {
        {"gain", 0, w.GainFaders[8]->ValueBox(0)},
        {"gate threshold", 0, w.InpGate->ValueBox(0)},
        {"loudness LOW", 0, w.InpDLF->ValueBox(0)},
        {"band frequency", 0, w.InpPeq->RowControls(0).TextPeqFreq},
        {"band Q", 0, w.InpPeq->RowControls(0).TextPeqQ},
        {"delay", 4, w.TextDly},
        {"high-pass frequency", 4, w.TextHpLp[0]},
        {"limiter attack", 4, w.OutPeakLimiter->ValueBox(2)},
        {"mixing level", 9, w.MixerCells[0]->ValueBox()},
        {"signal level", 9, w.SignalGenerator->ValueBox()},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        if (Main().Slots().EditChannel[kSlot] != c.page) ShowEditPage(c.page);
        const DeviceTables::ProgramImage before = Image();
        const DeviceTables::SettingsBlock settingsBefore = DeviceTables::DeviceSettings[kSlot];
        sim.ClearLog();
        ASSERT_TRUE(UserDriver::Type(c.box, "5", false));
        FlatPushButton* mute = w.BtnMute[c.page == 9 ? 10 : 8];  // another control takes the focus
        ASSERT_TRUE(UserDriver::Click(mute));
        ASSERT_TRUE(UserDriver::Click(mute));
        QStringList sent = Sent();
        EXPECT_EQ(sent.size(), 2) << sent.join(" | ").toStdString();  // the two mute clicks
        EXPECT_EQ(Image(), before);
        EXPECT_EQ(DeviceTables::DeviceSettings[kSlot], settingsBefore);
    }
}

// A mixing level dragged upwards: one step per mouse move, each sent at once; typed beyond the
// range it is held at 0 dB.
TEST_F(EditFramesTest, AMixingLevelDraggedUpStepsOncePerMove) {
    program[PF::kMixMatrix + 4] = 128 + 10;  // cell 1 (row 1 of output 1) on at -20 dB
    ConnectAndEdit();
    ShowEditPage(9);
    QLineEdit* box = W().MixerCells[1]->ValueBox();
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
        if (DeviceTables::ProgramLists[kSlot].DelayUnit != c.unit) {
            ASSERT_TRUE(UserDriver::Click(W().BtnDelayUnit[c.unit]));
        }
        sim.ClearLog();
        ASSERT_TRUE(UserDriver::Type(W().TextDly, QString::fromLatin1(c.typed)));
        EXPECT_EQ(Sent(), QStringList({c.frame}));
        EXPECT_EQ(W().TextDly->text(), c.shown);
    }
}

}  // namespace
