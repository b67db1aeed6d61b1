// Edits on the open edit window and the frames the amplifier receives, for linked channels and
// EQ bands: each block edited on a linked channel reaching exactly its partners, after it; every
// control of a band row; a pair in two EQ modes; FLAT on a linked input; a link group skipping
// the channel left out; the latency link.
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

TEST_F(EditFramesTest, EachBlockEditedOnALinkedChannelReachesItsPartnersAfterIt) {
    program[PF::kInputLink] = 0x55;   // inputs A..D in the input group
    program[PF::kOutputLink] = 0x0A;  // outputs 1 and 2 a stereo pair, 3 and 4 free
    for (int ch = 0; ch < 4; ++ch) {  // band 2 of each input and band 0 of each output: 1 kHz
        program[DeviceTables::TableByte(PF::kInPeqFreqHigh, ch, 2)] = 3;
        program[DeviceTables::TableByte(PF::kInPeqFreqLow, ch, 2)] = 232;
        program[DeviceTables::TableByte(PF::kInPeqQ, ch, 2)] = 20;
        program[DeviceTables::TableByte(PF::kInPeqGain, ch, 2)] = 30;
        program[DeviceTables::TableByte(PF::kOutPeqFreqHigh, ch, 0)] = 3;
        program[DeviceTables::TableByte(PF::kOutPeqFreqLow, ch, 0)] = 232;
        program[DeviceTables::TableByte(PF::kOutPeqQ, ch, 0)] = 20;
        program[DeviceTables::TableByte(PF::kOutPeqGain, ch, 0)] = 30;
    }
    ConnectAndEdit();
    DeviceEditWindow& w = W();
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
        {"input B gate off", 1, click(w.InpGate->OnOffButton()),
         each("0D %1 00 80 00", {1, 0, 2, 3})},
        {"input B loudness filter off", 1, click(w.InpDLF->OnOffButton()),
         each("22 %1 80 00 00 00", {1, 0, 2, 3})},
        {"input B mute", 1, click(w.BtnMute[8]), each("03 00 %1 01", {1, 0, 2, 3})},
        {"input B polarity", 1, click(w.BtnPolarity), each("05 00 %1 01", {1, 0, 2, 3})},
        {"input B equalizer bypass", 1, click(w.InpPeq->EqBypassButton()),
         each("08 00 %1 01", {1, 0, 2, 3})},
        {"input B band 2 gain", 1, type(w.InpPeq->RowControls(2).TextPeqGain, "6"),
         each("09 00 %1 02 00 03 E8 14 2A", {1, 0, 2, 3})},
        {"output 1 peak limiter off", 4, click(w.OutPeakLimiter->OnOffButton()),
         each("0B %1 00 80 0F", {0, 1})},
        {"output 1 delay", 4, type(w.TextDly, "12.5"), each("06 01 %1 00 0C 18", {0, 1})},
        {"output 1 mute", 4, click(w.BtnMute[8]), each("03 01 %1 01", {0, 1})},
        {"output 1 polarity", 4, click(w.BtnPolarity), each("05 01 %1 01", {0, 1})},
        {"output 1 equalizer bypass", 4, click(w.BtnOutPEQByp), each("08 01 %1 01", {0, 1})},
        {"output 1 high-pass typed", 4, type(w.TextHpLp[0], "250"),
         each("0C %1 00 00 FA 00", {0, 1})},
        {"output 1 FIR bypass", 4, click(w.BtnFirByp), each("21 %1 01", {0, 1})},
        {"output 2 band 0 gain", 5,
         [&] {
             ASSERT_TRUE(UserDriver::Click(w.BtnEqOpen[0]));
             ASSERT_TRUE(UserDriver::Type(w.OutPeq->RowControls(0).TextPeqGain, "-3"));
         },
         each("09 01 %1 00 00 03 E8 14 18", {1, 0})},
        {"output 3 mute, not linked", 6, click(w.BtnMute[8]), each("03 01 %1 01", {2})},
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
    program[DeviceTables::TableByte(PF::kInPeqFreqHigh, 0, 2)] = 3;
    program[DeviceTables::TableByte(PF::kInPeqFreqLow, 0, 2)] = 232;
    program[DeviceTables::TableByte(PF::kInPeqQ, 0, 2)] = 20;
    program[DeviceTables::TableByte(PF::kInPeqGain, 0, 2)] = 40;  // +5 dB
    program[DeviceTables::TableByte(PF::kOutPeqFreqHigh, 0, 0)] = 3;
    program[DeviceTables::TableByte(PF::kOutPeqFreqLow, 0, 0)] = 232;
    program[DeviceTables::TableByte(PF::kOutPeqQ, 0, 0)] = 20;
    program[DeviceTables::TableByte(PF::kOutPeqGain, 0, 0)] = 40;
    ConnectAndEdit();
    DeviceEditWindow& w = W();
    struct Editor {
        const char* what;
        qint16 page;
        PeqEditorBase* editor;
        int band;
        const char* head;  // command, side, channel and band
    };
    const Editor editors[] = {{"input editor", 0, w.InpPeq, 2, "09 00 00 02"},
                              {"output editor", 4, w.OutPeq, 0, "09 01 00 00"}};
    for (const Editor& e : editors) {
        SCOPED_TRACE(e.what);
        ShowEditPage(e.page);
        if (e.page >= 4) {
            ASSERT_TRUE(UserDriver::Click(w.BtnEqOpen[0]));
        }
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
            {"thumb double-click", [&] { ASSERT_TRUE(UserDriver::DoubleClick(row.ImgEQGain)); },
             "00 03 E8 14 1E"},
            {"gain key up", [&] { ASSERT_TRUE(UserDriver::Key(row.GainSlider, Qt::Key_Up)); },
             "00 03 E8 14 1F"},
            {"gain page down",
             [&] { ASSERT_TRUE(UserDriver::Key(row.GainSlider, Qt::Key_PageDown)); },
             "00 03 E8 14 1A"},
            {"frequency typed below the range",
             [&] { ASSERT_TRUE(UserDriver::Type(row.TextPeqFreq, "5")); }, "00 00 14 14 1A"},
            {"Q typed", [&] { ASSERT_TRUE(UserDriver::Type(row.TextPeqQ, "2")); }, nullptr},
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
        EXPECT_EQ(row.TextPeqFreq->text(), "20");
        EXPECT_EQ(row.TextPeqQ->text(), "2");
    }
}

