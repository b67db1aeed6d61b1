// The initial AEQ parameter sets: the defaults the engine gets without state files, each kind
// restored on its own, and the design state written at exit read back at the next start.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <QFile>
#include <QLabel>

#include "eqwizard/app/designparams.h"
#include "eqwizard/app/tests/paramdump.h"
#include "eqwizard/app/frmwizard.h"
#include "eqwizard/widgets/modaeqcommon.h"
#include "eqwizard/app/modaeqproject.h"
#include "eqwizard/shell/modcommon.h"

namespace {

using namespace StateFiles;
using ParamDump::DefaultEngineDump;
using ParamDump::Dump;

class DesignParamsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        eqwizard::ModCommon::AeqFolder = home.filePath("AEQ");
        ASSERT_TRUE(QDir().mkpath(home.filePath("AEQ/Tmp")));
    }
    void TearDown() override {
        eqwizard::ModCommon::ResetState();
        ModAEQProject::ResetDesignState();
        eqwizard::ModAEQCommon::CurrentIrName.clear();
    }
    QTemporaryDir home;
};

TEST_F(DesignParamsTest, DefaultsWithoutStateFiles) {
    const auto saved = eqwizard::LoadSavedDesignState();
    const auto sets = eqwizard::BuildDesignParamSets(saved);
    const QStringList expected = DefaultEngineDump();
    EXPECT_EQ(Dump(sets.Engine), expected);
    // The form set differs only in its disabled default bands.
    QStringList form = expected;
    form[5] = form[6] = QString(form[5]).replace(" 1:", " 0:").replace("bands 1:", "bands 0:");
    EXPECT_EQ(Dump(sets.Form), form);
}

TEST_F(DesignParamsTest, EachKindIsRestoredOnItsOwn) {
    // Param.tmp with another tag restores nothing; AeqFir.tmp restores the FIR options.
    ASSERT_TRUE(ModAEQProject::SaveTmp("Param.tmp", {4, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x34, 0x40}));
    ASSERT_TRUE(ModAEQProject::SaveTmp("AeqFir.tmp", EncodeFir({1024, 9.7, 0, -1, 0, -1, 0})));
    SmoothFile smooth;
    smooth.Start = {0, 100, 200, 300, 400};
    smooth.Stop = {100, 200, 300, 400, 24000};
    smooth.Octave = {0, 0.5, 0.333, 0.1667, 0.0833};
    ASSERT_TRUE(ModAEQProject::SaveTmp("SmoothMagn.tmp", EncodeSmooth(kSmoothMagnTag, smooth)));
    PeqFile peq;  // saved with the target off: it starts on anyway
    peq.Header = {0, -6, 1};
    ASSERT_TRUE(ModAEQProject::SaveTmp("Peq.tmp", EncodePeq(peq)));

    for (double taper : {12.5, 37.5}) {
        IrCutRecord cut{-1, -0.01, 0.05, 0, 0, -0.002, 0.002, 0, 0, taper, 0};
        ASSERT_TRUE(ModAEQProject::SaveTmp("IrCutParam.tmp", EncodeIrCut(cut)));
        const auto sets = eqwizard::BuildDesignParamSets(eqwizard::LoadSavedDesignState());
        EXPECT_EQ(sets.Engine.IrCut->Taper, taper == 12.5 ? 12 : 38);
        EXPECT_EQ(sets.Engine.AeqMode, 0);
        EXPECT_EQ(sets.Engine.CorrType, 0);
        EXPECT_EQ(sets.Engine.Fir->Taps, 1024);
        EXPECT_EQ(sets.Engine.Fir->Latency, 9.7);
        EXPECT_FALSE(sets.Engine.Fir->AutoLatency);
        EXPECT_EQ(sets.Form.SmoothMagn->BandStart().size(), 5u);
        EXPECT_EQ(sets.Engine.SmoothPhase->BandStart().size(), 1u);
        EXPECT_TRUE(sets.Engine.Target->Enabled);
        EXPECT_EQ(sets.Engine.Target->Level, -6);
        EXPECT_EQ(sets.Engine.Target->Bands()[0]->Frequency, 0);  // the saved bands
        EXPECT_EQ(sets.Engine.PostEq->Bands()[0]->Frequency, 31);  // no PostPeq.tmp
    }
}

