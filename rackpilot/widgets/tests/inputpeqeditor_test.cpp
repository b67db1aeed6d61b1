// InputPeqEditor: uploads, the whole-EQ buttons, FLAT, group take-over, group mode and language.
#include "rackpilot/widgets/inputpeqeditor.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>

#include "common/widgets/uilayout.h"
#include "platform/testsupport/testdialogs.h"
#include "rackpilot/widgets/tests/peqtestutil.h"

using namespace PeqTest;
using Platform::MsgResult;

namespace {
// Fixture with an editor of 12 bands and a spy on each of its five signals. The spies are attached
// before Start runs, so a signal raised by the first upload would be counted too.
class PeqInpTest : public testing::Test {
protected:
    // Each test calls this first, because the mode differs: 0 is the normal editor, 1 the group
    // mode. A failed wait leaves this helper but not the test that called it.
    void Start(qint16 mode) {
        peq.Initialize(0, 0, mode);
        peq.Upload(0, DefaultBands(12));
        peq.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&peq));
    }
    // Counts cannot be negative, so a sum of 0 proves that none of the five signals was raised.
    int AllEvents() const {
        return int(bands.count() + byp.count() + flat.count() + load.count() + save.count());
    }
    LocaleScope english;  // shown numbers use the regional separator
    // Declared before the editor that is built with it, so it is constructed earlier and destroyed
    // later; the spies follow the editor for the same reason.
    LanguageTable::Table table;  // the window's, for the file icons' tool tips
    InputPeqEditor peq{table};
    QSignalSpy bands{&peq, &PeqEditorBase::PEQValueChanged};
    QSignalSpy byp{&peq, &PeqEditorBase::PEQBypValueChanged};
    QSignalSpy flat{&peq, &InputPeqEditor::PEQFlat};
    QSignalSpy load{&peq, &InputPeqEditor::PEQLoadFile};
    QSignalSpy save{&peq, &InputPeqEditor::PEQSaveFile};
};
}  // namespace

TEST_F(PeqInpTest, UploadsShowAndRaiseNothing) {
    Start(0);
    std::vector<quint8> bytes = DefaultBands(12);
    // A band takes five bytes: type, frequency high and low byte, Q step, gain. The gain byte
    // carries the bypass in its top bit, so 158 = 128 + 30 is a bypassed band with the flat gain
    // 30.
    bytes[5 * 11 + 4] = 158;
    // The first argument is the bypass of the whole equaliser: 1 shows OFF and an unlit button, 0
    // shows ON and a lit one.
    peq.Upload(1, bytes);
    EXPECT_EQ(peq.EqBypassButton()->Caption(), "OFF");
    EXPECT_EQ(peq.EqBypassButton()->Status(), 0);
    EXPECT_EQ(peq.Band(11).Gain, 158);
    peq.UploadEQByp(0);
    EXPECT_EQ(peq.EqBypassButton()->Caption(), "ON");
    EXPECT_EQ(peq.EqBypassButton()->Status(), 1);

    // The frequency is 3 * 256 + 232 = 1000, which the text field shows; 158 turns the band's own
    // button to OFF.
    peq.UploadSingleFilter(3, 0, 3, 232, 21, 158);
    EXPECT_EQ(peq.Band(3), (PeqBand{0, 3, 232, 21, 158}));
    EXPECT_EQ(peq.RowControls(3).TextPeqFreq->text(), "1000");
    EXPECT_EQ(peq.RowControls(3).Bypass->Caption(), "OFF");

    // 25 bytes change bands 0..4 only; a trailing partial band is ignored.
    std::vector<quint8> five(27, 0);
    for (int b = 0; b < 5; ++b) five[5 * b + 4] = 40;
    // Byte 25 would be the type of band 5. Band 5 must keep its default type 0, which proves that
    // the two surplus bytes are dropped.
    five[25] = 7;
    peq.Upload(0, five);
    EXPECT_EQ(peq.Band(4), (PeqBand{0, 0, 20, 0, 40}));  // 0 Hz shown as 20, bytes rewritten
    EXPECT_EQ(peq.Band(5), (PeqBand{0, 1, 223, 21, 30}));
    peq.PEQMarkOut(2, true);
    EXPECT_EQ(peq.RowControls(2).Type->Status(), 1);
    peq.PEQMarkOut(2, false);
    EXPECT_EQ(peq.RowControls(2).Type->Status(), 0);
    EXPECT_EQ(AllEvents(), 0);
}

