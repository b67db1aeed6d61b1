// OutputPeqEditor: the two EQ-mode layouts, bypass buttons, both FLATs, icons, marks, locks,
// language.
#include "rackpilot/widgets/outputpeqeditor.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>

#include "common/widgets/uilayout.h"
#include "platform/testsupport/testdialogs.h"
#include "rackpilot/widgets/tests/peqtestutil.h"

using namespace PeqTest;
using Platform::MsgResult;
using UiLayout::Left;

namespace {
// Fixture with an editor of 22 bands, uploaded in mode 0 and shown before each test, and a spy on
// each of its seven signals.
class PeqOutTest : public testing::Test {
protected:
    void SetUp() override {
        peq.Initialize(0, 0);
        // The arguments are the EQ mode, the bypass of the main equaliser, the bypass of the
        // target equaliser and the band bytes, five for each of the 22 bands.
        peq.Upload(0, 0, 0, DefaultBands(22));
        peq.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&peq));
    }
    // Answers Yes to the question and returns the bytes of the raised signal. takeLast() removes
    // it from the spy, so later counts start at 0 again; without a signal the result is empty and
    // the caller's size check fails.
    std::vector<quint8> FlatBytes(FlatPushButton* button, QSignalSpy& spy) {
        TestSupport::MessageBoxes().QueueAnswer(MsgResult::Yes);
        Click(button);
        return spy.isEmpty() ? std::vector<quint8>{}
                             : spy.takeLast().at(0).value<std::vector<quint8>>();
    }
    LocaleScope english;  // shown numbers use the regional separator
    LanguageTable::Table table;  // the window's, for the file icons' tool tips
    OutputPeqEditor peq{table};
    QSignalSpy bands{&peq, &PeqEditorBase::PEQValueChanged};
    QSignalSpy byp{&peq, &PeqEditorBase::PEQBypValueChanged};
    QSignalSpy targetByp{&peq, &OutputPeqEditor::PEQTargetBypValueChanged};
    QSignalSpy flat{&peq, &OutputPeqEditor::PEQFlat};
    QSignalSpy targetFlat{&peq, &OutputPeqEditor::PEQTargetFlat};
    QSignalSpy load{&peq, &OutputPeqEditor::PEQLoadFile};
    QSignalSpy save{&peq, &OutputPeqEditor::PEQSaveFile};
};
}  // namespace

TEST_F(PeqOutTest, Mode0Layout) {
    EXPECT_EQ(peq.EqMode(), 0);
    // One row of 22 equally spaced columns, the last at 810 + 780 * 21 = 17190.
    for (int b = 0; b < 22; ++b) EXPECT_DOUBLE_EQ(Left(peq.RowControls(b).Frame), 810 + 780 * b);
    EXPECT_DOUBLE_EQ(Left(peq.FrameBtn()), 17040);
    EXPECT_DOUBLE_EQ(Left(peq.FrameFlat()), 16125);
    // The braced list needs one common type, hence the casts of the labels to QWidget*. These
    // widgets belong to the target equaliser, which mode 0 does not have.
    for (QWidget* w : {peq.TargetDivider(), static_cast<QWidget*>(peq.TargetTitle()),
                       peq.FrameTargetByp(), peq.FrameTargetFlat(), peq.ImageSaveEQ(1),
                       peq.ImageLoadEQ(1), static_cast<QWidget*>(peq.LabelPEQFix(10))})
        EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(peq.TitleLabel()->text(), "PEQ");
    EXPECT_EQ(peq.FlatButton()->Caption(), "FLAT");
    EXPECT_EQ(peq.EqBypassButton()->Caption(), "ON");
}

