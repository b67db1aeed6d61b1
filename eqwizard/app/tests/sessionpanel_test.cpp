// The listen page's session panel in the whole tool: the session's stored corrections listed in
// the grid, a click loading one into the redrawn listen plots and showing its information and fit
// in the info frame, unreadable and foreign files, and long names shortened to their boxes.
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTimer>

#include "eqwizard/app/tests/sessionpanelfixture.h"
#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/listen/gridtabfile.h"
#include "eqwizard/listen/listenplot.h"
#include "eqwizard/measure/listenfileinfo.h"
#include "eqwizard/plotengine/plotimages.h"
#include "eqwizard/plotengine/tracetables.h"
#include "eqwizard/store/aeqprojectfile.h"
#include "eqwizard/store/listenloader.h"
#include "eqwizard/store/nameentrydialog.h"
#include "eqwizard/store/sessionstore.h"
#include "eqwizard/widgets/captionlabel.h"
#include "eqwizard/widgets/panelstack.h"
#include "eqwizard/widgets/wizardchoicebox.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "eqwizard/engine/aeqengine.h"
#include "platform/savefile.h"
#include "platform/testsupport/testdialogs.h"
#include "platform/twips.h"
#include "platform/vbnum.h"

namespace {
using namespace ToolTest;

TEST_F(SessionPanelTest, ListsTheSessionAndAClickLoadsAFileIntoTheRedrawnPlots) {
    Store("S1", "B", 0);
    Store("S1", "a", 9);
    w->SessionFolders.CurrentSessionName = "S1";
    w->SessionBox.ListSessionsMenu();
    ShowListenPage();
    EXPECT_EQ(w->Controls.ComboSession->MyCaption, "S1");
    EXPECT_TRUE(Listed().contains("B"));
    EXPECT_TRUE(Listed().contains("a"));
    EXPECT_TRUE(Grid().isVisible());
    // Entering the page stored the design as the auto-saved correction and loaded it; it was
    // never sent to the device, so it carries no mark.
    ASSERT_GE(RowOf("0_AutoSavedAeq"), 0);
    EXPECT_TRUE(Grid().Row(RowOf("0_AutoSavedAeq")).RowSelected);
    EXPECT_EQ(w->Listen.ListenFile, "0_AutoSavedAeq");
    EXPECT_TRUE(w->Listen.ListenLoaded);
    EXPECT_EQ(w->PlotState.CurrentAeqFile, "");
    // The panel ends below the bypass row; the grid lies inside it.
    const PanelDescriptor& panel = w->Stacks.ListenPanels->Table[1];
    EXPECT_EQ(panel.Height[1], float(UiLayout::Top(w->Controls.ImageBypBtnLink) +
                                     UiLayout::Height(w->Controls.ImageBypBtnLink) + 240));

    ClickRow("B");
    EXPECT_EQ(w->Listen.ListenSession, "S1");
    EXPECT_EQ(w->Listen.ListenFile, "B");
    EXPECT_TRUE(Grid().Row(RowOf("B")).RowSelected);
    EXPECT_EQ(w->Sessions->SessionFileRows.Rows[std::size_t(RowOf("B"))].fCheck, -1);
    const QImage before = ListenPicture(1);
    ClickRow("a");
    EXPECT_EQ(w->Listen.ListenFile, "a");
    // The magnitude plot shows the other file's curves.
    EXPECT_NE(ListenPicture(1), before);
    EXPECT_EQ(w->Listen.ListenResults.IrcMagn, w->Listen.ListenStored.File.Curves.IrCMagn);
    EXPECT_TRUE(Texts().empty());

    // A click on the row already loaded reads nothing again.
    TestSupport::MessageBoxes().Clear();
    QFile::remove(Sessions() + "/S1/a.aeq");
    ClickRow("a");
    EXPECT_TRUE(Texts().empty());  // the missing file was not read again

    // Another session chosen in the panel's combo: its files, nothing loaded, both boxes show it.
    Store("S2", "z", 0);
    w->SessionFolders.CurrentSessionName = "S1";
    w->SessionBox.ListSessionsMenu();
    ASSERT_TRUE(UserDriver::Click(w->Controls.ComboSession));
    ASSERT_TRUE(w->SessionBox.SessionMenu->isVisible());
    ASSERT_EQ(w->SessionBox.SessionMenu->actions().size(), 2);
    EXPECT_TRUE(w->SessionBox.SessionMenu->actions()[0]->isChecked());
    // The current session chosen again keeps the list and the loaded file.
    ASSERT_TRUE(UserDriver::ChooseMenuItem(QStringLiteral("S1")));
    EXPECT_EQ(w->Listen.ListenFile, "a");
    EXPECT_TRUE(w->Listen.ListenLoaded);
    EXPECT_TRUE(Listed().contains("B"));
    EXPECT_EQ(w->Sessions->SessionFileRows.Rows[std::size_t(RowOf("a"))].fCheck, -1);
    ASSERT_TRUE(UserDriver::Click(w->Controls.ComboSession));
    ASSERT_TRUE(UserDriver::ChooseMenuItem(QStringLiteral("S2")));
    EXPECT_EQ(Listed(), QStringList{"z"});
    EXPECT_FALSE(w->Listen.ListenLoaded);
    EXPECT_EQ(w->Controls.ComboSession->MyCaption, "S2");
    EXPECT_EQ(w->Controls.ComboLabelSession->MyCaption, "S2");
}

// The loaded file's information sits in the panel's one info frame and decides what the panel
// offers: a click shows the file and offers STORE; STORE sends it and turns to the
// verification; a double click on the file the device holds is refused without a second
// upload; a file the channel cannot take is marked and never offered.
TEST_F(SessionPanelTest, InfoFrameShowsTheLoadedFileAndStoreFollowsTheDevice) {
    // PHASE ticked in a FIR design, then IIR chosen: the option is kept (and stored), but an IIR
    // design corrects no phase.
    w->DesignForm.AeqTypeParams.MagnCorr->Enabled = true;
    w->DesignForm.AeqTypeParams.PhaseCorr->Enabled = true;
    Store("S1", "a", 0, false, QDateTime(QDate(2024, 3, 5), QTime(9, 7, 30)));
    Store("S1", "fir", 0, true);
    w->SessionFolders.CurrentSessionName = "S1";
    w->SessionBox.ListSessionsMenu();
    ShowListenPage();
    const QList<QWidget*> frames = w->findChildren<QWidget*>("FrameFileInfo");
    ASSERT_EQ(frames.size(), 1);
    QWidget* frame = frames[0];
    ASSERT_EQ(frame, w->FrameFileInfo);
    const auto& values = w->ListenInfo->LabelInfos;
    QLabel* err = w->Label("LabelErr");
    ASSERT_NE(err, nullptr);
    const auto inFrame = [frame](const QWidget* c) {
        return c->parentWidget() == frame && frame->rect().contains(c->geometry());
    };
    const auto enabled = [this](std::initializer_list<int> buttons) {
        std::vector<bool> on;
        for (int b : buttons) on.push_back(w->Controls.BtnSession[std::size_t(b)]->ClickEnabled());
        return on;
    };
    EXPECT_TRUE(inFrame(w->Label("CaptionFileInfo")));
    EXPECT_TRUE(w->Label("CaptionFileInfo")->isVisible());
    // Entering the page loaded the auto-saved design and shows it.
    EXPECT_NE(values[0]->text(), "--");

    ClickRow("a");
    EXPECT_TRUE(inFrame(values[0]));
    EXPECT_TRUE(values[0]->isVisible());
    EXPECT_EQ(values[0]->text(), "IIR");
    EXPECT_EQ(values[1]->text(), w->Context.Language.GetLangText("StrMagnlc"));
    EXPECT_EQ(values[2]->text(), "0");
    EXPECT_EQ(values[3]->text(), "1");
    EXPECT_EQ(values[4]->text(), "05/03/2024 09:07");
    EXPECT_FALSE(err->isVisible());
    EXPECT_EQ(enabled({kDeleteFile, kRenameFile, kStore, kEdit}),
              (std::vector<bool>{true, true, true, true}));
    EXPECT_FALSE(w->Controls.BtnAsio[2]->ClickEnabled());

    ClearSent();
    Press(kStore);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"05 46 20 00 00 00", "05 46 24 00 00 05",
                                                "05 46 21 00 05 00 00 03 E8 14 18"}));
    EXPECT_FALSE(w->Controls.BtnSession[kStore]->ClickEnabled());
    EXPECT_TRUE(w->Controls.BtnAsio[2]->ClickEnabled());
    EXPECT_TRUE(w->Controls.BtnAsio[2]->isVisible());

    // The device holds it: a double click asks whether the device is ready, then refuses.
    ClearSent();
    TestSupport::MessageBoxes().Clear();
    DoubleClickRow("a");
    EXPECT_EQ(Sent(), std::vector<std::string>{"05 46 20 00 00 00"});
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, "AEQ/Device mismatch");
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Title, "Cannot store the file");
    EXPECT_TRUE(w->Controls.BtnAsio[2]->ClickEnabled());

    // A FIR file on an output with an IIR crossover: marked, its type red, never offered.
    w->Device.ProgramImage.SetByte(378 + 1, 1);
    ClickRow("fir");
    EXPECT_EQ(values[0]->text(), "FIR");
    EXPECT_EQ(values[2]->text(), "3");
    EXPECT_TRUE(err->isVisible());
    EXPECT_TRUE(inFrame(err));
    EXPECT_TRUE(w->ListenInfo->ImageErr->isVisible());
    EXPECT_TRUE(inFrame(w->ListenInfo->ImageErr));
    EXPECT_EQ(values[0]->palette().color(QPalette::WindowText), QColor(255, 128, 128));
    EXPECT_EQ(enabled({kDeleteFile, kRenameFile, kStore, kEdit}),
              (std::vector<bool>{true, true, false, false}));
    EXPECT_FALSE(w->Controls.BtnAsio[2]->ClickEnabled());
    ClearSent();
    Press(kStore);
    EXPECT_TRUE(Sent().empty());

    // Deleted, it leaves nothing loaded: "--" in grey (the type's red gone) and every file
    // button off.
    Press(kDeleteFile);
    ASSERT_FALSE(Listed().contains("fir"));
    for (QLabel* l : values) {
        EXPECT_EQ(l->text(), "--");
        EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(160, 160, 160));
    }
    EXPECT_FALSE(err->isVisible());
    EXPECT_EQ(enabled({kDeleteFile, kRenameFile, kStore, kEdit}), std::vector<bool>(4, false));
}