TEST_F(DesignParamsTest, StateWrittenAtExitComesBackAtTheNextStart) {
    DeviceViewRecord device;
    device.ShowCorrPoints = {-1, -1};
    device.PlotView = 1;
    ASSERT_TRUE(ModAEQProject::SaveTmp("Device.tmp", EncodeDevice(device)));
    auto saved = eqwizard::LoadSavedDesignState();
    auto sets = eqwizard::BuildDesignParamSets(saved);
    ModAEQProject::AdoptDesignState(saved, sets.Form, 3);
    EXPECT_EQ(ModAEQProject::DeviceView.ShowCorrPoints, (std::array<qint16, 2>{0, 0}));
    EXPECT_EQ(ModAEQProject::DeviceView.PlotView, 1);

    Platform::AeqParamSet& form = ModAEQProject::AeqTypeParams;
    form.CorrType = 2;
    form.MaxBoost = 12;
    form.Fir->Taps = 256;
    form.MagnCorr->MinFreq = 120;
    form.PhaseCorr->Band(9)->Amount = 0.5;
    form.PostEq->Bands()[3]->Gain = -4.5;
    form.Target->SetSegStarts({20, 2000});
    form.Target->SetSegStops({2000, 20000});
    form.Target->SetSegSlopes({-1, -2});
    ModAEQProject::TargetSegRowsState.Rows[39].Col1 = "2000";
    ModAEQProject::SavedTargetPreset = "Wärme";
    ASSERT_TRUE(ModAEQProject::SaveDesignTmp(5));
    const QStringList expected = Dump(form);

    ModAEQProject::ResetDesignState();
    saved = eqwizard::LoadSavedDesignState();
    for (bool present : {saved.Device.has_value(), saved.Peq.has_value(), saved.PostPeq.has_value(),
                         saved.SmoothMagn.has_value(), saved.SmoothPhase.has_value(),
                         saved.IrCut.has_value(), saved.MagnCorr.has_value(),
                         saved.PhaseCorr.has_value(), saved.Fir.has_value(), saved.Iir.has_value(),
                         saved.Param.has_value()})
        EXPECT_TRUE(present);
    EXPECT_EQ(saved.Device->ModelCode, 5);
    sets = eqwizard::BuildDesignParamSets(saved);
    EXPECT_EQ(Dump(sets.Form), expected);
    ModAEQProject::AdoptDesignState(saved, sets.Form, 3);
    EXPECT_EQ(ModAEQProject::TargetSegRowsState.Rows.size(), 40u);
    EXPECT_EQ(ModAEQProject::TargetSegRowsState.Rows[39].Col1, "2000");
    EXPECT_EQ(ModAEQProject::SavedTargetPreset, "Wärme");
}

}  // namespace

namespace {

class LastIrTest : public DesignParamsTest {};

TEST_F(LastIrTest, DefaultResponseIsStoredAndRestoredNextTime) {
    eqwizard::FrmWizard w(eqwizard::WizardServices{});
    w.Form_Load();  // the start-up already restores the last response
    EXPECT_TRUE(w.LastIrLoaded);
    EXPECT_TRUE(w.LoadLastIr());  // no file: the default is stored and given
    const auto stored = StateFiles::DecodeIr(*ModAEQProject::ReadTmp("Ir.tmp"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->First.size(), 6001u);
    EXPECT_EQ(stored->First[6000], 24000.0);
    EXPECT_EQ(stored->Name, "Default");
    ASSERT_TRUE(ModAEQProject::SaveIrTmp("Measured", {0, 100, 200}, {1, 2, 3}, {4, 5, 6}));
    EXPECT_TRUE(w.LoadLastIr());
    EXPECT_EQ(eqwizard::ModAEQCommon::CurrentIrName, "Measured");
    EXPECT_EQ(w.Label("LabelImportExportIR")->text(), "Measured");

    // Another version: the default is given and the result is false.
    Bytes v3 = *ModAEQProject::ReadTmp("Ir.tmp");
    v3[0] = 3;
    ASSERT_TRUE(ModAEQProject::SaveTmp("Ir.tmp", v3));
    EXPECT_FALSE(w.LoadLastIr());
    EXPECT_EQ(eqwizard::ModAEQCommon::CurrentIrName, "Default");
    // A file that does not read whole gives nothing.
    Bytes cut = *ModAEQProject::ReadTmp("Ir.tmp");
    cut.resize(cut.size() / 2);
    ASSERT_TRUE(ModAEQProject::SaveTmp("Ir.tmp", cut));
    EXPECT_FALSE(w.LoadLastIr());
    EXPECT_EQ(eqwizard::ModAEQCommon::CurrentIrName, "Default");
}

}  // namespace