// The upload left the bypass at 0, so the first click reports 1 and the second returns to 0.
TEST_F(PeqInpTest, OnOffButtonToggles) {
    Start(0);
    Click(peq.EqBypassButton());
    Click(peq.EqBypassButton());
    ASSERT_EQ(byp.count(), 2);
    EXPECT_EQ(byp.at(0).at(0).toInt(), 1);
    EXPECT_EQ(byp.at(1).at(0).toInt(), 0);
}

TEST_F(PeqInpTest, FlatAnsweredYesFlattensNoDoesNothing) {
    Start(0);
    // The gains start at 40 so that a flattened band can be told from one that was left alone.
    peq.UploadSingleFilter(0, kPeqBell, 3, 232, 21, 40);
    peq.UploadSingleFilter(1, kPeqLowPass1, 3, 232, 22, 40);
    peq.UploadSingleFilter(2, kPeqNotch, 3, 232, 23, 40);

    // The answer has to be queued before the click, because the question opens and is answered
    // while the click is being handled.
    TestSupport::MessageBoxes().QueueAnswer(MsgResult::No);
    Click(peq.FlatButton());
    EXPECT_EQ(flat.count(), 0);
    EXPECT_EQ(peq.FlatButton()->Status(), 0);
    EXPECT_EQ(peq.Band(0).Gain, 40);

    // Starts at -1 so that a handler that never ran is not mistaken for an unlit button. The
    // button is lit while the signal is handled and unlit afterwards.
    qint16 litDuringHandler = -1;
    QObject::connect(&peq, &InputPeqEditor::PEQFlat,
                     [&] { litDuringHandler = peq.FlatButton()->Status(); });
    TestSupport::MessageBoxes().QueueAnswer(MsgResult::Yes);
    Click(peq.FlatButton());
    ASSERT_EQ(flat.count(), 1);
    const auto bytes = flat.at(0).at(0).value<std::vector<quint8>>();
    ASSERT_EQ(bytes.size(), 60u);
    // FLAT keeps type, frequency and Q. The bell gets gain 30; low-pass and notch are bypassed
    // instead, 30 + 128 = 158.
    EXPECT_EQ(std::vector<quint8>(bytes.begin(), bytes.begin() + 15),
              (std::vector<quint8>{0, 3, 232, 21, 30, 7, 3, 232, 22, 158, 14, 3, 232, 23, 158}));
    EXPECT_EQ(bytes[5 * 11 + 4], 30);
    EXPECT_EQ(litDuringHandler, 1);
    EXPECT_EQ(peq.FlatButton()->Status(), 0);
    const auto& boxes = TestSupport::MessageBoxes().Shown();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].Text, "Are you sure?");
    EXPECT_EQ(boxes[1].Title, "EQUALIZER");
    EXPECT_EQ(boxes[1].Buttons, Platform::MsgButtons::YesNo);
    // FLAT reports the whole block once through PEQFlat and raises no signal for single bands.
    EXPECT_EQ(bands.count(), 0);
}

TEST_F(PeqInpTest, GroupTakesOverTheWholeEqualiser) {
    Start(0);
    peq.PEQGrouped(5, true);
    EXPECT_FALSE(peq.PEQEnable(0));
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const auto& r = peq.RowControls(i);
        EXPECT_FALSE(r.Frame->isEnabled());
        // The group label stands where the gain thumb was, with its centre at x = 300, and the
        // thumb is moved out of the column to 2000 or beyond.
        EXPECT_DOUBLE_EQ(UiLayout::Rect(r.LabelGrp).center().y(), 1457.5);
        EXPECT_DOUBLE_EQ(UiLayout::Rect(r.LabelGrp).center().x(), 300);
        EXPECT_GE(UiLayout::Left(r.ImgEQGain), 2000);
    }
    // With a Yes waiting, a FLAT click that wrongly got through would also raise its signal; the
    // empty list of boxes shows that the question never came up.
    TestSupport::MessageBoxes().QueueAnswer(MsgResult::Yes);
    for (QWidget* w :
         std::initializer_list<QWidget*>{peq.FlatButton(), peq.EqBypassButton(), peq.ImageLoadEQ(),
                                         peq.ImageSaveEQ(), peq.RowControls(0).Bypass})
        Click(w);
    EXPECT_EQ(AllEvents(), 0);
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());

    peq.PEQGrouped(0, false);
    EXPECT_TRUE(peq.PEQEnable(0));
    EXPECT_TRUE(peq.RowControls(11).Frame->isEnabled());
    EXPECT_DOUBLE_EQ(UiLayout::Rect(peq.RowControls(0).ImgEQGain).center().x(), 300);
    // After the release each click counts once again: one load, one save and one band change from
    // the bypass button.
    Click(peq.ImageLoadEQ());
    Click(peq.ImageSaveEQ());
    Click(peq.RowControls(0).Bypass);
    EXPECT_EQ(load.count(), 1);
    EXPECT_EQ(save.count(), 1);
    EXPECT_EQ(bands.count(), 1);
}

