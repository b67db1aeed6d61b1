// The design page's rows and flags outlive the tool: typed into the grids of the running tool,
// written at exit, and back in the grids, the preset captions and the engine after the next
// start in the same folder.
#include <QLineEdit>

#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/design/presetfiles.h"
#include "eqwizard/widgets/gridtab.h"
#include "eqwizard/widgets/panelstack.h"
#include "eqwizard/widgets/wizardchoicebox.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "eqwizard/engine/aeqengine.h"

namespace {

using namespace ToolTest;

std::array<QString, 3> Cells(const GridTab* g, int row) {
    return {g->CellText(row, 1), g->CellText(row, 2), g->CellText(row, 3)};
}

std::array<QString, 3> Stored(const GridRows& rows, int row) {
    const GridRow& r = rows.Rows[std::size_t(row)];
    return {r.Col1, r.Col2, r.Col3};
}

using Row = std::array<QString, 3>;

class DesignStateTest : public ToolFolderTest {
protected:
    // Starts the tool on the design page with every design panel open.
    std::unique_ptr<EqWizardApp> Start() {
        EXPECT_TRUE(WriteHandOver());
        auto tool = std::make_unique<EqWizardApp>([](int) {});
        EXPECT_TRUE(
            tool->Start({"eqwizard", "12", QString::number(server->Port)}, home.filePath("Bin")));
        WizardWindow* w = tool->Wizard();
        if (!w || !w->PageDesign) return tool;
        EXPECT_TRUE(Exposed(w));
        EXPECT_TRUE(OpenDesignPanels(w));
        return tool;
    }
};

TEST_F(DesignStateTest, RowsAndPresetFlagsTypedInOneRunComeBackInTheNext) {
    eqwizard::AeqResults::AutoCutWindow autoCut;
    QString tmp;  // the state files' folder of the run
    {
        auto tool = Start();
        tmp = tool->Context().TmpFolder();
        WizardWindow* w = tool->Wizard();
        ASSERT_TRUE(w && w->PageDesign);
        DesignPage& d = *w->PageDesign;
        ASSERT_TRUE(TypeRow(w, d.Target.GridTargetSeg, 0, {"100", "1000", "-3"}));
        ASSERT_TRUE(TypeRow(w, d.Peq.GridEQTarget, 0, {"500", "-4", "2"}));
        ASSERT_TRUE(TypeRow(w, d.Peq.GridEQpostTarget, 0, {"700", "3", "1"}));
        ASSERT_TRUE(TypeRow(w, d.Smoothing.GridSmoothMagn, 0, {"100", "8000", nullptr}));
        ASSERT_TRUE(TypeRow(w, d.CorrBands.GridAEQMagn, 0, {"2000", nullptr, "50"}));
        ASSERT_EQ(Stored(d.Rows.TargetSegRows, 0), (Row{"100", "1000", "-3"}));
        ASSERT_EQ(d.Rows.SmoothMagnRows.Rows[0].Col2, "8000");
        ASSERT_EQ(d.Rows.MagnCorrRows.Rows[0].Col1, "2000");
        ASSERT_TRUE(d.Presets.TargetModified);
        ASSERT_TRUE(d.Presets.PostTargetModified);
        // The IIR option shows with an IIR correction: chosen for the click, then the type
        // chosen before.
        const qint32 type = w->DesignForm.AeqTypeParams.CorrType;
        ASSERT_TRUE(UserDriver::Click(d.CorrType.LabelSelCorr[2]));
        ASSERT_TRUE(UserDriver::Click(w->Label("LabelOptionIIR")));
        ASSERT_EQ(d.Iir.IirResetUnused, 1);
        ASSERT_TRUE(UserDriver::Click(d.CorrType.LabelSelCorr[std::size_t(type)]));
        ASSERT_EQ(w->DesignForm.AeqTypeParams.CorrType, type);
        ASSERT_TRUE(UserDriver::Click(w->Controls.LabelShow[0]));
        ASSERT_NE(w->PlotState.ShowCorrPoints[0], 0);
        ASSERT_TRUE(UserDriver::Click(w->Image("ImagePlotView(1)")));
        ASSERT_EQ(w->PlotState.PlotViewIndex, 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !tool->Engine()->Busy(); }, 60000));
        autoCut = w->Intake.LatestResult.AutoCut;
        w->close();
    }
    // The automatic window of the last result is kept with the typed one.
    const auto cut = StateFileStore::ReadTmp(tmp, QStringLiteral("IrCutParam.tmp"));
    ASSERT_TRUE(cut);
    const auto window = StateFiles::DecodeIrCut(StateFiles::In(*cut));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->AutoStart0, autoCut.MagnStart);
    EXPECT_EQ(window->AutoStop1, autoCut.MagnPhaseStop);
    EXPECT_NE(window->AutoStop0, 0);
    // The view flags as they were at exit; the SHOW switch is stored but starts off.
    const auto device = StateFileStore::ReadTmp(tmp, QStringLiteral("Device.tmp"));
    ASSERT_TRUE(device);
    const auto view = StateFiles::DecodeDevice(StateFiles::In(*device));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->PlotView, 1);
    EXPECT_EQ(view->ShowCorrPoints, (std::array<qint16, 2>{-1, 0}));
    // Nothing of the first run is left in memory: what follows comes from the state files.

    auto tool = Start();
    WizardWindow* w = tool->Wizard();
    ASSERT_TRUE(w && w->PageDesign);
    DesignPage& d = *w->PageDesign;
    struct Case {
        const char* name;
        const GridTab* grid;
        const GridRows& rows;
        Row want;
    };
    const Case cases[] = {
        {"segments", d.Target.GridTargetSeg, d.Rows.TargetSegRows, {"100", "1000", "-3"}},
        {"target PEQ", d.Peq.GridEQTarget, d.Rows.TargetPeqRows, {"500", "-4", "2"}},
        {"post EQ", d.Peq.GridEQpostTarget, d.Rows.PostEqRows, {"700", "3", "1"}},
        {"smoothing",
         d.Smoothing.GridSmoothMagn,
         d.Rows.SmoothMagnRows,
         {"100", "8000", Stored(d.Rows.SmoothMagnRows, 0)[2]}},
        {"correction", d.CorrBands.GridAEQMagn, d.Rows.MagnCorrRows, {"2000", "1/3", "50"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Stored(c.rows, 0), c.want);
        EXPECT_EQ(Cells(c.grid, 0), c.want);
        EXPECT_EQ(c.rows.LastRow, 0);
        EXPECT_EQ(c.rows.Rows[0].RowEnabled, -1);
        EXPECT_EQ(c.rows.CurrentRow, -1);
    }
    EXPECT_TRUE(d.Presets.TargetModified);
    EXPECT_TRUE(d.Presets.PostTargetModified);
    EXPECT_EQ(w->Controls.LabelFileList->MyCaption, QStringLiteral("FLAT *"));
    EXPECT_EQ(w->Controls.LabelFileListPPeq->MyCaption, QStringLiteral("FLAT *"));
    EXPECT_EQ(d.Iir.IirResetUnused, 1);
    EXPECT_EQ(d.Iir.ImgOptionIIR->Picture(), 1);
    EXPECT_EQ(w->PlotState.PlotViewIndex, 1);
    EXPECT_EQ(w->PlotState.ShowCorrPoints[0], 0);

    // The engine starts from the same design, and the page keeps editing it.
    const Platform::AeqInputs& in = tool->Engine()->Inputs();
    EXPECT_EQ(in.target.SegStarts(), std::vector<double>{100});
    EXPECT_EQ(in.target.SegSlopes(), std::vector<double>{-3});
    EXPECT_EQ(in.target.Bands()[0]->Frequency, 500);
    EXPECT_EQ(in.postEq.Bands()[0]->Gain, 3);
    EXPECT_EQ(in.smoothMagn.BandStop(), std::vector<double>{8000});
    EXPECT_EQ(in.magnCorr.Band(0)->Frequency, 2000);
    ASSERT_TRUE(TypeRow(w, d.Target.GridTargetSeg, 0, {nullptr, nullptr, "-6"}));
    EXPECT_EQ(in.target.SegStarts(), std::vector<double>{100});
    EXPECT_EQ(in.target.SegSlopes(), std::vector<double>{-6});
    w->close();
}