// Outputs joined in the latency link through the strip's cells: the faster output is delayed
// by the difference, once, and each cell shows the common latency.
TEST_F(EditFramesTest, TheLatencyLinkDelaysTheFasterOutputByTheDifference) {
    program[PF::kXoverMode + 0] = 1;  // output 1: FIR + IIR, 255 samples
    program[PF::kFirLatencyHigh + 0] = 0;
    program[PF::kFirLatencyLow + 0] = 255;
    program[PF::kFirBypass] = 0x02;  // output 2: IIR + FIR with its FIR bypassed
    ConnectAndEdit();
    ShowEditPage(9);
    LatencyStrip* strip = W().LatencyInfo;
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

// A stereo pair whose outputs run different EQ modes: the target EQ's switch follows the pair,
// a band edit stays on the edited output.
TEST_F(EditFramesTest, ABandEditStaysOnItsOutputWhenThePartnerRunsAnotherEqMode) {
    program[PF::kOutputLink] = 0x0A;    // outputs 1 and 2 a stereo pair
    program[PF::kOutputEqMode] = 0x01;  // output 1: 15 + 7 target bands, output 2: 22 bands
    for (int o = 0; o < 2; ++o) {
        program[DeviceTables::TableByte(PF::kOutPeqFreqHigh, o, 16)] = 3;  // band 16 at 1 kHz
        program[DeviceTables::TableByte(PF::kOutPeqFreqLow, o, 16)] = 232;
        program[DeviceTables::TableByte(PF::kOutPeqQ, o, 16)] = 21;
        program[DeviceTables::TableByte(PF::kOutPeqGain, o, 16)] = 30;
    }
    ConnectAndEdit();
    ShowEditPage(4);
    ASSERT_TRUE(UserDriver::Click(W().BtnEqOpen[0]));  // the expanded equalizer
    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Click(W().BtnOutTargetPEQByp));
    EXPECT_EQ(Sent(), QStringList({Frame("08 02 00 01"), Frame("08 02 01 01")}));

    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Type(W().OutPeq->RowControls(16).TextPeqGain, "4"));
    EXPECT_EQ(Sent(), QStringList({Frame("09 01 00 10 00 03 E8 15 26")}));
    EXPECT_EQ(Image()[DeviceTables::TableByte(PF::kOutPeqGain, 1, 16)], 30);
}

