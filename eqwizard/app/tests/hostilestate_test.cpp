// State files of AEQ/Tmp as a damaged disk or a hostile hand would leave them: every stored value
// held to its control's range at load, and an impulse response that cannot be used set aside
// with a message instead of crashing each start.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cmath>
#include <limits>

#include "eqwizard/app/designparams.h"
#include "eqwizard/app/frmwizard.h"
#include "eqwizard/app/modaeqproject.h"
#include "eqwizard/app/stateranges.h"
#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/shell/modcommon.h"
#include "eqwizard/widgets/modaeqcommon.h"
#include "platform/aeq/aeqengine.h"
#include "platform/testsupport/testdialogs.h"

namespace {

using namespace StateFiles;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

class HostileStateTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        eqwizard::ModCommon::AeqFolder = home.filePath("AEQ");
        ASSERT_TRUE(QDir().mkpath(home.filePath("AEQ/Tmp")));
        TestSupport::MessageBoxes().Clear();
    }
    void TearDown() override {
        eqwizard::ModCommon::ResetState();
        ModAEQProject::ResetDesignState();
        eqwizard::ModAEQCommon::CurrentIrName.clear();
        TestSupport::MessageBoxes().Clear();
    }
    QTemporaryDir home;
};

// Each file holds one value out of range; the start takes the default instead, the rest of the
// file as stored.
TEST_F(HostileStateTest, StoredValuesOutOfRangeFallBackToTheirDefaults) {
    ASSERT_TRUE(ModAEQProject::SaveTmp("Param.tmp", EncodeParam({1, 2, kNaN})));
    ASSERT_TRUE(ModAEQProject::SaveTmp("AeqFir.tmp", EncodeFir({2147483647, kNaN, 0, -1, 0, -1, 0})));
    ASSERT_TRUE(ModAEQProject::SaveTmp("AeqIir.tmp", EncodeIir({{48000, 2147483647, 12, -9}, 0})));
    ASSERT_TRUE(ModAEQProject::SaveTmp(
        "IrCutParam.tmp", EncodeIrCut({-1, kNaN, kInf, 0, 0, -0.004, -kInf, kNaN, 0, 30, 0})));
    PeqFile peq;
    peq.Header = {-1, 3, 0};
    peq.SegStart = {20, kNaN};
    peq.SegStop = {2000, 20000};
    peq.SegSlope = {-1, -2};
    peq.Bands[2] = {-1, 0, 1000, 99, 2};  // gain beyond 15 dB
    ASSERT_TRUE(ModAEQProject::SaveTmp("Peq.tmp", EncodePeq(peq)));
    SmoothFile smooth;
    smooth.Start = {0, 100};
    smooth.Stop = {100, kInf};
    smooth.Octave = {0, 0.5};
    ASSERT_TRUE(ModAEQProject::SaveTmp("SmoothMagn.tmp", EncodeSmooth(kSmoothMagnTag, smooth)));
    CorrFile corr;
    corr.Corr = {-1, 0, 0, 5000, 200, {}};  // reversed range
    corr.Corr.Bands[0] = {1000, kNaN, 0.5};
    ASSERT_TRUE(ModAEQProject::SaveTmp("MagnCorr.tmp", EncodeCorr(kMagnCorrTag, corr)));

    const auto saved = eqwizard::LoadSavedDesignState();
    ASSERT_TRUE(saved.Param && saved.Fir && saved.Iir && saved.IrCut && saved.Peq &&
                saved.SmoothMagn && saved.MagnCorr);
    const auto sets = eqwizard::BuildDesignParamSets(saved);
    for (const Platform::AeqParamSet* p : {&sets.Engine, &sets.Form}) {
        EXPECT_EQ(p->AeqMode, 1);
        EXPECT_EQ(p->CorrType, 2);
        EXPECT_EQ(p->MaxBoost, 20);
        EXPECT_EQ(p->Fir->Taps, 512);
        EXPECT_EQ(p->Fir->Latency, 5);
        EXPECT_TRUE(p->Fir->LinearPhase);  // the file's other values stay
        EXPECT_EQ(p->Iir->FilterCount, 10);
        EXPECT_EQ(p->Iir->MaxGain, 12);
        EXPECT_EQ(p->Iir->MinGain, -9);
        EXPECT_EQ(p->IrCut->Start0, -0.02);
        EXPECT_EQ(p->IrCut->Stop0, 0.1);
        EXPECT_EQ(p->IrCut->Start1, -0.004);
        EXPECT_EQ(p->IrCut->Stop1, 0.005);
        EXPECT_EQ(p->IrCut->Taper, 30);
        EXPECT_EQ(p->Target->Level, 3);
        EXPECT_EQ(p->Target->SegStarts(), std::vector<double>{-1});
        EXPECT_EQ(p->Target->SegStops(), std::vector<double>{0});
        EXPECT_EQ(p->Target->Bands()[2]->Gain, 0);
        EXPECT_EQ(p->Target->Bands()[2]->Frequency, 1000);
        EXPECT_EQ(p->SmoothMagn->BandStop(), std::vector<double>{24000});
        EXPECT_EQ(p->MagnCorr->MinFreq, 300);
        EXPECT_EQ(p->MagnCorr->MaxFreq, 8000);
        EXPECT_EQ(p->MagnCorr->Band(0)->Amount, 1.0);
        EXPECT_EQ(p->MagnCorr->Band(0)->Bandwidth, 0.5);
    }
}