TEST_F(PeqOutTest, Mode1LayoutAndBack) {
    // Read before the upload, because showing the editor has already caused layout passes; what
    // counts is the difference.
    const int passes = peq.ArrangeCount();
    peq.Upload(1, 0, 1, DefaultBands(22));
    // Mode 1 splits the bands: 0 to 14 form the main equaliser and 15 to 21 the target one, each
    // with its own left edge but the same pitch of 750.
    for (int b = 0; b < 15; ++b) EXPECT_DOUBLE_EQ(Left(peq.RowControls(b).Frame), 720 + 750 * b);
    for (int j = 0; j < 7; ++j)
        EXPECT_DOUBLE_EQ(Left(peq.RowControls(15 + j).Frame), 12690 + 750 * j);
    EXPECT_DOUBLE_EQ(Left(peq.TargetDivider()), 11910);
    EXPECT_DOUBLE_EQ(Left(peq.FrameBtn()), 11040);
    // In both halves the FLAT frame stands 915 left of the bypass frame: 11040 - 915 = 10125 and
    // 17025 - 915 = 16110.
    EXPECT_DOUBLE_EQ(Left(peq.FrameFlat()), 10125);
    EXPECT_DOUBLE_EQ(Left(peq.FrameTargetByp()), 17025);
    EXPECT_DOUBLE_EQ(Left(peq.FrameTargetFlat()), 16110);
    EXPECT_DOUBLE_EQ(Left(peq.TargetTitle()), 12000);
    // The target half has its own set of row labels, numbered from 10: label 17 is the counterpart
    // of label 7 and must stand at the same height.
    EXPECT_DOUBLE_EQ(Left(peq.LabelPEQFix(17)), 11970);
    EXPECT_DOUBLE_EQ(UiLayout::Top(peq.LabelPEQFix(17)), UiLayout::Top(peq.LabelPEQFix(7)));
    // The load icon stands left of the save icon, which stands left of the target FLAT frame; 300
    // is the sum of the gaps.
    EXPECT_DOUBLE_EQ(Left(peq.ImageLoadEQ(1)), 16110 - 300 - UiLayout::Width(peq.ImageSaveEQ(1)) -
                                                   UiLayout::Width(peq.ImageLoadEQ(1)));
    for (QWidget* w :
         {peq.TargetDivider(), static_cast<QWidget*>(peq.TargetTitle()), peq.FrameTargetByp(),
          peq.FrameTargetFlat(), peq.ImageSaveEQ(1), peq.ImageLoadEQ(1)})
        EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(peq.TargetTitle()->text(), "TARGET PEQ");
    EXPECT_EQ(peq.TargetBypassButton()->Caption(), "OFF");
    EXPECT_EQ(peq.TargetBypassButton()->Status(), 0);
    // One layout pass for the change of mode, and none for the next upload, which stays in mode 1.
    EXPECT_EQ(peq.ArrangeCount(), passes + 1);
    peq.Upload(1, 0, 0, DefaultBands(22));  // same mode: not laid out again
    EXPECT_EQ(peq.ArrangeCount(), passes + 1);
    peq.Upload(0, 0, 0, DefaultBands(22));
    EXPECT_FALSE(peq.TargetDivider()->isVisible());
    EXPECT_FALSE(peq.FrameTargetFlat()->isVisible());
    EXPECT_DOUBLE_EQ(Left(peq.RowControls(21).Frame), 17190);
    EXPECT_EQ(bands.count() + byp.count() + targetByp.count(), 0);
}

