// The edit handlers against the simulator: each edit's image bytes and the exact frames that
// reach the amplifier, per handler group.
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <functional>

#include "common/widgets/flatpushbutton.h"
#include "common/widgets/uilayout.h"
#include "platform/testsupport/testdialogs.h"
#include "rackpilot/dynamics/gainfader.h"
#include "rackpilot/editwin/dynamicseditor.h"
#include "rackpilot/editwin/eqeditor.h"
#include "rackpilot/editwin/leveleditor.h"
#include "rackpilot/editwin/linkeditor.h"
#include "rackpilot/editwin/routingeditor.h"
#include "rackpilot/editwin/stripcontrols.h"
#include "rackpilot/editwin/tests/editwinfixture.h"
#include "rackpilot/link/exchangeoutcome.h"
#include "rackpilot/link/tests/installedlanguage.h"

namespace {
// A processing frame of slot 1: "F0 46 01 <cmd and parameters, padded to 8> F7".
QString Frame(const QString& body) {
    // The body is filled with zeros up to nine bytes, the command and eight parameters, so a whole
    // frame has 13 bytes. "03 00 02 01" becomes "F0 46 01 03 00 02 01 00 00 00 00 00 F7". A longer
    // body is not cut.
    QStringList parts = body.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    while (parts.size() < 9) parts << QStringLiteral("00");
    return QStringLiteral("F0 46 01 ") + parts.join(QLatin1Char(' ')) + QStringLiteral(" F7");
}

// Adds to the window fixture what the handler tests share: opening on a page with empty logs,
// direct access to the stored bytes, typing through key events, and a table runner that compares
// frames and bytes after one edit.
class HandlersTest : public EditWinTest {
protected:
    // The window open on the device, showing page (and selecting its channel when 0..7).
    void OpenAt(qint16 page) {
        // The page change comes before the two clears, so whatever opening and paging leave in the
        // logs is not counted as part of the edit under test.
        Open(kDev);
        W().Pages().ChangePages(kDev, page);
        sim.ClearLog();
        TestSupport::MessageBoxes().Clear();
    }
    QStringList Sent() const {
        QStringList out;
        for (const auto& f : sim.Frames()) out << ToHex(f);
        return out;
    }
    // The fixture device again, with nothing left of an earlier case.
    void FreshDevice(qint16 model) {
        // The tables are zeroed before ListDevice fills them, so a byte it does not set reads 0
        // and not the value an earlier case stored.
        DeviceTables::ProgramImages[kDev] = {};
        DeviceTables::DeviceSettings[kDev] = {};
        DeviceTables::ProgramLists[kDev] = {};
        ListDevice(kDev, model);
    }
    // P and S return references into the live tables, so a test can use them both to prepare a
    // byte before the window loads and to read it after an edit.
    static quint8& P(int offset) { return DeviceTables::ProgramImages[kDev][offset]; }
    static quint8& S(int offset) { return DeviceTables::DeviceSettings[kDev][offset]; }
    // Sends real key events and ends with Return, so the box's own key handling and commit path
    // run; setText() would bypass the keys.
    static void Type(QLineEdit* box, const QString& text) {
        box->clear();
        box->setCursorPosition(0);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // One row of a handler table. An empty frames list is a check in itself: it demands that the
    // edit sends nothing.
    struct Case {
        const char* name;
        qint16 page;
        std::function<void()> prepare;  // before the window opens
        std::function<void(DeviceEditWindow&)> act;
        QStringList frames;                      // bodies for Frame()
        std::vector<std::pair<int, int>> image;  // program offset, value afterwards
    };
    // Runs each row against a fresh device and a fresh window, so neither stored bytes nor window
    // state carry over from one row to the next.
    void RunCases(std::span<const Case> cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // The old window goes before its device's tables are zeroed and relisted; the new one
            // is built on the fresh device.
            host.reset();
            FreshDevice(2);
            host = std::make_unique<EditWindowHost>(std::make_unique<DeviceEditWindow>(
                shared, slotState, folders, locale, tool, curves, channelFiles, plotServices,
                blockServices, mainServices, dialogs, language.Texts));
            // prepare runs after FreshDevice, which would wipe its bytes, and before the window
            // opens, so that the load sees them.
            if (c.prepare) c.prepare();
            OpenAt(c.page);
            c.act(W());
            QStringList want;
            for (const QString& f : c.frames) want << Frame(f);
            // Comparing whole lists checks the number, order and content of the frames at once, so
            // an extra or a swapped frame shows up too.
            EXPECT_EQ(Sent(), want);
            for (auto [offset, value] : c.image) EXPECT_EQ(P(offset), value) << offset;
        }
    }
};
}  // namespace