// Files of a session the tool cannot read: a damaged one clicked after a good one says so and
// leaves the listen plots empty, not drawing the good file's curves beside the damaged row; a
// file whose extension differs in case is not offered at all (it is not the file a click opens).
TEST_F(SessionPanelTest, AnUnreadableFileLeavesNoOtherFilesCurvesAndForeignNamesAreNotListed) {
    Store("S1", "good", 6);
    const auto write = [this](const QString& name, const QByteArray& bytes) {
        QFile f(Sessions() + "/S1/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };
    write("bad.aeq", QByteArray(5000, 'x'));
    {
        QFile good(Sessions() + "/S1/good.aeq");
        ASSERT_TRUE(good.open(QIODevice::ReadOnly));
        write("Upper.AEQ", good.readAll());
    }
    w->SessionFolders.CurrentSessionName = "S1";
    w->SessionBox.ListSessionsMenu();
    ShowListenPage();
    EXPECT_EQ(RowOf("Upper"), -1);
    EXPECT_GE(RowOf("bad"), 0);

    ClickRow("good");
    ASSERT_TRUE(w->Listen.ListenLoaded);
    const QImage good = ListenPicture(1);
    ASSERT_GT(w->Listen.ListenResults.IrcMagn.size(), 1u);
    TestSupport::MessageBoxes().Clear();
    ClickRow("bad");
    EXPECT_EQ(Texts(), std::vector<QString>{
                           w->Context.Language.GetLangText(QStringLiteral("StrWrongFileFormat"))});
    EXPECT_FALSE(w->Listen.ListenLoaded);
    EXPECT_LE(w->Listen.ListenResults.IrcMagn.size(), 1u);  // the empty plots' one point
    EXPECT_NE(ListenPicture(1), good);
    EXPECT_EQ(w->ListenInfo->LabelInfos[0]->text(), "--");
    EXPECT_FALSE(w->Controls.BtnSession[kStore]->ClickEnabled());
}

// Names longer than their boxes: each row of the list shows its name shortened in the middle (its
// start and its end, so numbered takes stay apart), the whole name heads its tooltip, and a click
// loads that row's file; the session box ends a long session name in an ellipsis before its arrow.
TEST_F(SessionPanelTest, LongNamesAreShortenedToTheirBoxes) {
    const QString session = QStringLiteral("Main hall rehearsal, Tuesday afternoon");
    const QString early = QStringLiteral("Main hall left array, measured before the doors, take 1");
    const QString late = QStringLiteral("Main hall left array, measured before the doors, take 2");
    Store(session, early, 0);
    Store(session, late, 3);
    Store(session, "short", 0);
    w->SessionFolders.CurrentSessionName = session;
    w->SessionBox.ListSessionsMenu();
    ShowListenPage();
    EXPECT_TRUE(UserDriver::Sweep(w));
    for (const QString& name : {early, late}) {
        SCOPED_TRACE(name.toStdString());
        const QLabel* label = Grid().LabelFile(RowOf(name));
        EXPECT_NE(label->text(), name);
        EXPECT_TRUE(label->text().startsWith("Main hall"));
        EXPECT_TRUE(label->text().endsWith(name.right(6)));
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
        EXPECT_TRUE(label->toolTip().startsWith(name + "\n"));
    }
    EXPECT_NE(Grid().LabelFile(RowOf(early))->text(), Grid().LabelFile(RowOf(late))->text());
    EXPECT_EQ(Grid().LabelFile(RowOf("short"))->text(), "short");
    EXPECT_EQ(Grid().LabelFile(RowOf("short"))->toolTip(), "Double Click to Store AEQ");
    ClickRow(late);
    EXPECT_EQ(w->Listen.ListenFile, late);
    EXPECT_TRUE(w->Listen.ListenLoaded);

    const eqwizard::ChoiceBox* box = w->Controls.ComboSession;
    EXPECT_EQ(box->MyCaption, session);
    const QString shown = box->ShownCaption();
    EXPECT_TRUE(shown.startsWith("Main hall"));
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    const QRectF caption = box->CaptionRectTwips();
    EXPECT_LE(caption.left() + UiLayout::Twips(box->fontMetrics().horizontalAdvance(shown)),
              box->ArrowRectTwips().left());
}

}  // namespace