TEST_F(HostileStateTest, ValuesInsideTheirRangesAreKept) {
    eqwizard::SavedDesignState s;
    s.Param = ParamSetRecord{0, 1, 30};
    s.Fir = FirRecord{256, 4.3, 0, 0, -1, -1, 0};
    s.Iir = IirFile{{48000, 22, 15, -15}, 0};
    s.IrCut = IrCutRecord{-1, -0.1, 0.5, -0.005, 0.1, -0.002, 0.002, -0.002, 0.005, 100, 50};
    const auto before = s;
    EXPECT_EQ(eqwizard::LimitSavedRanges(s), 0);
    EXPECT_EQ(s.Param, before.Param);
    EXPECT_EQ(s.Fir, before.Fir);
    EXPECT_EQ(s.Iir->Iir, before.Iir->Iir);
    EXPECT_EQ(s.IrCut, before.IrCut);
}

// A response the engine cannot use (one phase of 1e308 degrees) used to be stored and crash
// every start until deleted by hand.
TEST_F(HostileStateTest, UnusableLastResponseIsSetAsideWithAMessage) {
    std::vector<double> f(4097), m(4097, 0.0), p(4097, 0.0);
    for (std::size_t k = 0; k < f.size(); ++k) f[k] = 24000.0 * double(k) / 4096;
    p[1000] = 1e308;
    ASSERT_TRUE(ModAEQProject::SaveIrTmp("Hostile", f, m, p));
    const QByteArray stored = [&] {
        QFile file(ModAEQProject::TmpPath("Ir.tmp"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }();
    Platform::AeqEngine engine;
    eqwizard::WizardServices services;
    services.gAeq = &engine;
    eqwizard::FrmWizard w(services);
    EXPECT_FALSE(w.LoadLastIr());
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown()[0].Text.contains("Ir.tmp.bad"));
    QFile aside(ModAEQProject::TmpPath("Ir.tmp.bad"));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), stored);  // kept as it was, for a look
    EXPECT_EQ(eqwizard::ModAEQCommon::CurrentIrName, "Default");
    ASSERT_TRUE(engine.Inputs().ir);
    EXPECT_EQ(engine.Inputs().ir->freq.size(), 6001u);  // the default response

    // The next start reads the default without a word.
    TestSupport::MessageBoxes().Clear();
    EXPECT_TRUE(w.LoadLastIr());
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
}

