// State files of AEQ/Tmp as a damaged disk or a hostile hand would leave them, met by the tool as
// rackpilot starts it: every stored value held to its control's range (the boxes and the engine
// show the default instead), and an impulse response that cannot be used set aside with a
// message instead of crashing each start.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <algorithm>
#include <cmath>
#include <limits>

#include "eqwizard/app/stateranges.h"
#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/shell/irchoice.h"
#include "eqwizard/engine/aeqengine.h"
#include "platform/testsupport/hostilefile.h"
#include "platform/testsupport/testdialogs.h"

namespace {

using namespace StateFiles;
using namespace ToolTest;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

class HostileStateTest : public ToolFolderTest {
protected:
    void SetUp() override {
        ToolFolderTest::SetUp();
        ASSERT_TRUE(QDir(home.path()).mkpath("AEQ/Tmp"));
        TestSupport::MessageBoxes().Clear();
    }
    void TearDown() override {
        tool.reset();
        TestSupport::MessageBoxes().Clear();
        ToolFolderTest::TearDown();
    }
    QString Tmp(const QString& name) const { return home.filePath("AEQ/Tmp/" + name); }
    // The file as a hostile hand leaves it, written past the tool.
    void Write(const QString& name, const Bytes& bytes) {
        QFile file(Tmp(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())),
                  qint64(bytes.size()));
    }
    // Grows the file to size bytes (sparse: costs no disk).
    void Grow(const QString& name, qint64 size) {
        QFile file(Tmp(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(size));
    }
    // The tool started as rackpilot starts it (a running one closed first, as its user does).
    WizardWindow* Start() {
        EndTool(tool);
        tool = StartTool();
        WizardWindow* w = tool->Wizard();
        EXPECT_TRUE(Exposed(w));
        return w;
    }
    // A response of 4097 points whose phase holds one value of 1e308 degrees.
    static IrFile UnusableResponse() {
        IrFile ir;
        ir.First.resize(4097);
        ir.Second.assign(4097, 0.0);
        ir.Third.assign(4097, 0.0);
        for (std::size_t k = 0; k < ir.First.size(); ++k) ir.First[k] = 24000.0 * double(k) / 4096;
        ir.Third[1000] = 1e308;
        ir.Name = "Hostile";
        return ir;
    }

    std::unique_ptr<EqWizardApp> tool;
};

// Each file holds one value out of range; the tool starts with the default instead and the
// rest of the file as stored, in the boxes and at the engine.
TEST_F(HostileStateTest, StoredValuesOutOfRangeFallBackToTheirDefaults) {
    Write("Param.tmp", EncodeParam({1, 2, kNaN}));
    Write("AeqFir.tmp", EncodeFir({2147483647, kNaN, 0, -1, 0, -1, 0}));
    Write("AeqIir.tmp", EncodeIir({{48000, 2147483647, 12, -9}, 0}));
    Write("IrCutParam.tmp", EncodeIrCut({0, kNaN, kInf, 0, 0, -0.004, -kInf, kNaN, 0, 30, 0}));
    PeqFile peq;
    peq.Header = {-1, 3, 0};
    peq.SegStart = {20, kNaN};
    peq.SegStop = {2000, 20000};
    peq.SegSlope = {-1, -2};
    peq.Bands[2] = {-1, 0, 1000, 99, 2};  // gain beyond 15 dB
    Write("Peq.tmp", EncodePeq(peq));
    SmoothFile smooth;
    smooth.Start = {0, 100};
    smooth.Stop = {100, kInf};
    smooth.Octave = {0, 0.5};
    Write("SmoothMagn.tmp", EncodeSmooth(kSmoothMagnTag, smooth));
    CorrFile corr;
    corr.Corr = {-1, 0, 0, 5000, 200, {}};  // reversed range
    corr.Corr.Bands[0] = {1000, kNaN, 0.5};
    Write("MagnCorr.tmp", EncodeCorr(kMagnCorrTag, corr));

    WizardWindow* w = Start();
    ASSERT_TRUE(w && w->PageDesign);
    DesignPage& d = *w->PageDesign;
    const Platform::AeqInputs& in = tool->Engine()->Inputs();
    EXPECT_EQ(in.aeqMode, 1);
    EXPECT_EQ(in.corrType, 2);
    EXPECT_EQ(in.maxBoostDb, 20);
    EXPECT_EQ(in.fir.Taps, 512);
    EXPECT_EQ(in.fir.Latency, 5);
    EXPECT_TRUE(in.fir.LinearPhase);  // the file's other values stay
    EXPECT_EQ(in.iir.FilterCount, 10);
    EXPECT_EQ(in.iir.MaxGain, 12);
    EXPECT_EQ(in.iir.MinGain, -9);
    EXPECT_FALSE(in.irCut.AutoWindow);
    EXPECT_EQ(in.irCut.Start0, -0.02);
    EXPECT_EQ(in.irCut.Stop0, 0.1);
    EXPECT_EQ(in.irCut.Start1, -0.004);
    EXPECT_EQ(in.irCut.Stop1, 0.005);
    EXPECT_EQ(in.irCut.Taper, 30);
    EXPECT_EQ(in.target.Level, 3);
    EXPECT_EQ(in.target.SegStarts(), std::vector<double>{-1});
    EXPECT_EQ(in.target.SegStops(), std::vector<double>{0});
    EXPECT_EQ(in.target.Bands()[2]->Gain, 0);
    EXPECT_EQ(in.target.Bands()[2]->Frequency, 1000);
    EXPECT_EQ(in.smoothMagn.BandStop(), std::vector<double>{24000});
    EXPECT_EQ(in.magnCorr.MinFreq, 300);
    EXPECT_EQ(in.magnCorr.MaxFreq, 8000);
    EXPECT_EQ(in.magnCorr.Band(0)->Amount, 1.0);
    EXPECT_EQ(in.magnCorr.Band(0)->Bandwidth, 0.5);

    // The user sees the same values in the design page's boxes (mode 1 shows its own window
    // pair on the design page).
    ASSERT_TRUE(OpenDesignPanels(w));
    struct Box {
        const char* what;
        QLineEdit* box;
        const char* shown;
    };
    const Box kBoxes[] = {
        {"boost", d.Fir.TextBoost, "20"},          {"taps", d.Fir.TextTaps, "512"},
        {"latency", d.Fir.TextLatency, "5"},       {"IIR filters", d.Iir.TextnFilterIIR, "10"},
        {"taper", d.IrCut.TextTaper, "30"},          {"target level", d.Target.TextTargetLevel, "3"},
        {"cut start", d.IrCut.TextIrCutWin[0], "-4"}, {"cut stop", d.IrCut.TextIrCutWin[1], "5"},
        {"lowest", d.Ranges.TextFreqMinMax[0], "300"}, {"highest", d.Ranges.TextFreqMinMax[1], "8000"},
    };
    for (const Box& b : kBoxes) {
        SCOPED_TRACE(b.what);
        ASSERT_NE(b.box, nullptr);
        EXPECT_TRUE(UserDriver::Reachable(b.box));
        EXPECT_TRUE(UserDriver::Reachable(b.box));
        EXPECT_EQ(b.box->text(), QString::fromLatin1(b.shown));
    }
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
}

// One check of the range table itself: values inside their ranges stay as they are.
TEST(StateRangesTest, ValuesInsideTheirRangesAreKept) {
    eqwizard::SavedDesignState s;
    s.Param = AeqModeRecord{0, 1, 30};
    s.Fir = FirOptionRecord{256, 4.3, 0, 0, -1, -1, 0};
    s.Iir = IirFile{{48000, 22, 15, -15}, 0};
    s.IrCut = IrCutRecord{-1, -0.1, 0.5, -0.005, 0.1, -0.002, 0.002, -0.002, 0.005, 100, 50};
    const auto before = s;
    EXPECT_EQ(eqwizard::LimitSavedRanges(s), 0);
    EXPECT_EQ(s.Param, before.Param);
    EXPECT_EQ(s.Fir, before.Fir);
    EXPECT_EQ(s.Iir->Iir, before.Iir->Iir);
    EXPECT_EQ(s.IrCut, before.IrCut);
}

// A response the engine cannot use (one phase of 1e308 degrees, or too short to design from)
// used to be stored and crash or stall every start until deleted by hand. Now the start sets it aside, says so once, shows the
// defaults beside it (a NaN boost here), and the next start reads the default without a word.
TEST_F(HostileStateTest, UnusableLastResponseIsSetAsideWithAMessage) {
    const Bytes stored = EncodeIr(UnusableResponse());
    Write("Ir.tmp", stored);
    Write("Param.tmp", EncodeParam({0, 0, kNaN}));

    WizardWindow* w = Start();
    ASSERT_TRUE(w && w->PageDesign);
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown()[0].Text.contains("Ir.tmp.bad"));
    QFile aside(Tmp("Ir.tmp.bad"));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    const QByteArray kept = aside.readAll();
    EXPECT_EQ(Bytes(kept.begin(), kept.end()), stored);  // kept as it was, for a look
    EXPECT_EQ(w->Ir.CurrentIrName, "Default");
    ASSERT_TRUE(tool->Engine()->Inputs().ir);
    EXPECT_EQ(tool->Engine()->Inputs().ir->freq.size(), 6001u);  // the default response
    EXPECT_EQ(tool->Engine()->Inputs().maxBoostDb, 20);
    ASSERT_TRUE(OpenPanel(w, 2, 4));
    EXPECT_EQ(w->PageDesign->Fir.TextBoost->text(), "20");