TEST_F(PeqOutTest, FlatSizesPerMode) {
    peq.UploadSingleFilter(3, kPeqAllPass2, 3, 232, 20, 40);
    peq.UploadSingleFilter(4, kPeqLoShelving1, 3, 232, 20, 40);
    std::vector<quint8> bytes = FlatBytes(peq.FlatButton(), flat);
    // Mode 0 flattens all bands at once: 22 * 5 = 110 bytes.
    ASSERT_EQ(bytes.size(), 110u);
    EXPECT_EQ(bytes[5 * 3 + 4], 158);  // all-pass: bypassed
    EXPECT_EQ(bytes[5 * 4 + 4], 30);   // shelving keeps its bypass
    Click(peq.TargetFlatButton());     // mode 0: no question, no event
    EXPECT_EQ(targetFlat.count(), 0);
    // The single box is the question of the first FLAT; the target button asked nothing.
    EXPECT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);

    std::vector<quint8> bands22 = DefaultBands(22);
    // Band 16 belongs to the target half and band 14 is the last of the main half, so each FLAT
    // can be checked for staying within its own bands.
    bands22[5 * 16 + 4] = 44;
    bands22[5 * 14 + 4] = 44;
    peq.Upload(1, 0, 0, bands22);
    bytes = FlatBytes(peq.FlatButton(), flat);
    // The main FLAT sends 15 * 5 = 75 bytes, bands 0 to 14, and leaves band 16 at 44.
    EXPECT_EQ(bytes.size(), 75u);
    EXPECT_EQ(bytes[5 * 14 + 4], 30);
    EXPECT_EQ(peq.Band(16).Gain, 44);
    bytes = FlatBytes(peq.TargetFlatButton(), targetFlat);
    // The target FLAT sends 7 * 5 = 35 bytes starting with band 15, so index 1 in the block is
    // band 16, whose 44 has become 30.
    ASSERT_EQ(bytes.size(), 35u);
    EXPECT_EQ(bytes[5 * 1 + 4], 30);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown().back().Title, "PEQ");
    EXPECT_EQ(peq.TargetFlatButton()->Status(), 0);
    TestSupport::MessageBoxes().QueueAnswer(MsgResult::No);
    Click(peq.TargetFlatButton());
    // FlatBytes took the earlier signal out of the spy, so 0 means that No raised nothing.
    EXPECT_EQ(targetFlat.count(), 0);
}

TEST_F(PeqOutTest, BypassButtonsIconsAndMarks) {
    Click(peq.EqBypassButton());
    Click(peq.EqBypassButton());
    ASSERT_EQ(byp.count(), 2);
    EXPECT_EQ(byp.at(0).at(0).toInt(), 1);
    EXPECT_EQ(byp.at(1).at(0).toInt(), 0);
    peq.Upload(1, 1, 0, DefaultBands(22));
    EXPECT_EQ(peq.EqBypassButton()->Caption(), "OFF");
    // The upload set the target bypass to 0, so the click reports 1, through its own signal and
    // not the main one.
    Click(peq.TargetBypassButton());
    ASSERT_EQ(targetByp.count(), 1);
    EXPECT_EQ(targetByp.at(0).at(0).toInt(), 1);
    peq.UploadEQTargetByp(0);
    EXPECT_EQ(peq.TargetBypassButton()->Caption(), "ON");

    // The icon's index is passed on in the signal: 0 for the main equaliser, 1 for the target one.
    Click(peq.ImageLoadEQ(1));
    Click(peq.ImageSaveEQ(0));
    ASSERT_EQ(load.count(), 1);
    EXPECT_EQ(load.at(0).at(0).toInt(), 1);
    ASSERT_EQ(save.count(), 1);
    EXPECT_EQ(save.at(0).at(0).toInt(), 0);

    // PEQMarkOut numbers the output bands from 12, so 12 means band 0 here and 33 means band 21,
    // the last one.
    peq.PEQMarkOut(12, true);
    EXPECT_TRUE(peq.IsBandMarked(0));
    EXPECT_EQ(peq.RowControls(0).Type->Status(), 1);
    peq.PEQMarkOut(33, true);
    peq.PEQMarkOut(33, false);
    EXPECT_FALSE(peq.IsBandMarked(21));
    peq.UploadSingleFilter(3, 0, 3, 232, 20, 30);
    EXPECT_EQ(peq.Band(3), (PeqBand{0, 3, 232, 20, 30}));
    EXPECT_EQ(bands.count(), 0);
}