// Mutes and polarity are one bit per channel: input 2 stores 4, output 1 stores 2. In their frames
// the byte after the command is the side, 00 for inputs and 01 for outputs, followed by the
// channel and the new state. A linked pair sends the edited channel first and then its partner.
TEST_F(HandlersTest, LevelEditsStoreAndSendTheirBlock) {
    // A fader index is stored with 420 added and split into two bytes: 180 + 420 = 600 = 0x0258,
    // so the high byte is 2 and the low byte 88. The gate's release carries its switch in bit 7,
    // 128 + 5 = 133 = 0x85, and its frame runs attack, release, threshold, the reverse of the
    // call.
    const Case kCases[] = {
        {"input mute button",
         8,
         nullptr,
         [](DeviceEditWindow& w) { w.Levels().BtnMute_Click(2); },
         {"03 00 02 01"},
         {{PF::kInputMute, 4}}},
        {"output mute block",
         9,
         nullptr,
         [](DeviceEditWindow& w) { w.Levels().BlockOut_MuteClick(1); },
         {"03 01 01 01"},
         {{PF::kOutputMute, 2}}},
        {"output mute of the page",
         5,
         nullptr,
         [](DeviceEditWindow& w) { w.Levels().BtnMute_Click(8); },
         {"03 01 01 01"},
         {{PF::kOutputMute, 2}}},
        {"mute follows the stereo partner",
         8,
         [] { DeviceTables::ProgramImages[kDev][PF::kInputLink] = 0x0A; },
         [](DeviceEditWindow& w) { w.Levels().BlockInp_MuteClick(1); },
         {"03 00 01 01", "03 00 00 01"},
         {{PF::kInputMute, 3}}},
        {"polarity of output 2",
         5,
         nullptr,
         [](DeviceEditWindow& w) { QTest::mouseClick(w.BtnPolarity, Qt::LeftButton); },
         {"05 01 01 01"},
         {{PF::kOutputPolarity, 2}}},
        {"level fader of input 2 to 0 dB",
         8,
         nullptr,
         [](DeviceEditWindow& w) { w.Levels().GainFaders_Change(2, 0, 180); },
         {"04 00 02 02 58"},
         {{PF::kInputGainHigh + 2, 2}, {PF::kInputGainLow + 2, 88}}},
        {"level fader of a pair with the gain link off copies to the partner",
         8,
         [] { DeviceTables::ProgramImages[kDev][PF::kInputLink] = 0x0A; },
         [](DeviceEditWindow& w) { w.Levels().GainFaders_Change(0, 0, 180); },
         {"04 00 00 02 58", "04 00 01 02 58"},
         {{PF::kInputGainLow + 1, 88}}},
        {"gate of input 1",
         1,
         nullptr,
         [](DeviceEditWindow& w) { w.Levels().InpGate_Change(10, 128 + 5, 3); },
         {"0D 01 03 85 0A"},
         {{PF::kGateThreshold + 1, 10}, {PF::kGateRelease + 1, 133}, {PF::kGateAttack + 1, 3}}},
        {"loudness filter of input 2",
         2,
         nullptr,
         [](DeviceEditWindow& w) { w.Levels().InpDLF_Change(128 + 20, 30, 4); },
         {"22 02 94 1E 04 04"},
         {{PF::kLoudnessLow + 2, 148}, {PF::kLoudnessSpeed + 2, 4}, {PF::kLoudnessSpeed2 + 2, 4}}},
        {"gate edits on an output page are refused",
         5,
         nullptr,
         [](DeviceEditWindow& w) { w.Levels().InpGate_Change(10, 5, 3); },
         {},
         {}},
        {"coarse delay spinner",
         6,
         nullptr,
         [](DeviceEditWindow& w) { w.Levels().UpDownDlyA_Change(1, 7); },
         {"06 01 02 00 07 00"},
         {{PF::kDelayLow + 2, 7}}},
        {"fine delay spinner",
         6,
         nullptr,
         [](DeviceEditWindow& w) { w.Levels().UpDownDlyF_Change(1, 30); },
         {"06 01 02 00 03 1E"},
         {{PF::kDelayFine + 2, 30}}},
    };
    // Both delay spinners send the complete delay. The fine spinner's frame therefore carries 03,
    // the whole part already stored for output 2, next to the new fine part 30 = 0x1E.
    RunCases(kCases);
}

TEST_F(HandlersTest, MasterMuteTogglesAndSendsEachTime) {
    OpenAt(9);
    const quint8 before = S(SF::kMasterMute);
    QTest::mouseClick(W().BtnMute[9], Qt::LeftButton);
    QTest::mouseClick(W().BtnMute[9], Qt::LeftButton);
    EXPECT_EQ(S(SF::kMasterMute), before);
    // The first click sends 01 and the second 00, so two clicks bring the byte back to where it
    // started while each one still reaches the device.
    EXPECT_EQ(Sent(), QStringList({Frame("03 02 00 01"), Frame("03 02 00 00")}));
}