// FLAT on input A of the pair A/B, confirmed: twelve bands, band by band, each sent for A and
// then for B; the EQ switch stays; answered No, nothing moves.
TEST_F(EditFramesTest, FlatOnALinkedInputSendsEachBandForItThenItsPartner) {
    program[PF::kInputLink] = 0x0A;      // inputs A and B a stereo pair
    program[PF::kInputPeqBypass] = 0x01;  // input A's EQ switched off
    for (int b = 0; b < 12; ++b) program[DeviceTables::TableByte(PF::kInPeqGain, 0, b)] = 40;
    ConnectAndEdit();
    ShowEditPage(0);
    auto& boxes = TestSupport::MessageBoxes();
    boxes.QueueAnswer(Platform::MsgResult::No);
    ASSERT_TRUE(UserDriver::Click(W().InpPeq->FlatButton()));
    EXPECT_TRUE(Sent().isEmpty());
    EXPECT_EQ(Image()[DeviceTables::TableByte(PF::kInPeqGain, 0, 5)], 40);

    boxes.QueueAnswer(Platform::MsgResult::Yes);
    ASSERT_TRUE(UserDriver::Click(W().InpPeq->FlatButton()));
    const auto frames = FramesOf(DeviceLink::CmdPeqBand);
    ASSERT_EQ(frames.size(), 24u);
    for (int k = 0; k < 24; ++k) {
        SCOPED_TRACE(k);
        const auto& f = frames[k];
        EXPECT_EQ(f[4], 0);      // input EQ
        EXPECT_EQ(f[5], k % 2);  // A, then B
        EXPECT_EQ(f[6], k / 2);  // band order
        EXPECT_EQ(f[11] & 127, 30);  // 0 dB
        if (k % 2 == 1) {
            EXPECT_EQ(std::vector(f.begin() + 7, f.end()),
                      std::vector(frames[k - 1].begin() + 7, frames[k - 1].end()));
        }
    }
    EXPECT_TRUE(FramesOf(DeviceLink::CmdPeqBypass).empty());
    EXPECT_EQ(Image()[PF::kInputPeqBypass], 0x01);
}


// A link group with a gap: A, C and D grouped, B free. An edit on A reaches C and D in order;
// one on B stays on B.
TEST_F(EditFramesTest, ALinkGroupSkipsTheChannelLeftOutOfIt) {
    program[PF::kInputLink] = 0x51;
    ConnectAndEdit();
    ShowEditPage(0);
    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Click(W().BtnPolarity));
    EXPECT_EQ(Sent(), QStringList({Frame("05 00 00 01"), Frame("05 00 02 01"),
                                   Frame("05 00 03 01")}));
    ShowEditPage(1);
    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Click(W().BtnPolarity));
    EXPECT_EQ(Sent(), QStringList({Frame("05 00 01 01")}));
    EXPECT_EQ(Image()[PF::kInputPolarity], 0x0F);
}

}  // namespace
