// Editing a stored correction: a design stored from the wizard's design page and read back is
// loaded into the page again with the same rows; a correction of another impulse response asks
// first and a "No" changes nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <limits>

#include "eqwizard/app/designparams.h"
#include "eqwizard/app/wizardwindow.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/engine/aeqengine.h"
#include "eqwizard/shell/devicestate.h"
#include "eqwizard/shell/irchoice.h"
#include "eqwizard/shell/toolcontext.h"
#include "eqwizard/shell/wizardlanguagetable.h"
#include "eqwizard/shell/wizardlanguagetexts.h"
#include "eqwizard/store/aeqloader.h"
#include "eqwizard/store/aeqprojectfile.h"
#include "eqwizard/store/sessionstore.h"
#include "platform/savefile.h"
#include "platform/testsupport/testdialogs.h"

namespace {

namespace EW = eqwizard;
namespace PF = AeqProjectFile;

// Flags are compared as truth values, so -1 and 1 count as the same. MaxRow is not compared.
// LastRow is, so equal texts with a different number of used rows still fail.
bool SameRows(const EW::GridRows& a, const EW::GridRows& b) {
    if (a.LastRow != b.LastRow || a.Rows.size() != b.Rows.size()) return false;
    for (std::size_t i = 0; i < a.Rows.size(); ++i) {
        const EW::GridRow &x = a.Rows[i], &y = b.Rows[i];
        if (x.Col1 != y.Col1 || x.Col2 != y.Col2 || x.Col3 != y.Col3 ||
            bool(x.RowAdded) != bool(y.RowAdded) || bool(x.RowEnabled) != bool(y.RowEnabled))
            return false;
    }
    return true;
}

// Runs the real wizard window on a temporary AEQ folder and a real engine. SetUp returns once the
// first calculation is over and the design page exists, so a test can change the page at once.
class EditStoredTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(QDir(home.path()).mkpath("AEQ/Sessions/S1"));
        ASSERT_TRUE(QDir(home.path()).mkpath("AEQ/Tmp"));
        context.BaseFolder = QStringLiteral(EQWIZARD_DATA_DIR);
        context.AeqFolder = home.filePath("AEQ");
        context.LoadLanguage(0);
        // The services hold a pointer to the fixture's engine, which therefore has to outlive the
        // window.
        services.gAeq = &engine;
        wizard = std::make_unique<EW::WizardWindow>(context, services);
        wizard->Device.AeqChannel = 1;  // input B: IIR only
        wizard->Device.ProgramImage = EW::DeviceTables::UnpackProgram(
            std::vector<quint8>(EW::DeviceTables::kProgramBytes, 0));
        // The spy is made before Form_Load, so an EndProcessing sent while the form loads is
        // counted too.
        QSignalSpy ended(&engine, &Platform::AeqEngine::EndProcessing);
        wizard->Form_Load();
        // Waits up to 60 seconds for both conditions: a run has ended, and no further one is in
        // progress.
        ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() > 0 && !engine.Busy(); }, 60000));
        ASSERT_TRUE(wizard->PageDesign);
        // Drops boxes raised during start-up, so the counts in the tests begin at 0.
        TestSupport::MessageBoxes().Clear();
    }
    void TearDown() override {
        // The window is closed first, so a box it raises on the way out is cleared as well.
        wizard.reset();
        TestSupport::MessageBoxes().Clear();
    }

    // Stores the page's current design into S1 and reads it back into stored.
    void StoreAndRead(const QString& name) {
        // The path goes to Store without its ending, but the read needs the full file name.
        Store(home.filePath("AEQ/Sessions/S1/" + name));
        ASSERT_EQ(AeqLoader::ReadStoredAeq(home.filePath("AEQ/Sessions/S1/" + name + ".aeq"),
                                           stored),
                  AeqLoader::Result::Loaded);
    }
    // The page's current design as an IIR correction at path + ".aeq".
    void Store(const QString& path) {
        // Takes the design as the page holds it and swaps in a fixed correction of one section.
        // The type is set both for the block and in the design so that the two agree, and it is
        // IIR because the fixture's channel takes nothing else.
        SessionStore::StoreInputs in = wizard->Store.CurrentStoreInputs();
        in.CorrectionType = 1;
        in.Project.Design.Mode.CorrectionType = 1;
        in.Correction.IirFreq = {1000};
        in.Correction.IirQCode = {20};
        in.Correction.IirGainCode = {24};
        QString why;
        ASSERT_TRUE(SessionStore::StoreAeq(path, in, &why)) << why.toStdString();
    }

    // Members are destroyed in reverse order, so the folder, declared first, outlives the window
    // and the engine that use it.
    QTemporaryDir home;
    EW::ToolContext context;  // the folders the window reads
    Platform::AeqEngine engine;
    EW::WizardServices services;
    std::unique_ptr<EW::WizardWindow> wizard;
    StoredAeq stored;  // the stored correction read, as the project or listen loader hands it on
};