TEST_F(PeqInpTest, GroupModeShowsColumnsByCountAndIgnoresTakeOver) {
    Start(1);
    // In group mode the take-over is ignored, so the bands stay enabled.
    peq.PEQGrouped(0, true);
    EXPECT_TRUE(peq.PEQEnable(0));
    EXPECT_TRUE(peq.RowControls(0).Frame->isEnabled());
    // The argument is the index of the last column, so 7 shows eight columns, 0 to 7.
    peq.NewSize(7);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(peq.RowControls(i).Frame->isVisible(), i <= 7);
    EXPECT_DOUBLE_EQ(UiLayout::Width(&peq), 9990);
    EXPECT_DOUBLE_EQ(UiLayout::Left(peq.FrameBtn()), 9105);
    EXPECT_DOUBLE_EQ(UiLayout::Left(peq.FrameFlat()), 9105 - 915);
    EXPECT_FALSE(peq.ImageLoadEQ()->isVisible());
    EXPECT_FALSE(peq.ImageSaveEQ()->isVisible());

    // Outside group mode NewSize changes nothing. This editor is never shown, so isVisible() would
    // be false for all its children; isVisibleTo() asks whether they would appear with it.
    InputPeqEditor device{table};
    device.Initialize(0, 0, 0);
    device.NewSize(3);
    EXPECT_TRUE(device.RowControls(11).Frame->isVisibleTo(&device));
    EXPECT_DOUBLE_EQ(UiLayout::Left(device.FrameBtn()), 9150);
}

TEST_F(PeqInpTest, LayoutAndChineseCaptions) {
    Start(0);
    for (int i = 0; i < 12; ++i)
        EXPECT_DOUBLE_EQ(UiLayout::Left(peq.RowControls(i).Frame), 690 + 780 * i);
    EXPECT_DOUBLE_EQ(UiLayout::Left(peq.FrameFlat()), 9150 - 915);
    EXPECT_DOUBLE_EQ(UiLayout::Left(peq.ImageSaveEQ()),
                     9150 - 915 - UiLayout::Width(peq.ImageSaveEQ()) - 150);
    EXPECT_EQ(peq.TitleLabel()->text(), "EQUALIZER");
    peq.ChangeLanguage(1);
    EXPECT_EQ(peq.TitleLabel()->text(), QString::fromUtf8("均衡器"));
    EXPECT_EQ(peq.FlatButton()->Caption(), QString::fromUtf8("复位"));
    EXPECT_EQ(peq.EqBypassButton()->Caption(), QString::fromUtf8("开启"));
    EXPECT_EQ(peq.RowControls(0).Bypass->Caption(), QString::fromUtf8("开启"));
    EXPECT_EQ(peq.PEQMenuItem(kPeqNotch)->text(), QString::fromUtf8("陷波滤波器"));
    EXPECT_EQ(peq.LabelPEQFix(0)->text(), "Type");
    EXPECT_EQ(peq.LabelPEQFix(3)->text(), "BW [Oct]");
    // Text that is no number makes Return open the error box, which must use the language set
    // above.
    peq.RowControls(0).TextPeqGain->setText("x");
    QTest::keyClick(peq.RowControls(0).TextPeqGain, Qt::Key_Return);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown().back().Text, QString::fromUtf8("错误的值."));
    EXPECT_EQ(TestSupport::MessageBoxes().Shown().back().Title, QString::fromUtf8("均衡器"));
    peq.ChangeLanguage(2);  // type names turn Chinese for 1 only, the other texts for any
    EXPECT_EQ(peq.PEQMenuItem(kPeqNotch)->text(), "Notch Filter");
    EXPECT_EQ(peq.FlatButton()->Caption(), QString::fromUtf8("复位"));
}

TEST_F(PeqInpTest, LockedHidesTheEditingControls) {
    Start(0);
    // The first argument shows or hides the controls, the second enables the editor; the second
    // call must undo both.
    peq.Locked(false, false);
    EXPECT_FALSE(peq.TitleLabel()->isVisible());
    EXPECT_FALSE(peq.FrameBtn()->isVisible());
    EXPECT_FALSE(peq.RowControls(4).Frame->isVisible());
    EXPECT_FALSE(peq.LabelPEQFix(7)->isVisible());
    EXPECT_FALSE(peq.isEnabled());
    peq.Locked(true, true);
    EXPECT_TRUE(peq.ImageLoadEQ()->isVisible());
    EXPECT_TRUE(peq.RowControls(4).Frame->isVisible());
    EXPECT_TRUE(peq.isEnabled());
}