// With the gain link on, moving one fader moves the whole group by the same step, cut to what the
// channel nearest the end of its range can still take. Differences between the channels are thus
// kept.
TEST_F(HandlersTest, GainLinkMovesEveryLinkedChannelByTheLimitedStep) {
    struct GainCase {
        const char* name;
        // Two bits per input, input 0 in the lowest pair: 0 is not linked, 1 is in the group, 2 is
        // in a stereo pair.
        quint8 links;
        std::array<int, 4> before;
        qint16 fader, index;
        std::array<int, 4> after;
        QStringList frames;
    };
    // Group example: fader 0 goes from 100 to 130, a step of 30, but input 2 stands at 280 and has
    // only 20 left to 300. All four move by 20, and 120 + 420 = 540 is sent as 02 1C. A stereo
    // pair takes the same value instead, so inputs at 100 and 140 both end at 160.
    const GainCase kCases[] = {
        {"group limited by input 2",
         0x55,
         {100, 150, 280, 50},
         0,
         130,
         {120, 170, 300, 70},
         {"04 00 00 02 1C", "04 00 01 02 4E", "04 00 02 02 D0", "04 00 03 01 EA"}},
        {"input 0 unlinked takes the one-channel path",
         0x54,
         {100, 150, 280, 50},
         0,
         130,
         {130, 150, 280, 50},
         {"04 00 00 02 26"}},
        {"an invalid field 3 counts as not linked",
         0x57,
         {100, 150, 280, 50},
         0,
         130,
         {130, 150, 280, 50},
         {"04 00 00 02 26"}},
        {"pair 0/1 from the page fader of input 1",
         0x0A,
         {100, 140, 0, 0},
         8,
         160,
         {160, 160, 0, 0},
         {"04 00 00 02 44", "04 00 01 02 44"}},
    };
    for (const GainCase& c : kCases) {
        SCOPED_TRACE(c.name);
        FreshDevice(2);
        // The link byte and the gain link flag are written before OpenAt, because opening the
        // window decodes them into LinkMode.
        P(PF::kInputLink) = c.links;
        P(PF::kLinkFlag1) = 1;
        for (int k = 0; k < 4; ++k) {
            P(PF::kInputGainHigh + k) = quint8((c.before[k] + 420) >> 8);
            P(PF::kInputGainLow + k) = quint8((c.before[k] + 420) & 255);
        }
        // Fader 8 acts on the selected input, so its case opens page 1; the other faders name
        // their channel themselves and use the level page.
        OpenAt(c.fader == 8 ? 1 : 8);
        for (int k = 0; k < 4; ++k) {
            // 0x57 holds 3 in its lowest field, which must decode to 0. The loop checks the
            // decoded modes before the fader moves, so a wrong mode is told apart from a wrong
            // step.
            const int field = (c.links >> (2 * k)) & 3;
            EXPECT_EQ(DeviceTables::ProgramLists[kDev].LinkMode[k], field == 3 ? 0 : field) << k;
        }
        W().Levels().GainFaders_Change(c.fader, quint8(c.index >> 8), quint8(c.index & 255));
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(P(PF::kInputGainHigh + k) * 256 + P(PF::kInputGainLow + k) - 420, c.after[k])
                << k;
        QStringList want;
        for (const QString& f : c.frames) want << Frame(f);
        EXPECT_EQ(Sent(), want);
    }
}

// The typed text is split into a whole part, limited to 0..40, and a fine part in 48ths, limited
// to 0..47. The box then shows the value worked out from the stored parts, which may differ from
// what was typed.
TEST_F(HandlersTest, TypedDelayIsClampedPerPartAndShownAgain) {
    struct DelayCase {
        const char* text;
        qint16 unit;
        int whole, fine;
        const char* shown;
    };
    // 12.5 gives 12 and 24, as 24/48 is 0.5. 12.999 loses its remainder and gives 47/48, shown as
    // 12.979. Unit 1 scales by 0.34, so a typed 4.25 is 4.25 / 0.34 = 12.5 and stores the same two
    // parts. 50 lies past the range and ends at 40 and 47.
    const DelayCase kCases[] = {
        {"12.5", 0, 12, 24, "12.5"}, {"4.25", 1, 12, 24, "4.25"},     {"50", 0, 40, 47, "40.979"},
        {"15", 1, 40, 47, "13.932"}, {"12.999", 0, 12, 47, "12.979"}, {"-2.5", 0, 0, 0, "0"},
        {"7 ms", 0, 7, 0, "7"},
    };
    OpenAt(6);
    for (const DelayCase& c : kCases) {
        SCOPED_TRACE(c.text);
        // The unit is written straight to the table with no reopening, so the handler has to read
        // it at the moment of the edit.
        DeviceTables::ProgramLists[kDev].DelayUnit = c.unit;
        sim.ClearLog();
        Type(W().TextDly, c.text);
        EXPECT_EQ(P(PF::kDelayHigh + 2) * 256 + P(PF::kDelayLow + 2), c.whole);
        EXPECT_EQ(P(PF::kDelayFine + 2), c.fine);
        EXPECT_EQ(W().TextDly->text(), c.shown);
        // The hex digits are built in lower case and raised afterwards to match the frame text.
        // Parts 40 and 47 give "06 01 02 00 28 2F".
        EXPECT_EQ(Sent(), QStringList({Frame(QStringLiteral("06 01 02 %1 %2 %3")
                                                 .arg(c.whole >> 8, 2, 16, QLatin1Char('0'))
                                                 .arg(c.whole & 255, 2, 16, QLatin1Char('0'))
                                                 .arg(c.fine, 2, 16, QLatin1Char('0'))
                                                 .toUpper())}));
    }
    // A lone minus sign does not convert: the message, the stored delay shown again, no frame.
    sim.ClearLog();
    Type(W().TextDly, "-");
    // The assertion stops the test here if no message came, because the next check indexes the
    // first entry.
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Title, InstalledText("StrDELAY"));
    // 7 is what the last table row ("7 ms") stored, so the box went back to the stored delay and
    // not to a default.
    EXPECT_EQ(W().TextDly->text(), "7");
    EXPECT_TRUE(Sent().isEmpty());
}

