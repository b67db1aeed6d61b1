#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include "platform/testsupport/testdialogs.h"

// The shared test main installs the recorders, so a form's box never blocks a test.
TEST(DialogServiceTest, MessageBoxesAreRecordedAndAnsweredFromTheQueue) {
    auto& boxes = TestSupport::MessageBoxes();
    EXPECT_EQ(Platform::MsgBox("Sure?", Platform::MsgButtons::YesNo,
                               Platform::MsgIcon::Question, "Exit"),
              Platform::MsgResult::Yes);  // nothing queued: the first button
    boxes.QueueAnswer(Platform::MsgResult::No);
    EXPECT_EQ(Platform::MsgBox("Again?", Platform::MsgButtons::YesNo), Platform::MsgResult::No);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].Text, "Sure?");
    EXPECT_EQ(boxes.Shown()[0].Title, "Exit");
    EXPECT_EQ(boxes.Shown()[0].Icon, Platform::MsgIcon::Question);
}

TEST(DialogServiceTest, DefaultAnswerIsTheFirstButton) {
    using B = Platform::MsgButtons;
    using R = Platform::MsgResult;
    EXPECT_EQ(Platform::DefaultAnswer(B::Ok), R::Ok);
    EXPECT_EQ(Platform::DefaultAnswer(B::RetryCancel), R::Retry);
    EXPECT_EQ(Platform::DefaultAnswer(B::AbortRetryIgnore), R::Abort);
    EXPECT_EQ(Platform::DefaultAnswer(B::YesNoCancel), R::Yes);
}

TEST(DialogServiceTest, FileDialogsRecordTheRequestAndCancelByDefault) {
    auto& dialogs = TestSupport::FileDialogs();
    EXPECT_EQ(Platform::GetOpenFileName("Load", "/tmp", "Programs (*.mlc)"), QString());
    dialogs.QueueAnswer("/tmp/a.mlc");
    EXPECT_EQ(Platform::GetSaveFileName("Save", "/tmp/x.mlc", "Programs (*.mlc)"), "/tmp/a.mlc");
    ASSERT_EQ(dialogs.Asked().size(), 2u);
    EXPECT_EQ(dialogs.Asked()[0].Kind, Platform::FileDialogRequest::Mode::Open);
    EXPECT_EQ(dialogs.Asked()[1].Kind, Platform::FileDialogRequest::Mode::Save);
    EXPECT_EQ(dialogs.Asked()[1].Filter, "Programs (*.mlc)");
}

// A name typed without its extension gets the one of the kind being saved, for every save
// dialog of both programs; a name that already ends in it is kept.
TEST(DialogServiceTest, SaveDialogsAddTheKindsExtension) {
    struct Case {
        const char *filter, *typed, *saved;
    };
    const Case cases[] = {
        {"file program (*.Mlc) (*.mlc)", "/p/S", "/p/S.mlc"},
        {"file program (*.Mlc) (*.mlc)", "/p/S.mlc", "/p/S.mlc"},
        {"file program (*.Mlc) (*.mlc)", "/p/S.MLC", "/p/S.MLC"},
        {"file program (*.Mlc) (*.mlc)", "/p/S.v2", "/p/S.v2.mlc"},
        {"file Backup (*.bck *.Bck)", "/p/rack", "/p/rack.bck"},
        {"file project (*.prj)", "/p/hall", "/p/hall.prj"},
        {"FIR (*.saf)", "/p/f", "/p/f.saf"},
        {"file Equalizer (*.Peq) (*.Peq)", "/p/e", "/p/e.Peq"},
        {"file Equalizer (*.Trg) (*.trg)", "/p/t", "/p/t.trg"},
        {"Channel Preset (*.ich) (*.Ich)", "/p/in", "/p/in.Ich"},
        {"Channel Preset (*.och) (*.Och)", "/p/out", "/p/out.Och"},
        {"AEQ IR (*.Air) (*.air)", "/p/ir", "/p/ir.air"},
        {"All files (*)", "/p/any", "/p/any"},
    };
    auto& dialogs = TestSupport::FileDialogs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        dialogs.Clear();
        dialogs.QueueAnswer(c.typed);
        EXPECT_EQ(Platform::GetSaveFileName("Save", "/p", c.filter), c.saved);
    }
    dialogs.QueueAnswer("/p/S");  // an open dialog returns the name as chosen
    EXPECT_EQ(Platform::GetOpenFileName("Load", "/p", "file program (*.Mlc) (*.mlc)"), "/p/S");
    EXPECT_EQ(Platform::GetSaveFileName("Save", "/p", "FIR (*.saf)"), QString());  // cancel
    dialogs.Clear();
}

TEST(DialogServiceTest, RealBoxesShowMarkupLiterally) {
    Platform::SetMessageBoxService(nullptr);
    Qt::TextFormat format = Qt::RichText;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        format = box->textFormat();
        box->done(0);
    });
    Platform::MsgBox("Found <b>AMP</b>@10.0.0.1", Platform::MsgButtons::Ok);
    Platform::SetMessageBoxService(&TestSupport::MessageBoxes());
    EXPECT_EQ(format, Qt::PlainText);
}