TEST_F(EditStoredTest, DesignWithAnEmptyFirstTargetRowRestoresIdenticalRows) {
    EW::DesignPage& page = *wizard->PageDesign;
    // Row 0 stays empty; rows 1 and 2 hold segments; one target band and one smoothing band.
    page.Target.TargetSeg_AddRow();
    // Arguments are the row, then start, stop and slope as typed text.
    page.Target.TargetSeg_CurveChanged(1, "200", "2000", "-2");
    page.Target.TargetSeg_AddRow();
    page.Target.TargetSeg_CurveChanged(2, "3000", "9000", "1.5");
    // false picks the target band here and the magnitude smoothing below, as the row sets compared
    // after the load show.
    page.Peq.Peq_AddRow(false);
    page.Peq.Peq_CurveChanged(false, 0, "120", "4", "2");
    page.Smoothing.Smooth_AddRow(false);
    page.Smoothing.Smooth_CurveChanged(false, 1, "1000", "20000", "1/6");
    const DesignPageRows before = page.Rows;
    const std::vector<double> segStart = page.Target.TargetSegStart, segSlope = page.Target.TargetSegSlope;
    // Confirms that the calls above really made the rows. Without this, two empty grids would
    // compare as equal and the test would prove nothing.
    ASSERT_GE(before.TargetSegRows.LastRow, 2);
    ASSERT_TRUE(before.TargetSegRows.Rows[0].Col1.isEmpty());
    StoreAndRead("edit");

    // The page is changed and more rows added than were stored, then the stored design comes back.
    page.Target.TargetSeg_CurveChanged(0, "50", "60", "3");
    // Four more rows after row 2 or later bring the last row to at least 6, so row 5 exists for
    // the next edit.
    for (int i = 0; i < 4; ++i) page.Target.TargetSeg_AddRow();
    page.Target.TargetSeg_CurveChanged(5, "70", "80", "1");
    page.Peq.Peq_CurveChanged(false, 0, "500", "-3", "1");
    ASSERT_TRUE(wizard->CorrectionEdit.LoadEdit(stored, 0));
    // The stored response is the one the wizard still holds, so nothing needs confirming.
    for (const auto& box : TestSupport::MessageBoxes().Shown())  // same response: no question
        EXPECT_NE(box.Buttons, Platform::MsgButtons::YesNo);
    EXPECT_TRUE(SameRows(page.Rows.TargetSegRows, before.TargetSegRows));
    EXPECT_TRUE(SameRows(page.Rows.TargetPeqRows, before.TargetPeqRows));
    EXPECT_TRUE(SameRows(page.Rows.SmoothMagnRows, before.SmoothMagnRows));
    EXPECT_EQ(page.Target.TargetSegStart, segStart);
    EXPECT_EQ(page.Target.TargetSegSlope, segSlope);
    // The typed texts "120" and "4" must be back as numbers in the band parameters as well as in
    // the grid; the later edit had set 500 and -3.
    EXPECT_EQ(page.Peq.TargetBandParams.Band[0]->Frequency, 120);
    EXPECT_EQ(page.Peq.TargetBandParams.Band[0]->Gain, 4);
    for (const auto& b : page.Peq.TargetBandParams.Band) EXPECT_TRUE(b->Enabled);
    EXPECT_EQ(page.Peq.TargetBandParams.Band[1]->Gain, 0);
    // Nothing of the later edits survives beyond the stored rows.
    EXPECT_TRUE(page.Rows.TargetSegRows.Rows[5].Col1.isEmpty());
    // Row 5 was added after the store, so the load has to remove it and not just write over the
    // three stored rows.
    EXPECT_FALSE(page.Rows.TargetSegRows.Rows[5].RowAdded);
}