// Bands are stored as 4 * band + channel in separate runs for high frequency byte, low frequency
// byte, Q and gain, with bit 7 of the gain as the band's bypass. Each edit sends the complete
// band, including the values it did not touch.
TEST_F(HandlersTest, EqEditsStoreTheBandAndSendIt) {
    // First row: band 3 of input 1 is entry 13. 1000 Hz splits into 3 and 232, and gain 36 with
    // the kept bypass bit is 36 + 128 = 164 = 0xA4. Plot numbers from 12 up mean output bands, so
    // 17 is output band 5, and 12 on an input page is ignored.
    const Case kCases[] = {
        {"plot drag of input band 3 keeps its bypass",
         1,
         [] { DeviceTables::ProgramImages[kDev][PF::kInPeqGain + 12 + 1] = 128 + 30; },
         [](DeviceEditWindow& w) { w.Eq().ReceivePEQFromPlot(3, 1000, 36, 0); },
         {"09 00 01 03 00 03 E8 15 A4"},
         {{145, 3}, {193, 232}, {289, 164}}},
        {"plot drag of output band 5 on output 2",
         6,
         nullptr,
         [](DeviceEditWindow& w) { w.Eq().ReceivePEQFromPlot(17, 250, 20, 0); },
         {"09 01 02 05 00 00 FA 15 14"},
         {{637, 0}, {725, 250}, {901, 20}}},
        {"plot Q drag changes only the Q",
         1,
         nullptr,
         [](DeviceEditWindow& w) { w.Eq().ReceivePEQFromPlotQ(0, 40, 0); },
         {"09 00 01 00 00 00 C8 28 1E"},
         {{PF::kInPeqQ + 1, 40}, {PF::kInPeqFreqLow + 1, 200}}},
        {"a band of the other side is ignored",
         1,
         nullptr,
         [](DeviceEditWindow& w) { w.Eq().ReceivePEQFromPlot(12, 500, 30, 0); },
         {},
         {}},
        {"input band from the editor",
         0,
         nullptr,
         [](DeviceEditWindow& w) { w.Eq().InpPeq_BandChanged(2, 1, 0, 100, 30, 128 + 40); },
         {"09 00 00 02 01 00 64 1E A8"},
         {{PF::kInPeqGain + 8, 168}}},
        {"input EQ bypass",
         2,
         nullptr,
         [](DeviceEditWindow& w) { w.Eq().InpPeq_EqBypass(1); },
         {"08 00 02 01"},
         {{PF::kInputPeqBypass, 4}}},
        {"output band from the editor follows a pair in the same mode",
         4,
         [] { DeviceTables::ProgramImages[kDev][PF::kOutputLink] = 0x0A; },
         [](DeviceEditWindow& w) { w.Eq().OutPeq_BandChanged(0, 0, 0, 50, 21, 34); },
         {"09 01 00 00 00 00 32 15 22", "09 01 01 00 00 00 32 15 22"},
         {{PF::kOutPeqFreqLow + 1, 50}}},
        {"output PEQ bypass button",
         4,
         nullptr,
         [](DeviceEditWindow& w) { QTest::mouseClick(w.BtnOutPEQByp, Qt::LeftButton); },
         {"08 01 00 01"},
         {{PF::kOutputPeqBypass, 1}}},
        {"target bypass from the editor is sent even when unchanged",
         7,
         nullptr,
         [](DeviceEditWindow& w) { w.Eq().OutPeq_TargetBypass(0); },
         {"08 02 03 00"},
         {{PF::kTargetPeqBypass, 0}}},
    };
    RunCases(kCases);
}

TEST_F(HandlersTest, InputFlatSendsTwelveBandsAndLeavesTheBypass) {
    OpenAt(3);
    // Bit 3 belongs to input 3, the channel of the open page. It is set after opening so that only
    // the flat action could change it.
    P(PF::kInputPeqBypass) = 8;
    std::vector<quint8> flat;
    // Five bytes per band: type, frequency high, frequency low, Q and gain. The low byte differs
    // from band to band (20, 21, ...), so bands sent in the wrong order would be noticed.
    for (int b = 0; b < 12; ++b) flat.insert(flat.end(), {0, 0, quint8(20 + b), 21, 30});
    flat.push_back(99);  // a stray byte: no thirteenth band
    W().Eq().InpPeq_Flat(flat);
    const QStringList sent = Sent();
    // Twelve frames for twelve bands leaves no room for a bypass frame, in line with the untouched
    // bypass byte checked at the end.
    ASSERT_EQ(sent.size(), 12);
    for (int b = 0; b < 12; ++b)
        EXPECT_EQ(sent[b], Frame(QStringLiteral("09 00 03 %1 00 00 %2 15 1E")
                                     .arg(b, 2, 16, QLatin1Char('0'))
                                     .arg(20 + b, 2, 16, QLatin1Char('0'))
                                     .toUpper()));
    EXPECT_EQ(P(PF::kInputPeqBypass), 8);
}

