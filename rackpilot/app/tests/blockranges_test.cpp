// The ends of the value ranges in the running edit window: faders and band controls keyed or
// stepped to their ends stop there and send nothing more, and a typed threshold beyond the scale
// takes the scale's end in each output unit, shown in that unit and sent as the end step; values
// stored beyond a control's range show as its end and the next edit steps from there.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <functional>

#include "rackpilot/app/tests/editprogramfixture.h"
#include "rackpilot/chanfiles/peqfile.h"
#include "rackpilot/dynamics/gainfader.h"
#include "rackpilot/dynamics/loudnessfilterpanel.h"
#include "rackpilot/dynamics/peaklimiterpanel.h"
#include "rackpilot/dynamics/rmscompressorpanel.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/factorydefaults.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/programs/programfile.h"
#include "rackpilot/widgets/inputpeqeditor.h"

namespace {
namespace PF = DeviceTables::ProgramField;

class BlockRangesTest : public EditProgramTest {};

QString S(const char* key) { return LanguageTable::GetString(QLatin1String(key)); }

// Program files and channel presets through the edit window's file buttons: saved from the
// amplifier as it is, then loaded back.
class RangeFilesTest : public EditProgramTest {
protected:
    void SetUp() override {
        EditProgramTest::SetUp();
        ASSERT_TRUE(QDir(home.path()).mkpath("Preset"));
    }
    QString Preset(const char* name) { return home.filePath(QStringLiteral("Preset/") + name); }
    void Save(QWidget* button, const char* name) {
        TestSupport::FileDialogs().QueueAnswer(Preset(name));
        ASSERT_TRUE(UserDriver::Click(button));
        ASSERT_TRUE(QFile::exists(Preset(name)));
    }
    void Load(QWidget* button, const char* name) {
        sim.ClearLog();
        TestSupport::MessageBoxes().Clear();
        TestSupport::FileDialogs().QueueAnswer(Preset(name));
        ASSERT_TRUE(UserDriver::Click(button));
    }
    // The program block as the block writes put it on the wire (device order), 1152 bytes; an
    // address no write reached reads as -1.
    std::vector<int> WrittenProgram() const {
        std::vector<int> out(DeviceTables::kProgramBlockSize, -1);
        for (const auto& f : FramesOf(DeviceLink::CmdWriteBlock)) {
            const int at = (f[4] << 16 | f[5] << 8 | f[6]) - 192;
            const int n = f[7] << 8 | f[8];
            for (int i = 0; i < n; ++i)
                if (at + i >= 0 && at + i < int(out.size())) out[std::size_t(at + i)] = f[9 + i];
        }
        return out;
    }
};

// The channel page's gain fader at +12 dB and band 0 of input A at Q index 100: each step is a
// key on the focused fader or a click on a half of the Q step button; at an end a step sends
// nothing and the box keeps the end value.
TEST_F(BlockRangesTest, KeysAndStepButtonsStopAtTheRangeEnds) {
    program[PF::kInputGainHigh] = 2;  // input A at +12 dB (code 720)
    program[PF::kInputGainLow] = 208;
    program[DeviceTables::TableByte(PF::kInPeqFreqHigh, 0, 0)] =
        3;  // band 0: Bell, 1 kHz, Q 128, -15 dB
    program[DeviceTables::TableByte(PF::kInPeqFreqLow, 0, 0)] = 232;
    program[DeviceTables::TableByte(PF::kInPeqQ, 0, 0)] = 100;
    ConnectAndEdit();
    ShowEditPage(0);
    DeviceEditWindow& w = W();
    GainFader* gain = w.GainFaders[8];
    const InputPeqEditor::Row& band = w.InpPeq->RowControls(0);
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
        {"gain thumb clicked at the top",
         [&] { ASSERT_TRUE(UserDriver::Click(gain->ThumbSl(0))); },
         gain->ValueBox(0),
         "12",
         {}},
        {"gain up at the top", key(gain->ThumbSl(0), Qt::Key_Up), gain->ValueBox(0), "12", {}},
        {"gain page up at the top",
         key(gain->ThumbSl(0), Qt::Key_PageUp),
         gain->ValueBox(0),
         "12",
         {}},
        {"gain to the bottom",
         key(gain->ThumbSl(0), Qt::Key_End),
         gain->ValueBox(0),
         "-18",
         {Frame("04 00 00 01 A4")}},
        {"gain down at the bottom",
         key(gain->ThumbSl(0), Qt::Key_Down),
         gain->ValueBox(0),
         "-18",
         {}},
        {"gain page down at the bottom",
         key(gain->ThumbSl(0), Qt::Key_PageDown),
         gain->ValueBox(0),
         "-18",
         {}},
        {"gain to the top",
         key(gain->ThumbSl(0), Qt::Key_Home),
         gain->ValueBox(0),
         "12",
         {Frame("04 00 00 02 D0")}},
        {"gain page down from the top",
         key(gain->ThumbSl(0), Qt::Key_PageDown),
         gain->ValueBox(0),
         "11.5",
         {Frame("04 00 00 02 CB")}},
        {"Q up at the top", qStep(true), band.TextPeqQ, "128", {}},
        {"Q down from the top",
         qStep(false),
         band.TextPeqQ,
         "121",
         {Frame("09 00 00 00 00 03 E8 63 00")}},
        {"band gain to the top",
         [&] {
             ASSERT_TRUE(UserDriver::Click(band.ImgEQGain));
             ASSERT_TRUE(UserDriver::Key(band.ImgEQGain, Qt::Key_Home));
         },
         band.TextPeqGain,
         "15",
         {Frame("09 00 00 00 00 03 E8 63 3C")}},
        {"band gain to the bottom",
         key(band.ImgEQGain, Qt::Key_End),
         band.TextPeqGain,
         "-15",
         {Frame("09 00 00 00 00 03 E8 63 00")}},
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
    program[PF::kOutputModes] = 0x40;  // output 1: 8 Ohm, output 2: 2 Ohm
    ConnectAndEdit();
    DeviceEditWindow& w = W();
    PeakLimiterPanel* lim = w.OutPeakLimiter;
    RmsCompressorPanel* cmp = w.OutRmsCmp;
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
        if (DeviceSlots::EditChannel[kSlot] != c.page) ShowEditPage(c.page);
        sim.ClearLog();
        ASSERT_TRUE(UserDriver::Type(lim->ValueBox(0), QString::fromLatin1(c.typed)));
        EXPECT_EQ(Sent(), QStringList({Frame(QString::fromLatin1(c.frame))}));
        EXPECT_EQ(lim->ValueBox(0)->text(), c.shown);
        EXPECT_EQ(lim->LabelCmpParFix(0)->text(), c.caption);
        ASSERT_TRUE(UserDriver::Type(cmp->ValueBox(0), QString::fromLatin1(c.typed)));
        EXPECT_EQ(cmp->ValueBox(0)->text(), c.shown);
        EXPECT_EQ(cmp->LabelCmpParFix(0)->text(), c.caption);
    }
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
}