TEST_F(EditStoredTest, AnotherImpulseResponseAsksFirstAndNoChangesNothing) {
    EW::DesignPage& page = *wizard->PageDesign;
    page.Target.TargetSeg_CurveChanged(0, "100", "1000", "-1");
    const qint16 reset = page.Iir.IirResetUnused;
    StoreAndRead("other");
    stored.File.IrName = QStringLiteral("Hall left");
    // Stored as the opposite of the page's setting (1 becomes 0, anything else 1), so a load that
    // went part of the way before asking would change it.
    stored.File.Design.ResetUnusedFilters = reset == 1 ? 0 : 1;
    // The page now holds "300" and the stored design "100", which makes keeping and loading tell
    // apart in row 0.
    page.Target.TargetSeg_CurveChanged(0, "300", "3000", "2");
    const DesignPageRows before = page.Rows;

    // The answer has to be queued before the call, because the question is asked and answered
    // inside LoadEdit.
    TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::No);
    EXPECT_FALSE(wizard->CorrectionEdit.LoadEdit(stored, 0));
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Buttons, Platform::MsgButtons::YesNo);
    EXPECT_TRUE(SameRows(page.Rows.TargetSegRows, before.TargetSegRows));
    EXPECT_EQ(page.Iir.IirResetUnused, reset);
    EXPECT_NE(wizard->Ir.CurrentIrName, QStringLiteral("Hall left"));

    // Empties the record so that the second attempt depends on its own answer alone.
    TestSupport::MessageBoxes().Clear();
    TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::Yes);
    EXPECT_TRUE(wizard->CorrectionEdit.LoadEdit(stored, 0));
    EXPECT_EQ(wizard->Ir.CurrentIrName, QStringLiteral("Hall left"));
    // The label has to follow the name; a load that set the name alone would leave the old text on
    // screen.
    EXPECT_EQ(wizard->Label(QStringLiteral("LabelImportExportIR"))->text(), QStringLiteral("Hall left"));
    EXPECT_EQ(page.Rows.TargetSegRows.Rows[0].Col1, QStringLiteral("100"));
}

// A stored correction is input like any other. Each file below holds one design value no
// control takes, or a response the engine refuses; it reads as a file (the listen page shows its
// curves) but editing it is refused, before the question about its other response, with a
// message naming the file and why. The page, the engine and Ir.tmp keep what they had.
TEST_F(EditStoredTest, HostileStoredValuesAreRefusedBeforeAnythingChanges) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    EW::DesignPage& page = *wizard->PageDesign;
    page.Target.TargetSeg_CurveChanged(0, "100", "1000", "-1");
    Store(home.filePath("AEQ/Sessions/S1/good"));
    const auto good = Platform::ReadWholeFile(home.filePath("AEQ/Sessions/S1/good.aeq"));
    ASSERT_TRUE(good);
    // Moves the page away from the good file, which holds "100", so a load that slipped through
    // would show in the rows.
    page.Target.TargetSeg_CurveChanged(0, "300", "3000", "2");

    using Change = std::function<void(PF::AeqProject&)>;
    // change damages one value of a good project, and why is a part of the text that the refusal
    // must contain.
    struct Case {
        const char* what;
        Change change;
        const char* why;
    };
    // The first six cases damage a design value and the last two the response itself. 1e308 is a
    // finite number, so a test for NaN alone would let it pass; 2147483647 is the largest qint32.
    const Case kCases[] = {
        {"NaN boost", [&](PF::AeqProject& p) { p.Design.Mode.MaxBoostDb = kNaN; }, "maximum boost"},
        {"NaN taper", [&](PF::AeqProject& p) { p.Design.IrCut.Taper = kNaN; }, "taper"},
        {"NaN latency", [&](PF::AeqProject& p) { p.Design.Fir.FirLatencyMs = kNaN; },
         "FIR latency"},
        {"NaN target level", [&](PF::AeqProject& p) { p.Design.Target.Level = kNaN; },
         "target level"},
        {"NaN cut start", [&](PF::AeqProject& p) { p.Design.IrCut.Start0 = kNaN; },
         "cut start 0"},
        {"2^31-1 taps", [](PF::AeqProject& p) { p.Design.Fir.FirTaps = 2147483647; }, "FIR taps"},
        {"phase of 1e308", [](PF::AeqProject& p) { p.IrResp2[1] = 1e308; }, "phases"},
        {"NaN level", [&](PF::AeqProject& p) { p.IrResp1[1] = kNaN; }, "invalid numbers"},
    };
    const QString path = home.filePath("AEQ/Sessions/S1/hostile.aeq");
    const QString irTmp = home.filePath("AEQ/Tmp/Ir.tmp");
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        auto p = PF::Decode(*good);
        ASSERT_TRUE(p);
        // With another name the yes/no question would be due. A box with just an Ok button then
        // shows that the values were checked first.
        p->IrName = QStringLiteral("Hall left");  // another response: the question comes later
        c.change(*p);
        // Both the writer and the reader accept these values, so the refusal has to come from
        // LoadEdit.
        const auto bytes = PF::Encode(*p);
        ASSERT_TRUE(bytes && Platform::SaveWholeFile(path, *bytes));
        ASSERT_EQ(AeqLoader::ReadStoredAeq(path, stored),
                  AeqLoader::Result::Loaded);

        // Taken anew for each case, just before the load, so one case cannot hide a change made by
        // another.
        const auto tmpBefore = Platform::ReadWholeFile(irTmp);
        const Platform::AeqInputs in = engine.Inputs();
        const DesignPageRows rows = page.Rows;
        const QString irName = wizard->Ir.CurrentIrName;
        TestSupport::MessageBoxes().Clear();
        EXPECT_FALSE(wizard->CorrectionEdit.LoadEdit(stored, 0));
        ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
        const auto& box = TestSupport::MessageBoxes().Shown()[0];
        EXPECT_EQ(box.Buttons, Platform::MsgButtons::Ok);
        EXPECT_TRUE(box.Text.contains("hostile.aeq")) << box.Text.toStdString();
        EXPECT_TRUE(box.Text.contains(c.why)) << box.Text.toStdString();
        // An Ir.tmp that did not exist before must not exist afterwards either: two empty results
        // compare as equal.
        EXPECT_EQ(Platform::ReadWholeFile(irTmp), tmpBefore);
        EXPECT_EQ(engine.Inputs().ir, in.ir);
        // A NaN that reached the engine would fail here, since NaN is not equal even to itself.
        EXPECT_EQ(engine.Inputs().maxBoostDb, in.maxBoostDb);
        EXPECT_EQ(engine.Inputs().fir.Taps, in.fir.Taps);
        EXPECT_EQ(engine.Inputs().irCut.Taper, in.irCut.Taper);
        EXPECT_EQ(engine.Inputs().target.Level, in.target.Level);
        EXPECT_TRUE(SameRows(page.Rows.TargetSegRows, rows.TargetSegRows));
        EXPECT_EQ(wizard->Ir.CurrentIrName, irName);
    }
}