// Changing the mode replaces all 22 bands of the output and its linked partner, so the handler
// asks first. The test goes through No, the mode already in force, and then Yes.
TEST_F(HandlersTest, EqModeChangeResetsTheOutputAndSendsWhatChanged) {
    P(PF::kOutputLink) = 0x0A;  // outputs 0 and 1 a pair
    OpenAt(4);
    auto& boxes = TestSupport::MessageBoxes();
    boxes.QueueAnswer(Platform::MsgResult::No);
    W().Eq().EqModeSelectedItem(1);
    // Answering No must leave both the device and the stored mode as they were.
    EXPECT_TRUE(Sent().isEmpty());
    EXPECT_EQ(P(PF::kOutputEqMode), 0);
    W().Eq().EqModeSelectedItem(0);  // the mode in force: no question
    EXPECT_EQ(boxes.Shown().size(), 1u);

    boxes.QueueAnswer(Platform::MsgResult::Yes);
    W().Eq().EqModeSelectedItem(1);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[1].Title, InstalledText("StrCHANGEEQMODE"));
    // Bits 0 and 1 together make 3: the mode and both bypasses are set for output 0 and for its
    // partner.
    EXPECT_EQ(P(PF::kOutputEqMode), 3);
    EXPECT_EQ(P(PF::kOutputPeqBypass), 3);
    EXPECT_EQ(P(PF::kTargetPeqBypass), 3);
    // The first 15 entries are the bands that get Q 56, the last 7 those that get Q 21, which is
    // why the frequencies start again at 62 after 16000.
    const int hz[22] = {31,   45,   62,   90,    125, 180, 250, 350, 500,  700,  1000,
                        2000, 4000, 8000, 16000, 62,  125, 250, 500, 1000, 2000, 4000};
    for (int o = 0; o < 2; ++o)
        for (int b = 0; b < 22; ++b) {
            // The band index steps by four because each band holds one entry per output: band 15
            // of output 1 is 4 * 15 + 1 = 61.
            const int e = 4 * b + o;
            EXPECT_EQ(P(PF::kOutPeqFreqHigh + e) * 256 + P(PF::kOutPeqFreqLow + e), hz[b]) << b;
            EXPECT_EQ(P(PF::kOutPeqQ + e), b < 15 ? 56 : 21) << b;
            EXPECT_EQ(P(PF::kOutPeqGain + e), 30) << b;
        }
    const QStringList sent = Sent();
    // Mode of output 0, mode of its partner, then per band output 0 and output 1, then the
    // two bypass bits of each.
    ASSERT_EQ(sent.size(), 2 + 44 + 4);
    EXPECT_EQ(sent[0], Frame("1A 00 01"));
    EXPECT_EQ(sent[1], Frame("1A 01 01"));
    EXPECT_EQ(sent[2], Frame("09 01 00 00 00 00 1F 38 1E"));
    EXPECT_EQ(sent[3], Frame("09 01 01 00 00 00 1F 38 1E"));
    // Two mode frames come first and each band takes two, so index 2 + 2 * 15 is band 15 of output
    // 0: 62 Hz = 0x3E and Q 21 = 0x15.
    EXPECT_EQ(sent[2 + 2 * 15], Frame("09 01 00 0F 00 00 3E 15 1E"));
    // The bypass frames start at 46 = 2 + 44, after the last band. Each PEQ kind covers both
    // outputs before the next kind begins.
    EXPECT_EQ(sent.mid(46), QStringList({Frame("08 01 00 01"), Frame("08 01 01 01"),
                                         Frame("08 02 00 01"), Frame("08 02 01 01")}));
    // isVisibleTo() leaves out whether the parent itself is on screen, so only the frame's own
    // shown state decides.
    EXPECT_TRUE(W().FramePar[11]->isVisibleTo(W().FramePar[11]->parentWidget()));
}

// Several levels are stored as their distance from the top of a scale, so the stored byte falls as
// the argument rises. The offsets in the rows are absolute positions in the program image, one
// byte per output.
TEST_F(HandlersTest, DynamicsEditsStoreTheBlockAndFollowThePair) {
    // Compressor threshold 40 is stored as 95 - 40 = 55 = 0x37, peak limiter level 0 as 15, and
    // hard limiter level L as 22 - L, so 0 gives 22 and 22 gives 0. The pair row sends output 1,
    // the edited one, before output 0.
    const Case kCases[] = {
        {"compressor of output 1 in a pair",
         5,
         [] { DeviceTables::ProgramImages[kDev][PF::kOutputLink] = 0x0A; },
         [](DeviceEditWindow& w) { w.Dynamics().OutRmsCmp_Change(40, 2, 50, 138, 20, 30, 5); },
         {"0A 01 14 8A 37 02 32 1E 05", "0A 00 14 8A 37 02 32 1E 05"},
         {{968, 55}, {976, 138}, {972, 20}, {980, 2}, {984, 50}, {988, 30}, {992, 5}, {967, 55}}},
        {"peak limiter off",
         6,
         nullptr,
         [](DeviceEditWindow& w) { w.Dynamics().OutPeakLimiter_Change(0, 3, 7); },
         {"0B 02 07 03 0F"},
         {{997, 15}, {1005, 3}, {1001, 7}}},
        {"hard limiter level 0",
         4,
         nullptr,
         [](DeviceEditWindow& w) {
             w.Slots.LimiterFlag = 1;  // the window's load clears it
             w.Dynamics().HardLimiter_Change(0, 1);
         },
         {"13 00 16 01"},
         {{1007, 22}, {1011, 1}}},
        {"hard limiter level 22",
         4,
         nullptr,
         [](DeviceEditWindow& w) {
             w.Slots.LimiterFlag = 1;
             w.Dynamics().HardLimiter_Change(22, 0);
         },
         {"13 00 00 00"},
         {{1007, 0}}},
        {"hard limiter level beyond its steps is refused",
         4,
         nullptr,
         [](DeviceEditWindow& w) {
             // The flag is set here as well, so that it is the range check and not the cleared
             // flag that refuses level 23, for which 22 - 23 would be negative.
             w.Slots.LimiterFlag = 1;
             w.Dynamics().HardLimiter_Change(23, 0);
         },
         {},
         {{1007, 0}}},
        {"makeup 12 dB",
         7,
         nullptr,
         [](DeviceEditWindow& w) {
             w.Slots.LimiterFlag = 1;
             w.Dynamics().OutMakeup_Change(4, 176);
         },
         {"04 03 03 04 B0"},
         {{1018, 4}, {1022, 176}}},
    };
    RunCases(kCases);
}