// State files larger than their format can be are refused from their size, before any byte is
// read: a grown Ir.tmp is set aside with a message, other files load as absent.
TEST_F(HostileStateTest, StateFilesLargerThanAnyOfTheirKindAreNotRead) {
    const auto grow = [](const char* name, qint64 size) {
        QFile file(ModAEQProject::TmpPath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(size));  // sparse: costs no disk
    };
    ASSERT_TRUE(ModAEQProject::SaveTmp("Param.tmp", EncodeParam({1, 1, 10})));
    grow("Param.tmp", ModAEQProject::kMaxTmpFileBytes + 1);
    EXPECT_FALSE(ModAEQProject::ReadTmp("Param.tmp").has_value());
    EXPECT_FALSE(eqwizard::LoadSavedDesignState().Param.has_value());

    std::vector<double> f(3), m(3, 0.0), p(3, 0.0);
    f = {0, 100, 200};
    ASSERT_TRUE(ModAEQProject::SaveIrTmp("Grown", f, m, p));
    grow("Ir.tmp", ModAEQProject::kMaxTmpFileBytes + 1);
    Platform::AeqEngine engine;
    eqwizard::WizardServices services;
    services.gAeq = &engine;
    eqwizard::FrmWizard w(services);
    EXPECT_FALSE(w.LoadLastIr());
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown()[0].Text.contains("Ir.tmp.bad"));
    EXPECT_EQ(QFileInfo(ModAEQProject::TmpPath("Ir.tmp.bad")).size(),
              ModAEQProject::kMaxTmpFileBytes + 1);
    EXPECT_EQ(eqwizard::ModAEQCommon::CurrentIrName, "Default");
    ASSERT_TRUE(engine.Inputs().ir);
    EXPECT_EQ(engine.Inputs().ir->freq.size(), 6001u);
}

}  // namespace

namespace {

using namespace ToolTest;

// The whole start with a hostile AEQ/Tmp: the tool comes up, says what it set aside, and
// shows the defaults in place of the values out of range.
TEST_F(ToolFolderTest, StartWithHostileStateFilesComesUpWithTheDefaults) {
    ASSERT_TRUE(WriteHandOver());
    ASSERT_TRUE(QDir(home.path()).mkpath("AEQ/Tmp"));
    std::vector<double> f(4097), m(4097, 0.0), p(4097, 0.0);
    for (std::size_t k = 0; k < f.size(); ++k) f[k] = 24000.0 * double(k) / 4096;
    p[1000] = 1e308;
    const auto write = [&](const char* name, const std::vector<quint8>& bytes) {
        QFile file(home.filePath(QStringLiteral("AEQ/Tmp/") + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    };
    write("Ir.tmp", EncodeIr({f, m, p, "Hostile"}));
    write("Param.tmp", EncodeParam({0, 0, kNaN}));
    TestSupport::MessageBoxes().Clear();

    EqWizardApp tool([](int) {});
    ASSERT_TRUE(tool.Start({"eqwizard", "12", QString::number(server->Port)}, home.filePath("Bin")));
    ASSERT_NE(tool.Wizard(), nullptr);
    EXPECT_TRUE(QFile::exists(home.filePath("AEQ/Tmp/Ir.tmp.bad")));
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown()[0].Text.contains("Ir.tmp.bad"));
    EXPECT_EQ(eqwizard::ModAEQCommon::CurrentIrName, "Default");
    ASSERT_TRUE(tool.Engine()->Inputs().ir);
    EXPECT_EQ(tool.Engine()->Inputs().ir->freq.size(), 6001u);
    EXPECT_EQ(tool.Engine()->Inputs().maxBoostDb, 20);
    EXPECT_EQ(tool.Wizard()->PageDesign->TextBoost->text(), "20");
}

}  // namespace