TEST_F(PeqOutTest, LockedHidesThePeqSection) {
    peq.Upload(1, 0, 0, DefaultBands(22));
    // Hides the main title, buttons and labels and the icons of both halves. The band columns and
    // the rest of the target half stay visible, although the whole editor is disabled.
    peq.Locked(false, false);
    for (QWidget* w : {static_cast<QWidget*>(peq.TitleLabel()), peq.FrameBtn(), peq.FrameFlat(),
                       static_cast<QWidget*>(peq.LabelPEQFix(0)), peq.ImageSaveEQ(0),
                       peq.ImageLoadEQ(0), peq.ImageSaveEQ(1), peq.ImageLoadEQ(1)})
        EXPECT_FALSE(w->isVisible());
    for (QWidget* w : {static_cast<QWidget*>(peq.TargetTitle()), peq.FrameTargetByp(),
                       peq.FrameTargetFlat(), peq.TargetDivider(), peq.RowControls(0).Frame})
        EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(peq.isEnabled());
    peq.Locked(true, true);
    EXPECT_TRUE(peq.ImageSaveEQ(1)->isVisible());
    EXPECT_TRUE(peq.ImageLoadEQ(0)->isVisible());
    // Unlocking has to respect the mode: after a return to mode 0 the target icons must stay
    // hidden when the others come back.
    peq.Upload(0, 0, 0, DefaultBands(22));
    peq.Locked(false, true);
    peq.Locked(true, true);
    EXPECT_TRUE(peq.ImageSaveEQ(0)->isVisible());
    EXPECT_FALSE(peq.ImageSaveEQ(1)->isVisible());
}

TEST_F(PeqOutTest, ChineseTexts) {
    // Main bypass 1 and target bypass 0, so the two buttons show the Chinese words for OFF and ON
    // and both translations are checked.
    peq.Upload(1, 1, 0, DefaultBands(22));
    peq.ChangeLanguage(1);
    EXPECT_EQ(peq.TitleLabel()->text(), QString::fromUtf8("均衡器"));
    EXPECT_EQ(peq.TargetTitle()->text(), QString::fromUtf8("目标 PEQ"));
    EXPECT_EQ(peq.TargetFlatButton()->Caption(), QString::fromUtf8("复位"));
    EXPECT_EQ(peq.EqBypassButton()->Caption(), QString::fromUtf8("关闭"));
    EXPECT_EQ(peq.TargetBypassButton()->Caption(), QString::fromUtf8("开启"));
    EXPECT_EQ(peq.PEQMenuItem(kPeqAllPass1)->text(), QString::fromUtf8("1阶全通滤波器"));
    EXPECT_EQ(peq.LabelPEQFix(14)->text(), "Enable");
}

// Not a check: pictures of both modes for a person to look at.
TEST_F(PeqOutTest, GrabBothModes) {
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/grabs");
    // Saving a picture does not create directories, so without this the checks on save() would
    // fail on a first run.
    QDir().mkpath(dir);
    std::vector<quint8> bytes;
    // One row for each band in the upload's byte order, mixing types, gains and bypasses so that
    // the curves and columns differ. Row {9, 39, 16, 30, 30}, for example, lies at 39 * 256 + 16 =
    // 10000.
    const quint8 kinds[22][5] = {
        {10, 0, 40, 20, 30},  {0, 0, 120, 30, 40},  {4, 0, 200, 21, 36},  {0, 1, 244, 50, 22},
        {0, 3, 232, 21, 30},  {3, 7, 208, 21, 34},  {14, 11, 184, 6, 30}, {7, 58, 152, 21, 30},
        {0, 0, 80, 60, 158},  {16, 4, 176, 40, 30}, {0, 1, 223, 21, 30},  {1, 19, 136, 21, 26},
        {9, 39, 16, 30, 30},  {13, 2, 88, 2, 35},   {0, 1, 223, 21, 30},  {0, 0, 63, 21, 42},
        {3, 15, 160, 10, 24}, {6, 0, 150, 10, 33},  {12, 0, 30, 21, 30},  {9, 62, 128, 21, 30},
        {0, 9, 196, 70, 18},  {0, 1, 223, 21, 30}};
    for (const auto& k : kinds) bytes.insert(bytes.end(), k, k + 5);
    peq.Upload(0, 0, 0, bytes);
    // Marks band 1 (13 - 12), so that the pictures also show a marked column.
    peq.PEQMarkOut(13, true);
    EXPECT_TRUE(peq.grab().save(dir + QStringLiteral("/ucpeqout_mode0.png")));
    peq.Upload(1, 0, 1, bytes);
    EXPECT_TRUE(peq.grab().save(dir + QStringLiteral("/ucpeqout_mode1.png")));
    peq.ChangeLanguage(1);
    EXPECT_TRUE(peq.grab().save(dir + QStringLiteral("/ucpeqout_mode1_zh.png")));
}