    TestSupport::MessageBoxes().Clear();
    w = Start();
    ASSERT_TRUE(w);
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
    ASSERT_TRUE(OpenPanel(w, 1, 2));
    EXPECT_EQ(w->Label("LabelImportExportIR")->text(), "Default");

    // A response too short to design from (33 points: 64 samples) is set aside the same way.
    IrFile shortIr = UnusableResponse();
    shortIr.First.resize(33);
    for (std::size_t k = 0; k < 33; ++k) shortIr.First[k] = 24000.0 * double(k) / 32;
    shortIr.Second.assign(33, 0.0);
    shortIr.Third.assign(33, 0.0);
    Write("Ir.tmp", EncodeIr(shortIr));
    TestSupport::MessageBoxes().Clear();
    w = Start();
    ASSERT_TRUE(w);
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown()[0].Text.contains("too short"));
    EXPECT_EQ(w->Ir.CurrentIrName, "Default");
    EXPECT_EQ(tool->Engine()->Inputs().ir->freq.size(), 6001u);
}

// An empty Ir.tmp and one of another version are set aside with a message that says why, like
// every other unusable one, instead of being replaced by the default response in silence.
TEST_F(HostileStateTest, EmptyOrOtherVersionResponseIsSetAsideWithAMessage) {
    Bytes version3 = EncodeIr({{0, 12000, 24000}, {0, 0, 0}, {0, 0, 0}, "Three"});
    version3[0] = 3;
    struct Case {
        const char* what;
        Bytes stored;
        const char* why;
    };
    const Case kCases[] = {{"empty", {}, "empty"}, {"version 3", version3, "version"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        QFile::remove(Tmp("Ir.tmp.bad"));
        Write("Ir.tmp", c.stored);
        TestSupport::MessageBoxes().Clear();
        WizardWindow* w = Start();
        ASSERT_TRUE(w);
        ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
        const QString text = TestSupport::MessageBoxes().Shown()[0].Text;
        EXPECT_TRUE(text.contains("Ir.tmp.bad")) << text.toStdString();
        EXPECT_TRUE(text.contains(c.why)) << text.toStdString();
        QFile aside(Tmp("Ir.tmp.bad"));
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        const QByteArray kept = aside.readAll();
        EXPECT_EQ(Bytes(kept.begin(), kept.end()), c.stored);
        EXPECT_EQ(w->Ir.CurrentIrName, "Default");
        ASSERT_TRUE(tool->Engine()->Inputs().ir);
        EXPECT_EQ(tool->Engine()->Inputs().ir->freq.size(), 6001u);
    }
}

// State files larger than their format can be are refused from their size, before any byte is
// read, and set aside with a message.
TEST_F(HostileStateTest, StateFilesLargerThanAnyOfTheirKindAreNotRead) {
    Write("Param.tmp", EncodeParam({1, 1, 10}));
    Grow("Param.tmp", StateFileStore::kMaxTmpFileBytes + 1);
    Write("Ir.tmp", EncodeIr({{0, 100, 200}, {0, 0, 0}, {0, 0, 0}, "Grown"}));
    Grow("Ir.tmp", StateFileStore::kMaxTmpFileBytes + 1);

    WizardWindow* w = Start();
    ASSERT_TRUE(w && w->PageDesign);
    const auto& shown = TestSupport::MessageBoxes().Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                            [](const auto& b) { return b.Text.contains("Ir.tmp.bad"); }), 1);
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                            [](const auto& b) { return b.Text.contains("Param.tmp.bad"); }), 1);
    EXPECT_EQ(QFileInfo(Tmp("Ir.tmp.bad")).size(), StateFileStore::kMaxTmpFileBytes + 1);
    EXPECT_EQ(QFileInfo(Tmp("Param.tmp.bad")).size(), StateFileStore::kMaxTmpFileBytes + 1);
    EXPECT_EQ(w->Ir.CurrentIrName, "Default");
    const Platform::AeqInputs& in = tool->Engine()->Inputs();
    ASSERT_TRUE(in.ir);
    EXPECT_EQ(in.ir->freq.size(), 6001u);
    // Param.tmp unread: mode, type and boost are the defaults.
    EXPECT_EQ(in.aeqMode, 0);
    EXPECT_EQ(in.corrType, 0);
    EXPECT_EQ(in.maxBoostDb, 20);
    ASSERT_TRUE(OpenPanel(w, 2, 4));
    EXPECT_EQ(w->PageDesign->Fir.TextBoost->text(), "20");
}