// The four output sources sit in consecutive bytes and travel together in one frame, while a mixer
// cell travels alone as row, output and value. A cell's value is its level in dB plus 30, with bit
// 7 as the on switch.
TEST_F(HandlersTest, RoutingSourcesCellsAndInputSources) {
    // Cell 5 by its caption is index 4, row 0 of output 2: -8 dB is 22 = 0x16, and switching it
    // off removes only bit 7. A typed 5 is limited to 0 dB, stored as 30 = 0x1E; a typed -45 is
    // limited to -30 dB, stored as 0, so an enabled cell holds just 128.
    const Case kCases[] = {
        {"the current source sends nothing",
         9,
         nullptr,
         [](DeviceEditWindow& w) { w.Routing().SrcRoutSelectedItem(1, 1); },
         {},
         {{18, 1}}},
        {"CH-D to IN-A moves CH-C into the A/B pair",
         9,
         [] { DeviceTables::ProgramImages[kDev][PF::kOutputSource + 2] = 6; },
         [](DeviceEditWindow& w) { w.Routing().SrcRoutSelectedItem(3, 0); },
         {"07 00 00 00 00 01 02 00"},
         {{19, 2}, {20, 0}}},
        {"CH-A is offered only the A/B sources",
         9,
         nullptr,
         [](DeviceEditWindow& w) { w.Routing().SrcRoutSelectedItem(0, 5); },
         {},
         {{17, 0}}},
        {"cell 5 switched off keeps its gain",
         9,
         nullptr,
         [](DeviceEditWindow& w) {
             QTest::mouseClick(w.MixerCells[4]->SwitchImage(), Qt::LeftButton);
         },
         {"07 01 00 02 16"},
         {{326, 22}}},
        {"a typed 5 in cell 5 is 0 dB",
         9,
         nullptr,
         [](DeviceEditWindow& w) { Type(w.MixerCells[5]->ValueBox(), "5"); },
         {"07 01 01 02 1E"},
         {{330, 30}}},
        {"a typed -45 is -30 dB and keeps the on bit",
         9,
         nullptr,
         [](DeviceEditWindow& w) { Type(w.MixerCells[0]->ValueBox(), "-45"); },
         {"07 01 00 00 80"},
         {{324, 128}}},
        {"input source of IN-C/D on a variant with the second source",
         9,
         [] { DeviceTables::DeviceTable[kDev].Variant = 1; },
         [](DeviceEditWindow& w) { w.Routing().InpSrcSelectedItem(1, 1); },
         {"02 00 01 01"},
         {{PF::kInputSource, 2}}},
        {"input source on a variant without it changes nothing",
         9,
         nullptr,
         [](DeviceEditWindow& w) { w.Routing().InpSrcSelectedItem(1, 1); },
         {},
         {{PF::kInputSource, 0}}},
    };
    RunCases(kCases);
}

// Only the direction against the previous mouse position counts, not the distance. From -20 dB,
// stored as 10, the move up sends 11 = 0x0B and the move down sends 10 = 0x0A; the repeated
// position sends nothing.
TEST_F(HandlersTest, MixCellDragStepsOncePerMove) {
    OpenAt(9);
    RoutingCell* cell = W().MixerCells[1];  // row 1 of output 0: -20 dB, off
    QLineEdit* box = cell->ValueBox();
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(5, 10));
    QTest::mouseMove(box, QPoint(5, 2));   // up by any distance: one step
    QTest::mouseMove(box, QPoint(5, 30));  // down: one step
    QTest::mouseMove(box, QPoint(5, 30));  // no movement: nothing
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(5, 30));
    EXPECT_EQ(Sent(), QStringList({Frame("07 01 01 00 0B"), Frame("07 01 01 00 0A")}));
    EXPECT_EQ(cell->Text(), "-20");
    // The release has to end the drag state, or later mouse moves over the box would go on
    // changing the level.
    EXPECT_FALSE(cell->Dragging());
}

// Group link and stereo pair exclude each other for the same inputs. The byte goes from 5 (fields
// 1 and 1) to 10 (fields 2 and 2), then to 1 for A alone, then to 0.
TEST_F(HandlersTest, LinkButtonsWriteTheFourLinkBytes) {
    P(PF::kInputLink) = 5;  // A and B in the group
    P(PF::kLinkFlag1) = 1;
    OpenAt(9);
    LinkSelector* link = W().InpLink;
    QTest::mouseClick(link->LinkButton(4), Qt::LeftButton);  // the pair A && B
    EXPECT_EQ(P(PF::kInputLink), 10);
    EXPECT_EQ(link->State(0), 0);
    EXPECT_EQ(link->State(4), 1);
    EXPECT_EQ(DeviceTables::ProgramLists[kDev].LinkMode[0], 2);
    QTest::mouseClick(link->LinkButton(0), Qt::LeftButton);  // A alone: the pair goes off
    EXPECT_EQ(P(PF::kInputLink), 1);
    QTest::mouseClick(link->LinkButton(0), Qt::LeftButton);  // no link left: the flag goes off
    EXPECT_EQ(P(PF::kInputLink), 0);
    EXPECT_EQ(P(PF::kLinkFlag1), 0);
    EXPECT_FALSE(W().BtnLinkGain[0]->ClickEnabled());
    // These frames are one byte longer than the ones Frame() builds, so they are written out in
    // full. Of the last four data bytes the first is the input link byte and the third the gain
    // link flag, which drops to 00 together with the last link.
    EXPECT_EQ(Sent(), QStringList({"F0 46 01 15 00 04 C3 00 04 0A 00 01 00 F7",
                                   "F0 46 01 15 00 04 C3 00 04 01 00 01 00 F7",
                                   "F0 46 01 15 00 04 C3 00 04 00 00 00 00 F7"}));
    sim.ClearLog();
    // The second gain link button changes only the fourth of the link bytes.
    W().Links().BtnLinkGain_Click(1);
    EXPECT_EQ(Sent(), QStringList({"F0 46 01 15 00 04 C3 00 04 00 00 00 01 F7"}));
}