TEST_F(EditStoredTest, ProjectMenuLoadsTheChosenProjectIntoTheDesignPage) {
    EW::DesignPage& page = *wizard->PageDesign;
    QLabel* button = wizard->Image(QStringLiteral("ToolbarLoadProject"));
    ASSERT_TRUE(button);
    // No project yet: a message and no popup.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    // Either no menu has been made yet or it has no entries; both count as no popup.
    EXPECT_TRUE(!wizard->Projects.MenuODM || wizard->Projects.MenuODM->actions().isEmpty());

    page.Target.TargetSeg_AddRow();
    page.Target.TargetSeg_CurveChanged(1, "400", "4000", "-1");
    const DesignPageRows before = page.Rows;
    ASSERT_TRUE(QDir(home.path()).mkpath("AEQ/Project/Hall"));
    ASSERT_TRUE(QDir(home.path()).mkpath("AEQ/Project/Club"));
    // A project's file bears the name of its folder, hence Hall/Hall. Club gets a folder but no
    // file, for the refusal below.
    Store(home.filePath("AEQ/Project/Hall/Hall"));
    page.Target.TargetSeg_CurveChanged(1, "500", "5000", "2");

    TestSupport::MessageBoxes().Clear();
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(wizard->Projects.MenuODM);
    ASSERT_EQ(wizard->Projects.MenuODM->actions().size(), 2);
    // Entries are in name order although Hall was made first: Club is entry 0 and Hall entry 1.
    EXPECT_EQ(wizard->Projects.MenuODM->actions()[1]->text(), QStringLiteral("Hall"));
    // A project folder without its file: refused, the page stays as it is.
    wizard->Projects.MenuODM->actions()[0]->trigger();
    // The record was cleared before the click, so the one box comes from choosing Club and not
    // from opening the menu.
    EXPECT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(page.Rows.TargetSegRows.Rows[1].Col1, QStringLiteral("500"));
    wizard->Projects.MenuODM->hide();

    QTest::mouseClick(button, Qt::LeftButton);
    // Still two entries on the second opening: the list is filled afresh, not added to.
    ASSERT_EQ(wizard->Projects.MenuODM->actions().size(), 2);
    wizard->Projects.MenuODM->actions()[1]->trigger();
    // The edit to "500" is gone and the rows are those stored, which shows that the project
    // reached the page and not just the title.
    EXPECT_TRUE(SameRows(page.Rows.TargetSegRows, before.TargetSegRows));
    EXPECT_TRUE(wizard->windowTitle().endsWith(QStringLiteral(" - Hall")));
}

}  // namespace