// Design state files of their own kind cut short or damaged are set aside with one message that
// names them, and their defaults are used, in the engine and the boxes; a file of another kind is
// not ours and stays unread in silence. The exit writes the design in use, read at the next start
// without a word.
TEST_F(HostileStateTest, DamagedStateFilesAreSetAsideWithAMessage) {
    Bytes fir = EncodeFir({256, 3.5, -1, 0, 0, -1, 0});
    fir.resize(fir.size() - 3);
    Bytes magn = EncodeCorr(kMagnCorrTag, CorrFile{});
    magn.resize(magn.size() / 2);
    Write("AeqFir.tmp", fir);
    Write("MagnCorr.tmp", magn);
    Write("Param.tmp", {0x03});
    Write("IrCutParam.tmp", EncodeParam({1, 2, 10}));  // another kind of file under this name

    WizardWindow* w = Start();
    ASSERT_TRUE(w && w->PageDesign);
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    const QString text = TestSupport::MessageBoxes().Shown()[0].Text;
    for (const char* name : {"AeqFir.tmp.bad", "MagnCorr.tmp.bad", "Param.tmp.bad"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(text.contains(name)) << text.toStdString();
        EXPECT_TRUE(QFile::exists(Tmp(name)));
    }
    EXPECT_FALSE(text.contains("IrCutParam"));
    QFile aside(Tmp("AeqFir.tmp.bad"));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    const QByteArray kept = aside.readAll();
    EXPECT_EQ(Bytes(kept.begin(), kept.end()), fir);
    const Platform::AeqInputs& in = tool->Engine()->Inputs();
    EXPECT_EQ(in.fir.Taps, 512);
    EXPECT_TRUE(in.fir.AutoLatency);
    EXPECT_EQ(in.magnCorr.MinFreq, 300);
    EXPECT_EQ(in.maxBoostDb, 20);
    EXPECT_TRUE(in.irCut.AutoWindow);
    ASSERT_TRUE(OpenPanel(w, 2, 4));
    EXPECT_EQ(w->PageDesign->Fir.TextTaps->text(), "512");

    TestSupport::MessageBoxes().Clear();
    w = Start();
    ASSERT_TRUE(w);
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
    EXPECT_EQ(tool->Engine()->Inputs().fir.Taps, 512);
}

// A state file that cannot be written at exit (a folder stands in its place): the exit still
// ends and writes the other files, and says that the next start will not find the design.
TEST_F(HostileStateTest, AStateFileThatCannotBeWrittenAtExitIsReported) {
    WizardWindow* w = Start();
    ASSERT_TRUE(w && w->PageDesign);
    ASSERT_TRUE(TestSupport::MessageBoxes().Shown().empty());
    const QString notSaved = w->Context.Language.GetLangText(QStringLiteral("StrStateNotSaved"));
    ASSERT_FALSE(notSaved.isEmpty());
    ASSERT_TRUE(QDir().mkpath(Tmp("Param.tmp")));
    EndTool(tool);
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, notSaved);
    EXPECT_TRUE(QFileInfo(Tmp("AeqFir.tmp")).isFile());
    EXPECT_TRUE(QFileInfo(Tmp("Param.tmp")).isDir());
}

