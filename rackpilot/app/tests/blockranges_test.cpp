// The ends of the value ranges in the running edit window: faders and band controls keyed or
// stepped to their ends stop there and send nothing more, and a typed threshold beyond the scale
// takes the scale's end in each output unit, shown in that unit and sent as the end step; values
// stored beyond a control's range show as its end and the next edit steps from there.
#include <QLabel>
#include <functional>

#include "rackpilot/app/tests/editprogramfixture.h"
#include "rackpilot/dynamics/ucdlf.h"
#include "rackpilot/dynamics/ucgain.h"
#include "rackpilot/dynamics/ucpeaklimiter.h"
#include "rackpilot/dynamics/ucrmscmp.h"
#include "rackpilot/link/modcommon.h"
#include "rackpilot/widgets/ucpeqinp.h"

namespace {
namespace PF = ModVar::ProgramField;

class BlockRangesTest : public EditProgramTest {};

// The channel page's gain fader at +12 dB and band 0 of input A at Q index 100: each step is a
// key on the focused fader or a click on a half of the Q step button; at an end a step sends
// nothing and the box keeps the end value.
TEST_F(BlockRangesTest, KeysAndStepButtonsStopAtTheRangeEnds) {
    program[PF::kInputGainHigh] = 2;  // input A at +12 dB (code 720)
    program[PF::kInputGainLow] = 208;
    program[ModVar::TableByte(PF::kInPeqFreqHigh, 0, 0)] = 3;  // band 0: Bell, 1 kHz, Q 128, -15 dB
    program[ModVar::TableByte(PF::kInPeqFreqLow, 0, 0)] = 232;
    program[ModVar::TableByte(PF::kInPeqQ, 0, 0)] = 100;
    ConnectAndEdit();
    ShowEditPage(0);
    FrmEditDevice& w = W();
    UCGain* gain = w.UCGains[8];
    const UCPeqInp::Row& band = w.UCInpPeq->RowControls(0);
    const auto key = [](QWidget* thumb, int k) {
        return [thumb, k] { ASSERT_TRUE(UserDriver::Key(thumb, k)); };
    };
    const auto qStep = [&band](bool up) {
        return [&band, up] {
            QWidget* q = band.QStep;
            ASSERT_TRUE(UserDriver::Click(q, QPoint(q->width() * (up ? 3 : 1) / 4, q->height() / 2)));
        };
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        QLineEdit* box;
        QString shown;
        QStringList frames;
    };
    const Step steps[] = {
        {"gain thumb clicked at the top", [&] { ASSERT_TRUE(UserDriver::Click(gain->ThumbSl(0))); },
         gain->Text1(0), "12", {}},
        {"gain up at the top", key(gain->ThumbSl(0), Qt::Key_Up), gain->Text1(0), "12", {}},
        {"gain page up at the top", key(gain->ThumbSl(0), Qt::Key_PageUp), gain->Text1(0), "12", {}},
        {"gain to the bottom", key(gain->ThumbSl(0), Qt::Key_End), gain->Text1(0), "-18",
         {Frame("04 00 00 01 A4")}},
        {"gain down at the bottom", key(gain->ThumbSl(0), Qt::Key_Down), gain->Text1(0), "-18", {}},
        {"gain page down at the bottom", key(gain->ThumbSl(0), Qt::Key_PageDown), gain->Text1(0),
         "-18", {}},
        {"gain to the top", key(gain->ThumbSl(0), Qt::Key_Home), gain->Text1(0), "12",
         {Frame("04 00 00 02 D0")}},
        {"gain page down from the top", key(gain->ThumbSl(0), Qt::Key_PageDown), gain->Text1(0),
         "11.5", {Frame("04 00 00 02 CB")}},
        {"Q up at the top", qStep(true), band.TextPeqOutQ, "128", {}},
        {"Q down from the top", qStep(false), band.TextPeqOutQ, "121",
         {Frame("09 00 00 00 00 03 E8 63 00")}},
        {"band gain to the top", [&] {
             ASSERT_TRUE(UserDriver::Click(band.ImgEQOutGain));
             ASSERT_TRUE(UserDriver::Key(band.ImgEQOutGain, Qt::Key_Home));
         },
         band.TextPeqOutGain, "15", {Frame("09 00 00 00 00 03 E8 63 3C")}},
        {"band gain to the bottom", key(band.ImgEQOutGain, Qt::Key_End), band.TextPeqOutGain,
         "-15", {Frame("09 00 00 00 00 03 E8 63 00")}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        sim.ClearLog();
        s.act();
        EXPECT_EQ(Sent(), s.frames);
        EXPECT_EQ(s.box->text(), s.shown);
    }
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
}

// Thresholds typed below and beyond the scale (model 2: 5 .. 35 dBu, steps 0 .. 150, sent as
// step + 15) on output 1 (8 Ohm) and output 2 (2 Ohm), in each output unit the main window
// offers: the limiter shows the scale's end in the unit its caption names and sends that end;
// the compressor's threshold reads the same.
TEST_F(BlockRangesTest, TypedThresholdsBeyondTheScaleTakeItsEndsInEachUnit) {
    struct UnitBack {
        ~UnitBack() { ModCommon::OutputUnit = 5; }
    } unitBack;
    program[PF::kOutputModes] = 0x40;  // output 1: 8 Ohm, output 2: 2 Ohm
    ConnectAndEdit();
    FrmEditDevice& w = W();
    UCPeakLimiter* lim = w.UCOutPeakLimiter;
    UCRmsCmp* cmp = w.UCOutRmsCmp;
    struct Case {
        const char* unit;  // the main window's menu item
        qint16 page;
        const char* caption;
        const char* typed;
        const char* shown;
        const char* frame;
    };
    const Case kCases[] = {
        {"Output units: Watt", 4, "[W@8]", "0", "0.24", "0B 00 00 00 0F"},
        {"Output units: Watt", 4, "[W@8]", "99999", "237", "0B 00 00 00 A5"},
        {"Output units: Watt", 5, "[W@2]", "0", "0.95", "0B 01 00 00 0F"},
        {"Output units: Watt", 5, "[W@2]", "99999", "949", "0B 01 00 00 A5"},
        {"Output units: Volt rms", 5, "[Vrms]", "1", "1.38", "0B 01 00 00 0F"},
        {"Output units: Volt rms", 5, "[Vrms]", "99999", "43.56", "0B 01 00 00 A5"},
        {"Output units: dBu", 5, "[dBu]", "-5", "5", "0B 01 00 00 0F"},
        {"Output units: dBu", 5, "[dBu]", "99999", "35", "0B 01 00 00 A5"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.unit) + " page " + std::to_string(c.page) + " typed " + c.typed);
        ASSERT_TRUE(UserDriver::Click(Main().ImageBtnUnit));
        ASSERT_TRUE(UserDriver::ChooseMenuItem(QString::fromLatin1(c.unit)));
        if (ModDevice::EditChannel[kSlot] != c.page) ShowEditPage(c.page);
        sim.ClearLog();
        ASSERT_TRUE(UserDriver::Type(lim->Text1(0), QString::fromLatin1(c.typed)));
        EXPECT_EQ(Sent(), QStringList({Frame(QString::fromLatin1(c.frame))}));
        EXPECT_EQ(lim->Text1(0)->text(), c.shown);
        EXPECT_EQ(lim->LabelCmpParFix(0)->text(), c.caption);
        ASSERT_TRUE(UserDriver::Type(cmp->Text1(0), QString::fromLatin1(c.typed)));
        EXPECT_EQ(cmp->Text1(0)->text(), c.shown);
        EXPECT_EQ(cmp->LabelCmpParFix(0)->text(), c.caption);
    }
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
}

// Linked inputs keeping their offsets, two of them holding gain codes the amplifier should never
// report (0 and 65535): their faders show the ends (-18 and +12 dB), and a move of input A counts
// from those ends, so every channel is sent a code inside 420..720 (here the +12 dB partner holds
// the step at 0).
TEST_F(BlockRangesTest, ALinkedGainStoredOutsideTheRangeMovesFromTheEndItsFaderShows) {
    program[PF::kInputLink] = 0x55;  // inputs A..D in the input group
    program[PF::kLinkFlag1] = 1;     // offsets kept
    program[PF::kInputGainHigh + 2] = 0;  // input C: code 0
    program[PF::kInputGainLow + 2] = 0;
    program[PF::kInputGainHigh + 3] = 255;  // input D: code 65535
    program[PF::kInputGainLow + 3] = 255;
    ConnectAndEdit();
    ShowEditPage(8);
    FrmEditDevice& w = W();
    EXPECT_EQ(w.UCGains[2]->Text1(0)->text(), "-18");
    EXPECT_EQ(w.UCGains[3]->Text1(0)->text(), "12");
    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Type(w.UCGains[0]->Text1(0), "1"));
    EXPECT_EQ(Sent(), QStringList({Frame("04 00 00 02 58"), Frame("04 00 01 02 58"),
                                   Frame("04 00 02 01 A4"), Frame("04 00 03 02 D0")}));
    const QStringList shown = {w.UCGains[0]->Text1(0)->text(), w.UCGains[1]->Text1(0)->text(),
                               w.UCGains[2]->Text1(0)->text(), w.UCGains[3]->Text1(0)->text()};
    EXPECT_EQ(shown, QStringList({"0", "0", "-18", "12"}));
}

