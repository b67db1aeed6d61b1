#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/qttexts.h"
#include "platform/testsupport/testdialogs.h"
#include "platform/testsupport/userdriver.h"

// The shared test main installs the recorders, so a form's box never blocks a test.
TEST(DialogServiceTest, MessageBoxesAreRecordedAndAnsweredFromTheQueue) {
    auto& boxes = TestSupport::MessageBoxes();
    EXPECT_EQ(
        Platform::MsgBox("Sure?", Platform::MsgButtons::YesNo, Platform::MsgIcon::Question, "Exit"),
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

// Qt's own buttons follow the program's language, and go back to English with it.
TEST(DialogServiceTest, RealBoxButtonsSpeakTheProgramsLanguage) {
    Platform::SetMessageBoxService(nullptr);
    auto buttonTexts = [] {
        QStringList texts;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            for (QAbstractButton* b : box->buttons()) texts << b->text();
            box->done(0);
        });
        Platform::MsgBox("?", Platform::MsgButtons::YesNo);
        texts.sort();
        return texts.join(QLatin1Char('|'));
    };
    Platform::UseQtDialogLanguage(true);
    const QString chinese = buttonTexts();
    Platform::UseQtDialogLanguage(false);
    const QString english = buttonTexts();
    Platform::SetMessageBoxService(&TestSupport::MessageBoxes());
    EXPECT_EQ(english, "&No|&Yes");
    EXPECT_TRUE(chinese.contains(QString::fromUtf8("是")) && chinese.contains(QString::fromUtf8("否")))
        << chinese.toStdString();
}

// The replace question is asked about the file the save really writes: a name typed without
// its extension asks about the file with it. No shows the dialog again; a name that exists
// nowhere is not asked about.
TEST(DialogServiceTest, ASaveOntoAnExistingFileAsksAboutTheFileItWrites) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile f(dir.filePath("x.Peq"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    struct Case {
        const char* typed;
        Platform::MsgResult answer;  // to the question, when one comes
        bool asked;
        const char* saved;  // in dir; "" when nothing is saved
        int dialogs;        // how often the file dialog showed
    };
    const Case kCases[] = {
        {"x", Platform::MsgResult::Yes, true, "x.Peq", 1},
        {"x.Peq", Platform::MsgResult::Yes, true, "x.Peq", 1},
        {"X.PEQ", Platform::MsgResult::Yes, false, "X.PEQ", 1},  // another file here
        {"x", Platform::MsgResult::No, true, "", 2},             // the dialog again, then cancelled
        {"y", Platform::MsgResult::No, false, "y.Peq", 1},
    };
    auto& dialogs = TestSupport::FileDialogs();
    auto& boxes = TestSupport::MessageBoxes();
    const QString filter = QStringLiteral("file Equalizer (*.Peq) (*.Peq)");
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.typed);
        dialogs.Clear();
        boxes.Clear();
        dialogs.QueueAnswer(dir.filePath(c.typed));
        boxes.QueueAnswer(c.answer);
        const QString saved = Platform::GetSaveFileName("Save", dir.path(), filter);
        EXPECT_EQ(saved, *c.saved ? dir.filePath(c.saved) : QString());
        ASSERT_EQ(boxes.Shown().size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_TRUE(boxes.Shown()[0].Text.startsWith("x.Peq"))
                << boxes.Shown()[0].Text.toStdString();
            EXPECT_EQ(boxes.Shown()[0].Buttons, Platform::MsgButtons::YesNo);
        }
        ASSERT_EQ(dialogs.Asked().size(), std::size_t(c.dialogs));
        if (c.dialogs == 2) {  // shown again on the name it asked about
            EXPECT_EQ(dialogs.Asked()[1].Path, dir.filePath("x.Peq"));
        }
    }
    dialogs.Clear();
    boxes.Clear();
}

// Qt's own file dialog and message box, driven as a user does: the name typed into the
// dialog's name box, its Save button, the question answered No, the dialog shown again on the
// full name, then Yes.
TEST(DialogServiceTest, TheRealSaveDialogAsksAgainOnNoAndSavesOnYes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile f(dir.filePath("x.Peq"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QWidget window;
    window.setGeometry(100, 100, 300, 200);
    auto* save = new QPushButton(QStringLiteral("SAVE"), &window);
    save->setGeometry(10, 10, 80, 30);
    QString saved = QStringLiteral("(not asked)");
    QObject::connect(save, &QPushButton::clicked, [&] {
        saved = Platform::GetSaveFileName(QString(), dir.path() + QLatin1Char('/'),
                                          QStringLiteral("file Equalizer (*.Peq) (*.Peq)"));
    });
    window.show();
    ASSERT_TRUE(UserDriver::WaitShown(&window));
    TestSupport::RealDialogs real;
    QStringList questions, namesShown;
    const auto typeAndSave = [&](QWidget* dialog, const QString& name) {
        auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(nameBox, nullptr);
        namesShown << nameBox->text();
        EXPECT_TRUE(UserDriver::ChooseFileName(dialog, name));
    };
    // Each wait is set while the dialog before it is open, so it acts on the next one only.
    const auto question = [&](QWidget* box, const QString& button) {
        auto* q = qobject_cast<QMessageBox*>(box);
        ASSERT_NE(q, nullptr);
        questions << q->text();
        EXPECT_TRUE(UserDriver::AnswerDialog(box, button));
    };
    UserDriver::WhenModal([&](QWidget* dialog) {
        UserDriver::WhenModal([&](QWidget* box) {
            UserDriver::WhenModal([&](QWidget* again) {
                UserDriver::WhenModal(
                    [&](QWidget* box2) { question(box2, QStringLiteral("Yes")); });
                typeAndSave(again, QStringLiteral("x.Peq"));
            });
            question(box, QStringLiteral("No"));
        });
        typeAndSave(dialog, QStringLiteral("x"));
    });
    ASSERT_TRUE(UserDriver::Click(save));
    EXPECT_EQ(saved, dir.filePath("x.Peq"));
    ASSERT_EQ(questions.size(), 2);
    EXPECT_TRUE(questions[0].startsWith("x.Peq")) << questions[0].toStdString();
    EXPECT_EQ(namesShown, QStringList({QString(), QStringLiteral("x.Peq")}));
}