// Works on a selector outside the window, where Upload takes the link byte, the bridge state and
// the model. The first two uploads test the decoding, the others which buttons remain for a model
// and its bridging.
TEST_F(HandlersTest, LinkSelectorDecodesTheByteByModel) {
    LinkSelector link;
    link.Initialize("A", "B", "C", "D", "A && B", "C && D");
    // The doubled ampersand in the caption passed in is shown as a single one.
    EXPECT_EQ(link.LinkButton(4)->text(), "A & B");
    // 0x1A holds 2, 2, 1 and 0 from the lowest field up: the pair button and C are on, while A and
    // B are off because the pair takes their place.
    link.Upload(0x0A | 0x10, 0, 2);  // pair A/B, C in the group
    EXPECT_EQ(std::vector<qint16>({link.State(0), link.State(1), link.State(2), link.State(3),
                                   link.State(4), link.State(5)}),
              std::vector<qint16>({0, 0, 1, 0, 1, 0}));
    link.Upload(0x03 | 0x10, 0, 2);  // field 0 holds 3: the A/B buttons keep their states
    EXPECT_EQ(link.State(4), 1);
    EXPECT_EQ(link.State(2), 1);
    link.Upload(0, 0, 6);  // two outputs: only the pair button
    EXPECT_EQ(std::vector<bool>({link.ButtonShown(0), link.ButtonShown(4), link.ButtonShown(5)}),
              std::vector<bool>({false, true, false}));
    link.Upload(0, 1, 6);  // bridged: none
    EXPECT_FALSE(link.ButtonShown(4));
    link.Upload(0, 2, 0);  // four outputs, 3-4 bridged
    EXPECT_EQ(std::vector<bool>({link.ButtonShown(1), link.ButtonShown(3), link.ButtonShown(5)}),
              std::vector<bool>({true, false, false}));
}

// One byte holds the drive of two outputs, 1023 for outputs 0 and 1 and 1024 for outputs 2 and 3,
// and the frame names the first output of the two. The stored codes are 0 for 8 Ohm, 2 for 70V, 3
// for 4 Ohm and 4 for 2 Ohm.
TEST_F(HandlersTest, SpeakerDriveByModelFamily) {
    struct DriveCase {
        const char* name;
        qint16 model, output;
        quint8 before1023, before1024;
        qint16 item;
        int byte, after;
        const char* frame;
    };
    // The same list position means different loads: item 1 is 70V on model 6 but 4 Ohm on model 1.
    // Model 6 changes a single half of the byte, 0x30 to 0x20, with output 0 in the low half; the
    // other rows write the code into both halves, as in 0x44.
    const DriveCase kCases[] = {
        {"model 2 output 3 at 2 Ohm", 2, 3, 0, 0, 2, 1024, 0x44, "12 02 44"},
        {"model 6 output 1 at 70V keeps output 0", 6, 1, 0x30, 0, 1, 1023, 0x20, "12 00 20"},
        {"model 1 second item is 4 Ohm", 1, 0, 0, 0, 1, 1023, 0x33, "12 00 33"},
        {"model 8 first item is 70V", 8, 2, 0, 0, 0, 1024, 0x22, "12 02 22"},
        {"an item outside the list stores 8 Ohm", 2, 0, 0x33, 0, 7, 1023, 0x00, "12 00 00"},
    };
    for (const DriveCase& c : kCases) {
        SCOPED_TRACE(c.name);
        host.reset();
        FreshDevice(c.model);
        // The starting bytes go in after FreshDevice, which clears them, and before the window
        // loads. The 0x30 lets the test see that output 0's half is kept.
        P(1023) = c.before1023;
        P(1024) = c.before1024;
        host = std::make_unique<EditWindowHost>(std::make_unique<DeviceEditWindow>(
            shared, slotState, folders, locale, tool, curves, channelFiles, plotServices,
            blockServices, mainServices, dialogs, language.Texts));
        OpenAt(9);
        W().Links().SpeakerDriveSelectedItem(c.output, c.item);
        EXPECT_EQ(P(c.byte), c.after);
        EXPECT_EQ(Sent(), QStringList({Frame(c.frame)}));
    }
}