// The IIR design's gain limits are the channel's (+15 / -15 dB) whatever the state file held:
// once the design page is shown, the engine designs with them.
TEST_F(HostileStateTest, IirGainLimitsAreTheChannelsWhateverTheFileHeld) {
    Write("AeqIir.tmp", EncodeIir({{48000, 7, 5, -5}, 0}));
    WizardWindow* w = Start();
    ASSERT_TRUE(w && w->PageDesign);
    ASSERT_TRUE(OpenPanel(w, 2, 4));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tool->Engine()->Busy(); }, 60000));
    const Platform::IirParam& iir = tool->Engine()->Inputs().iir;
    EXPECT_EQ(iir.FilterCount, 7);
    EXPECT_EQ(iir.MaxGain, 15);
    EXPECT_EQ(iir.MinGain, -15);
    EXPECT_EQ(w->PageDesign->Iir.TextnFilterIIR->text(), "7");
}

// Start-up files that are named pipes, whose open would wait for a writer for ever, are refused
// at once: a state file is set aside with its message and the start goes on, a language table
// leaves the tool to start without its texts, and a hand-over file refuses the start.
TEST_F(HostileStateTest, StartUpFilesThatAreNamedPipesAreRefusedAtOnce) {
    struct Case {
        const char* what;
        QString path;
        bool starts;
        const char* message;  // "": none
    };
    const Case kCases[] = {
        {"state file", Tmp("Param.tmp"), true, "Param.tmp.bad"},
        {"language table", home.filePath("RackLanguagesAeq.ini"), true, ""},
        {"hand-over file", HandOver(), false, ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EndTool(tool);
        TestSupport::MessageBoxes().Clear();
        const QString keep = c.path + ".kept";
        if (QFile::exists(c.path)) {
            ASSERT_TRUE(QFile::rename(c.path, keep));
        }
        {
            const TestSupport::NamedPipe pipe(c.path);
            ASSERT_TRUE(pipe.Valid());
            tool = std::make_unique<EqWizardApp>([](int) {});
            if (c.path != HandOver()) {
                ASSERT_TRUE(WriteHandOver());
            }
            EXPECT_EQ(tool->Start({"eqwizard", "12", QString::number(server->Port)},
                                  home.filePath("Bin")),
                      c.starts);
            if (c.starts) {
                EXPECT_TRUE(tool->Wizard() && Exposed(tool->Wizard()));
            }
            const auto& shown = TestSupport::MessageBoxes().Shown();
            if (*c.message) {
                ASSERT_EQ(shown.size(), 1u);
                EXPECT_TRUE(shown[0].Text.contains(c.message)) << shown[0].Text.toStdString();
            } else {
                EXPECT_TRUE(shown.empty());
            }
            EXPECT_EQ(pipe.ReadersReleased(), 0);
        }
        QFile::remove(c.path);
        QFile::remove(c.path + ".bad");
        if (QFile::exists(keep)) {
            ASSERT_TRUE(QFile::rename(keep, c.path));
        }
    }
}

}  // namespace