// Thresholds stored beyond the scale (codes 0 and 255): output 1's page shows the scale's ends
// and leaves the program copy as the amplifier holds it; the next edit sends the shown end.
TEST_F(BlockRangesTest, AThresholdStoredBeyondTheScaleShowsItsEndAndChangesNoCopy) {
    program[PF::kCompThreshold] = 0;
    program[PF::kPeakThreshold] = 255;
    ConnectAndEdit();
    ShowEditPage(4);
    const std::vector<quint8> held = sim.Memory(192, DeviceTables::kProgramBlockSize);
    const auto packed = DeviceTables::PackProgram(DeviceTables::ProgramImages[kSlot]);
    EXPECT_TRUE(std::equal(held.begin(), held.end(), packed.begin()));
    DeviceEditWindow& w = W();
    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Type(w.OutPeakLimiter->ValueBox(2), "5"));  // attack
    EXPECT_EQ(Sent(), QStringList({Frame("0B 00 04 00 A5")}));  // attack 5 ms, threshold's end
    EXPECT_EQ(Image()[PF::kCompThreshold], 0);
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
    DeviceEditWindow& w = W();
    EXPECT_EQ(w.GainFaders[2]->ValueBox(0)->text(), "-18");
    EXPECT_EQ(w.GainFaders[3]->ValueBox(0)->text(), "12");
    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Type(w.GainFaders[0]->ValueBox(0), "1"));
    EXPECT_EQ(Sent(), QStringList({Frame("04 00 00 02 58"), Frame("04 00 01 02 58"),
                                   Frame("04 00 02 01 A4"), Frame("04 00 03 02 D0")}));
    const QStringList shown = {
        w.GainFaders[0]->ValueBox(0)->text(), w.GainFaders[1]->ValueBox(0)->text(),
        w.GainFaders[2]->ValueBox(0)->text(), w.GainFaders[3]->ValueBox(0)->text()};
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
        std::function<void(const InputPeqEditor::Row&)> act;
        QString gainShown;
        QString qShown;
        const char* frame;
    };
    const auto gainDown = [](const InputPeqEditor::Row& r) {
        ASSERT_TRUE(UserDriver::Click(r.ImgEQGain));
        ASSERT_TRUE(UserDriver::Key(r.ImgEQGain, Qt::Key_Down));
    };
    const auto bypass = [](const InputPeqEditor::Row& r) {
        ASSERT_TRUE(UserDriver::Click(r.Bypass));
    };
    const auto qDown = [](const InputPeqEditor::Row& r) {
        QWidget* q = r.QStep;
        ASSERT_TRUE(UserDriver::Click(q, QPoint(q->width() / 4, q->height() / 2)));
    };
    const auto typeGain = [](const InputPeqEditor::Row& r) {
        ASSERT_TRUE(UserDriver::Type(r.TextPeqGain, "3"));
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
        program[DeviceTables::TableByte(PF::kInPeqFreqHigh, 0, k)] = 3;
        program[DeviceTables::TableByte(PF::kInPeqFreqLow, 0, k)] = 232;
        program[DeviceTables::TableByte(PF::kInPeqQ, 0, k)] = kCases[k].q;
        program[DeviceTables::TableByte(PF::kInPeqGain, 0, k)] = kCases[k].gain;
    }
    ConnectAndEdit();
    ShowEditPage(0);
    const InputPeqEditor* peq = W().InpPeq;
    for (int k = 0; k < 4; ++k) {
        const Case& c = kCases[k];
        SCOPED_TRACE(c.what);
        const InputPeqEditor::Row& row = peq->RowControls(k);
        const bool q = c.q > 100;
        EXPECT_EQ(q ? row.TextPeqQ->text() : row.TextPeqGain->text(), q ? "128" : "15");
        sim.ClearLog();
        c.act(row);
        EXPECT_EQ(Sent(), QStringList({Frame(QString::fromLatin1(c.frame))}));
        EXPECT_EQ(row.TextPeqGain->text(), c.gainShown);
        EXPECT_EQ(row.TextPeqQ->text(), c.qShown);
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
        LoudnessFilterPanel* dlf = W().InpDLF;
        EXPECT_EQ(dlf->SpeedOption(0)->Status(), 0);
        EXPECT_EQ(dlf->SpeedOption(1)->Status(), 0);
        EXPECT_EQ(dlf->SpeedOption(2)->Status(), 1);
        sim.ClearLog();
        ASSERT_TRUE(UserDriver::Click(dlf->OnOffButton()));
        EXPECT_EQ(Sent(), QStringList({Frame(QStringLiteral("22 0%1 04 06 00 00").arg(c))}));
    }
}