// Input A's bands 0..3 (Bell, 1 kHz) holding gain and Q bytes beyond their ranges, as a foreign
// program may: each row shows the end (+15 dB, Q 128), and the user's first edit of the band
// steps from that end and sends the band inside the ranges.
TEST_F(BlockRangesTest, ABandStoredBeyondItsRangesShowsAndStepsFromTheEnds) {
    struct Case {
        const char* what;
        quint8 q;
        quint8 gain;
        std::function<void(const UCPeqInp::Row&)> act;
        QString gainShown;
        QString qShown;
        const char* frame;
    };
    const auto gainDown = [](const UCPeqInp::Row& r) {
        ASSERT_TRUE(UserDriver::Click(r.ImgEQOutGain));
        ASSERT_TRUE(UserDriver::Key(r.ImgEQOutGain, Qt::Key_Down));
    };
    const auto bypass = [](const UCPeqInp::Row& r) { ASSERT_TRUE(UserDriver::Click(r.Bypass)); };
    const auto qDown = [](const UCPeqInp::Row& r) {
        QWidget* q = r.QStep;
        ASSERT_TRUE(UserDriver::Click(q, QPoint(q->width() / 4, q->height() / 2)));
    };
    const auto typeGain = [](const UCPeqInp::Row& r) {
        ASSERT_TRUE(UserDriver::Type(r.TextPeqOutGain, "3"));
    };
    const Case kCases[] = {
        {"gain 127, one step down", 20, 127, gainDown, "14.5", "1.26",
         "09 00 00 00 00 03 E8 14 3B"},
        {"gain 100 bypassed, switched on", 20, 0x80 | 100, bypass, "15", "1.26",
         "09 00 00 01 00 03 E8 14 3C"},
        {"Q 200, one step down", 200, 30, qDown, "0", "121", "09 00 00 02 00 03 E8 63 1E"},
        {"Q 255, gain typed", 255, 30, typeGain, "3", "128", "09 00 00 03 00 03 E8 64 24"},
    };
    for (int k = 0; k < 4; ++k) {
        program[ModVar::TableByte(PF::kInPeqFreqHigh, 0, k)] = 3;
        program[ModVar::TableByte(PF::kInPeqFreqLow, 0, k)] = 232;
        program[ModVar::TableByte(PF::kInPeqQ, 0, k)] = kCases[k].q;
        program[ModVar::TableByte(PF::kInPeqGain, 0, k)] = kCases[k].gain;
    }
    ConnectAndEdit();
    ShowEditPage(0);
    const UCPeqInp* peq = W().UCInpPeq;
    for (int k = 0; k < 4; ++k) {
        const Case& c = kCases[k];
        SCOPED_TRACE(c.what);
        const UCPeqInp::Row& row = peq->RowControls(k);
        const bool q = c.q > 100;
        EXPECT_EQ(q ? row.TextPeqOutQ->text() : row.TextPeqOutGain->text(), q ? "128" : "15");
        sim.ClearLog();
        c.act(row);
        EXPECT_EQ(Sent(), QStringList({Frame(QString::fromLatin1(c.frame))}));
        EXPECT_EQ(row.TextPeqOutGain->text(), c.gainShown);
        EXPECT_EQ(row.TextPeqOutQ->text(), c.qShown);
    }
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
}

// A loudness speed code none of the options name (inputs A and B) lights FAST, and switching the
// filter off sends FAST's code rather than the stored one.
TEST_F(BlockRangesTest, AnUnnamedLoudnessSpeedShowsAndSendsFast) {
    const quint8 codes[] = {9, 255};
    for (int c = 0; c < 2; ++c) {
        program[PF::kLoudnessLow + c] = 128 + 4;  // filter on
        program[PF::kLoudnessHigh + c] = 6;
        program[PF::kLoudnessSpeed + c] = program[PF::kLoudnessSpeed2 + c] = codes[c];
    }
    ConnectAndEdit();
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(int(codes[c]));
        ShowEditPage(qint16(c));
        UCDLF* dlf = W().UCInpDLF;
        EXPECT_EQ(dlf->SpeedOption(0)->Status(), 0);
        EXPECT_EQ(dlf->SpeedOption(1)->Status(), 0);
        EXPECT_EQ(dlf->SpeedOption(2)->Status(), 1);
        sim.ClearLog();
        ASSERT_TRUE(UserDriver::Click(dlf->OnOffButton()));
        EXPECT_EQ(Sent(), QStringList({Frame(QStringLiteral("22 0%1 04 06 00 00").arg(c))}));
    }
}

}  // namespace