// A preset saved in one run is current again in the next while its file exists; once the files
// are gone FLAT is current, changed by the kept target and post EQ, which come back in the grids
// and in the engine alike, as the other kept rows do.
TEST_F(DesignStateTest, FilePresetComesBackWhileItsFileExists) {
    ASSERT_TRUE(QDir(home.path()).mkpath("AEQ/Target"));
    ASSERT_TRUE(QDir(home.path()).mkpath("AEQ/Post Target"));
    QString aeq;  // the AEQ folder of the run
    {
        auto tool = Start();
        aeq = tool->Context().AeqFolder;
        WizardWindow* w = tool->Wizard();
        ASSERT_TRUE(w && w->PageDesign);
        DesignPage& d = *w->PageDesign;
        ASSERT_TRUE(TypeRow(w, d.Target.GridTargetSeg, 0, {"100", "1000", "-3"}));
        ASSERT_TRUE(TypeRow(w, d.Peq.GridEQTarget, 0, {"500", "-4", "2"}));
        ASSERT_TRUE(TypeRow(w, d.Smoothing.GridSmoothMagn, 0, {"100", "8000", nullptr}));
        AnswerNameEntry({QStringLiteral("Warm")});
        ASSERT_TRUE(UserDriver::Click(w->Controls.LabelSaveTarget));
        ASSERT_EQ(d.Presets.TargetPresetNames.value(d.Presets.TargetPresetIndex), QStringLiteral("Warm"));
        ASSERT_TRUE(TypeRow(w, d.Peq.GridEQpostTarget, 0, {"700", "3", "1"}));
        AnswerNameEntry({QStringLiteral("Tilt")});
        ASSERT_TRUE(UserDriver::Click(w->Controls.LabelSavePost));
        ASSERT_EQ(w->Controls.LabelFileListPPeq->MyCaption, QStringLiteral("Tilt"));
        w->close();
    }
    {
        auto tool = Start();
        WizardWindow* w = tool->Wizard();
        ASSERT_TRUE(w && w->PageDesign);
        DesignPage& d = *w->PageDesign;
        EXPECT_EQ(d.Presets.TargetPresetNames.value(d.Presets.TargetPresetIndex), QStringLiteral("Warm"));
        EXPECT_FALSE(d.Presets.TargetModified);
        EXPECT_EQ(w->Controls.LabelFileList->MyCaption, QStringLiteral("Warm"));
        EXPECT_EQ(Cells(d.Target.GridTargetSeg, 0), (Row{"100", "1000", "-3"}));
        w->close();
    }
    const auto path =
        PresetFiles::PresetPath(aeq, PresetFiles::Kind::Target, QStringLiteral("Warm"));
    ASSERT_TRUE(path && QFile::remove(*path));
    ASSERT_TRUE(QFile::remove(home.filePath("AEQ/Post Target/Tilt.txt")));

    auto tool = Start();
    WizardWindow* w = tool->Wizard();
    ASSERT_TRUE(w && w->PageDesign);
    DesignPage& d = *w->PageDesign;
    const Platform::AeqInputs& in = tool->Engine()->Inputs();
    EXPECT_EQ(d.Presets.TargetPresetIndex, 0);
    EXPECT_TRUE(d.Presets.TargetModified);
    EXPECT_EQ(w->Controls.LabelFileList->MyCaption, QStringLiteral("FLAT *"));
    EXPECT_EQ(w->Controls.LabelFileListPPeq->MyCaption, QStringLiteral("FLAT *"));
    EXPECT_EQ(Cells(d.Target.GridTargetSeg, 0), (Row{"100", "1000", "-3"}));
    EXPECT_EQ(in.target.SegSlopes(), std::vector<double>{-3});
    EXPECT_EQ(in.target.Mode, 0);
    EXPECT_EQ(Cells(d.Peq.GridEQTarget, 0), (Row{"500", "-4", "2"}));
    EXPECT_EQ(in.target.Bands()[0]->Gain, -4);
    EXPECT_EQ(Cells(d.Peq.GridEQpostTarget, 0), (Row{"700", "3", "1"}));
    EXPECT_EQ(in.postEq.Bands()[0]->Gain, 3);
    EXPECT_EQ(Cells(d.Smoothing.GridSmoothMagn, 0)[1], QStringLiteral("8000"));
    // The next change of a segment keeps that target and its mode.
    ASSERT_TRUE(TypeRow(w, d.Target.GridTargetSeg, 0, {nullptr, nullptr, "-2"}));
    EXPECT_EQ(in.target.SegStops(), std::vector<double>{1000});
    EXPECT_EQ(in.target.Mode, 0);
    EXPECT_EQ(in.target.Bands()[0]->Gain, -4);
    w->close();
}

}  // namespace
