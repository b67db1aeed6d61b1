// Controls of the open edit window as a user works them, and the frames the amplifier receives:
// the signal generator's switch, type, fader and keys; fader thumbs dragged, clicked and keyed;
// compressor AUTO and typed entries; values typed without Enter; mixing levels dragged; delays
// typed in either unit.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <functional>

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
#include "common/widgets/ucbutton.h"
#include "rackpilot/widgets/uccombo.h"
#include "rackpilot/widgets/ucpeqinp.h"
#include "rackpilot/widgets/ucpeqout.h"

namespace {
namespace PF = ModVar::ProgramField;
namespace SF = ModVar::SettingsField;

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