// A valid program file (the model's factory program) reaches the amplifier exactly as it was
// saved.
TEST_F(RangeFilesTest, AValidProgramFileIsSentByteForByte) {
    program = DeviceSlots::FactoryPreset(0, 2);
    ConnectAndEdit();
    Save(W().ToolbarImages[EditToolbar::Save], "Valid.mlc");
    Load(W().ToolbarImages[EditToolbar::Load], "Valid.mlc");
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
    QFile f(Preset("Valid.mlc"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray raw = f.readAll();
    const auto file = Programs::DecodeProgramFile(std::vector<quint8>(raw.begin(), raw.end()), 2);
    ASSERT_EQ(file.Status, Programs::ProgramFileStatus::Ok);
    const std::vector<int> expected(file.Block.begin() + 192, file.Block.begin() + 192 + 1152);
    EXPECT_EQ(WrittenProgram(), expected);
}

// Values beyond the controls' ranges, as a foreign or damaged file holds them (input A, its
// band 2, the mixing cell of output 1 from source B, output 1 and its band 21): the program file
// sends each at the end its control shows, and an input preset saved from input A brings the same
// ends to input B. Bit 7 (on, bypass) stays as it was.
TEST_F(RangeFilesTest, ValuesBeyondTheRangesAreSentAsTheControlsShowThem) {
    using DeviceTables::TableByte;
    struct Field {
        const char* what;
        int image;   // image offset
        int device;  // program block offset on the wire (tables channel by channel)
        quint8 stored, sent;
    };
    const Field kFields[] = {
        {"input gain high (code 800)", PF::kInputGainHigh, PF::kInputGainHigh, 3, 2},
        {"input gain low", PF::kInputGainLow, PF::kInputGainLow, 32, 208},
        {"gate threshold", PF::kGateThreshold, PF::kGateThreshold, 9, 6},
        {"gate release, gate on", PF::kGateRelease, PF::kGateRelease, 0x80 | 60, 0x80 | 28},
        {"loudness low boost, on", PF::kLoudnessLow, PF::kLoudnessLow, 0x80 | 120, 0x80 | 100},
        {"loudness speed", PF::kLoudnessSpeed, PF::kLoudnessSpeed, 7, 0},
        {"loudness speed copy", PF::kLoudnessSpeed2, PF::kLoudnessSpeed2, 7, 0},
        {"band 2 frequency high (25000 Hz)", TableByte(PF::kInPeqFreqHigh, 0, 2),
         PF::kInPeqFreqHigh + 2, 0x61, 0x4E},
        {"band 2 frequency low", TableByte(PF::kInPeqFreqLow, 0, 2), PF::kInPeqFreqLow + 2, 0xA8,
         0x20},
        {"band 2 Q index", TableByte(PF::kInPeqQ, 0, 2), PF::kInPeqQ + 2, 120, 100},
        {"band 2 gain, bypassed", TableByte(PF::kInPeqGain, 0, 2), PF::kInPeqGain + 2, 0x80 | 70,
         0x80 | 60},
        {"mixing cell, on", TableByte(PF::kMixMatrix, 0, 1), PF::kMixMatrix + 1, 0x80 | 40,
         0x80 | 30},
        {"output gain high (code 0)", PF::kOutputGainHigh, PF::kOutputGainHigh, 0, 1},
        {"output gain low", PF::kOutputGainLow, PF::kOutputGainLow, 0, 164},
        {"delay high (256 ms)", PF::kDelayHigh, PF::kDelayHigh, 1, 0},
        {"delay low", PF::kDelayLow, PF::kDelayLow, 0, 40},
        {"delay fine", PF::kDelayFine, PF::kDelayFine, 0, 47},
        {"compressor threshold", PF::kCompThreshold, PF::kCompThreshold, 200, 165},
        {"compressor ratio", PF::kCompRatio, PF::kCompRatio, 50, 30},
        {"limiter threshold", PF::kPeakThreshold, PF::kPeakThreshold, 3, 15},
        {"hard limiter attack", PF::kHardLimitAttack, PF::kHardLimitAttack, 9, 2},
        {"makeup high (4096)", PF::kMakeupHigh, PF::kMakeupHigh, 16, 4},
        {"makeup low", PF::kMakeupLow, PF::kMakeupLow, 0, 176},
        {"output band 21 frequency low (5 Hz)", TableByte(PF::kOutPeqFreqLow, 0, 21),
         PF::kOutPeqFreqLow + 21, 5, 20},
    };
    for (const Field& f : kFields) program[std::size_t(f.image)] = f.stored;
    program[TableByte(PF::kInPeqType, 0, 2)] = 0;  // Bell
    ConnectAndEdit();
    ShowEditPage(0);
    Save(W().ToolbarImages[EditToolbar::Save], "Wide.mlc");
    Save(W().ImageSaveChnPreset, "Wide.ich");

    Load(W().ToolbarImages[EditToolbar::Load], "Wide.mlc");
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
    const std::vector<int> wire = WrittenProgram();
    for (const Field& f : kFields) {
        SCOPED_TRACE(f.what);
        EXPECT_EQ(wire[std::size_t(f.device)], f.sent);
        EXPECT_EQ(sim.Memory(192 + std::size_t(f.device), 1)[0], f.sent);
    }
    // The edit window shows what was sent.
    EXPECT_EQ(W().GainFaders[8]->ValueBox(0)->text(), "12");
    const InputPeqEditor::Row& band = W().InpPeq->RowControls(2);
    EXPECT_EQ(band.TextPeqFreq->text(), "20000");
    EXPECT_EQ(band.TextPeqQ->text(), "128");
    EXPECT_EQ(band.TextPeqGain->text(), "15");

    // Input B takes input A's preset: its own offsets (channel 1) hold the ends.
    ShowEditPage(1);
    Load(W().ImageLoadChnPreset, "Wide.ich");
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
    struct Input {
        const char* what;
        int device;
        quint8 sent;
    };
    const Input kInputB[] = {
        {"input gain high", PF::kInputGainHigh + 1, 2},
        {"input gain low", PF::kInputGainLow + 1, 208},
        {"gate release", PF::kGateRelease + 1, 0x80 | 28},
        {"loudness speed", PF::kLoudnessSpeed + 1, 0},
        {"band 2 frequency high", PF::kInPeqFreqHigh + 12 + 2, 0x4E},
        {"band 2 Q index", PF::kInPeqQ + 12 + 2, 100},
        {"band 2 gain", PF::kInPeqGain + 12 + 2, 0x80 | 60},
    };
    const std::vector<int> presetWire = WrittenProgram();
    for (const Input& i : kInputB) {
        SCOPED_TRACE(i.what);
        EXPECT_EQ(presetWire[std::size_t(i.device)], i.sent);
    }
}

// A PEQ filter type no type list holds (input A, band 3) cannot be shown as any end: the program
// file and the preset that carry it are refused with the reason before anything is sent.
TEST_F(RangeFilesTest, AFilterTypeNoControlShowsRefusesTheFileBeforeAnyFrame) {
    program[DeviceTables::TableByte(PF::kInPeqType, 0, 3)] = 20;
    ConnectAndEdit();
    ShowEditPage(0);
    Save(W().ToolbarImages[EditToolbar::Save], "Odd.mlc");
    Save(W().ImageSaveChnPreset, "Odd.ich");
    const DeviceTables::ProgramImage before = Image();
    for (auto [button, name] : {std::pair{W().ToolbarImages[EditToolbar::Load], "Odd.mlc"},
                                std::pair{W().ImageLoadChnPreset, "Odd.ich"}}) {
        SCOPED_TRACE(name);
        Load(button, name);
        EXPECT_EQ(BoxTexts(), QStringList{S("StrFileValueNotShown")});
        EXPECT_TRUE(Sent().isEmpty());
        EXPECT_TRUE(Image() == before);
    }
}

// A PEQ file may hold Q indexes up to 105: the band is sent with the Q its row shows (index 100).
TEST_F(RangeFilesTest, APeqFileBandBeyondTheQRangeIsSentAtItsEnd) {
    ConnectAndEdit();
    ShowEditPage(0);
    const std::vector<BlockCommands::PeqFileBand> bands(12, {0, 0x03, 0xE8, 105, 40});
    const auto bytes = BlockCommands::EncodePeqFile(BlockCommands::kPeqFileTag, 0, 0, bands);
    QFile f(Preset("Wide.Peq"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    f.close();
    Load(W().InpPeq->ImageLoadEQ(), "Wide.Peq");
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
    const QStringList sent = Sent();
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent[0], Frame("09 00 00 00 00 03 E8 64 28"));
    EXPECT_EQ(W().InpPeq->RowControls(0).TextPeqQ->text(), "128");
}

}  // namespace