// The settings keep type and level at offsets 1 and 2 of the generator's block, and each user
// change sends enable, type and level together. Showing values through Upload must not send
// anything.
TEST_F(HandlersTest, NoiseGeneratorControlRaisesOnlyUserChanges) {
    OpenAt(9);
    SignalGeneratorPanel* gen = W().SignalGenerator;
    QTest::mouseClick(gen->LabelOptionNoiseGenType(1), Qt::LeftButton);  // off: PINK refused
    EXPECT_TRUE(Sent().isEmpty());
    EXPECT_EQ(S(SF::kNoiseGenerator + 1), 0);

    const struct {
        const char* typed;
        int index;
    } kLevels[] = {{"-12", 28}, {"5", 40}, {"-55", 0}, {"0", 40}};
    // The stored level is dB plus 40, limited to 0..40: -12 gives 28, 5 is limited to 0 dB = 40,
    // and -55 to -40 dB = 0. The fader runs the other way, so index 28 puts it at 41 - 28 = 13.
    for (const auto& l : kLevels) {
        SCOPED_TRACE(l.typed);
        sim.ClearLog();
        Type(gen->ValueBox(), l.typed);
        EXPECT_EQ(S(SF::kNoiseGenerator + 2), l.index);
        EXPECT_EQ(gen->Fader()->value(), 41 - l.index);
        EXPECT_EQ(
            Sent(),
            QStringList({Frame(
                QStringLiteral("0E 00 00 %1").arg(l.index, 2, 16, QLatin1Char('0')).toUpper())}));
    }
    sim.ClearLog();
    QTest::mouseClick(gen->LabelNoiseGenEnable(), Qt::LeftButton);
    QTest::mouseClick(gen->LabelOptionNoiseGenType(1), Qt::LeftButton);
    // The level stays at 40 = 0x28 from the last typed value. With the generator now on, the PINK
    // click that was refused at the start is accepted.
    EXPECT_EQ(Sent(), QStringList({Frame("0E 01 00 28"), Frame("0E 01 01 28")}));

    // Level 3 is shown as 3 - 40 = -37, the value the box must return to after the failed entry
    // below.
    gen->Upload(0, 3, 0);  // shows only
    EXPECT_EQ(gen->ValueBox()->text(), "-37");
    sim.ClearLog();
    Type(gen->ValueBox(), "-");  // does not convert: the message with its full stop, level back
    // A count of one also shows that the out-of-range levels typed earlier were limited without a
    // message.
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, "Wrong Value.");
    EXPECT_EQ(gen->ValueBox()->text(), "-37");
    EXPECT_TRUE(Sent().isEmpty());
}

// Mouse positions are relative to the thumb. A move shorter than one step changes nothing, and a
// move far past the end stops at the top position with one signal for the whole jump.
TEST_F(HandlersTest, NoiseFaderDragSnapsToItsSteps) {
    OpenAt(9);
    SignalGeneratorPanel* gen = W().SignalGenerator;
    QLabel* thumb = gen->ThumbSl();
    QSignalSpy levels(gen, &SignalGeneratorPanel::LevelChanged);
    QTest::mousePress(thumb, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseMove(thumb, QPoint(2, 3));  // less than a step: nothing
    EXPECT_EQ(levels.count(), 0);
    QTest::mouseMove(thumb, QPoint(2, -2000));  // to the top: 0 dB
    QTest::mouseRelease(thumb, Qt::LeftButton, {}, QPoint(2, -2000));
    // One signal in total means that the release adds none of its own.
    ASSERT_EQ(levels.count(), 1);
    EXPECT_EQ(levels[0][0].value<quint8>(), 40);
    EXPECT_EQ(S(SF::kNoiseGenerator + 2), 40);
    EXPECT_DOUBLE_EQ(UiLayout::Top(thumb), SignalGeneratorPanel::kThumbTop);
}

// An edit is written to the image before its exchange, so a failed exchange must restore both
// stored bytes and the text in the box.
TEST_F(HandlersTest, AFailedExchangePutsTheEditBack) {
    quiet.reset();
    OpenAt(8);
    Open(kDev);  // the window's devices open (EditOpen) so the link reports the failure
    // The old bytes and the shown text are saved before the fault is set; index 250 differs from
    // the fixture's level, so a missing restore would be seen.
    const quint8 high = P(PF::kInputGainHigh + 1), low = P(PF::kInputGainLow + 1);
    const QString shown = W().GainFaders[1]->ValueBox(0)->text();
    sim.ClearLog();
    sim.SetFault(AmpSim::Fault::DropConnection);
    W().Levels().GainFaders_Change(1, 0, 250);
    EXPECT_EQ(DeviceTables::DeviceTable[kDev].Connected, 0);
    EXPECT_EQ(P(PF::kInputGainHigh + 1), high);
    EXPECT_EQ(P(PF::kInputGainLow + 1), low);
    EXPECT_EQ(W().GainFaders[1]->ValueBox(0)->text(), shown);
    QCoreApplication::processEvents();  // the link's message comes once the edit has ended
    EXPECT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);

    // Off-line, an edit is kept (nothing was sent, nothing failed).
    sim.ClearLog();
    W().Levels().GainFaders_Change(1, 0, 250);
    // 250 + 420 = 670, so this time the new value stays. The fault is still set, but with the
    // device marked as not connected no exchange is attempted, and the message count remains at
    // one.
    EXPECT_EQ(P(PF::kInputGainHigh + 1) * 256 + P(PF::kInputGainLow + 1), 670);
    EXPECT_TRUE(Sent().isEmpty());
    EXPECT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
}
