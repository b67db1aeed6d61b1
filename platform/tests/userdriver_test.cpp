// The user-level driver refuses what a user could not reach (hidden, covered, outside its
// window or clipped, without a look, behind a modal dialog), delivers clicks and keys through
// the window, and its sweep lists unreachable connected controls and cut texts.
#include "platform/testsupport/userdriver.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace {

class UserDriverTest : public testing::Test {
protected:
    void SetUp() override {
        window.resize(300, 200);
        window.move(100, 100);
        button = new QPushButton(QStringLiteral("GO"), &window);
        button->setGeometry(10, 10, 80, 30);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        window.show();
        ASSERT_TRUE(UserDriver::WaitShown(&window));
    }
    QWidget window;
    QPushButton* button = nullptr;
    int clicks = 0;
};

TEST_F(UserDriverTest, ClickReachesAShownControl) {
    ASSERT_TRUE(UserDriver::Click(button));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UserDriverTest, RefusesWhatAUserCannotReach) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
        const char* why;
    };
    QWidget* cover = nullptr;
    const Case kCases[] = {
        {"hidden", [&] { button->hide(); }, "it is hidden"},
        {"covered",
         [&] {
             cover = new QLabel(QStringLiteral("over"), &window);
             cover->setGeometry(0, 0, 200, 100);
             cover->show();
         },
         "covered"},
        {"outside the window", [&] { button->move(280, 10); }, "outside its window"},
        {"clipped by its parent",
         [&] {
             auto* panel = new QWidget(&window);
             panel->setGeometry(0, 0, 50, 50);
             button->setParent(panel);
             panel->show();
             button->show();
         },
         "reaches outside QWidget"},
        {"no look",
         [&] {
             button->setText(QString());
             button->setFlat(true);
         },
         nullptr},
        {"empty", [&] { button->resize(0, 0); }, "empty"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        button->setParent(&window);
        button->setGeometry(10, 10, 80, 30);
        button->setText(QStringLiteral("GO"));
        button->show();
        delete cover;
        cover = nullptr;
        c.spoil();
        QCoreApplication::processEvents();
        const auto r = UserDriver::Click(button);
        if (c.why) {
            ASSERT_FALSE(r);
            EXPECT_NE(std::string(r.message()).find(c.why), std::string::npos) << r.message();
            EXPECT_NE(std::string(r.message()).find("QPushButton"), std::string::npos);
        }
        EXPECT_EQ(clicks, 0);
    }
}

TEST_F(UserDriverTest, AnEmptyLabelHasNoLookAndAColourSwatchHasOne) {
    auto* empty = new QLabel(&window);
    empty->setGeometry(120, 10, 40, 20);
    auto* swatch = new QLabel(&window);
    swatch->setGeometry(170, 10, 40, 20);
    swatch->setAutoFillBackground(true);
    QPalette p = swatch->palette();
    p.setColor(QPalette::Window, Qt::red);
    swatch->setPalette(p);
    empty->show();
    swatch->show();
    const auto r = UserDriver::Reachable(empty);
    ASSERT_FALSE(r);
    EXPECT_NE(std::string(r.message()).find("neither a text nor a picture"), std::string::npos);
    EXPECT_TRUE(UserDriver::Reachable(swatch));
}

TEST_F(UserDriverTest, TypeReplacesTheSelectionAsAUserDoes) {
    auto* field = new QLineEdit(QStringLiteral("-5"), &window);
    field->setGeometry(10, 60, 100, 24);
    field->show();
    QString entered;
    QObject::connect(field, &QLineEdit::returnPressed, [&] { entered = field->text(); });
    ASSERT_TRUE(UserDriver::Type(field, QStringLiteral("-150")));
    EXPECT_EQ(entered, QStringLiteral("-150"));
}

TEST_F(UserDriverTest, ModalDialogsAreAnsweredByTheirVisibleButtonsAndBlockOtherWindows) {
    QDialog dialog(&window);
    auto* ok = new QPushButton(QStringLiteral("&OK"), &dialog);
    ok->setGeometry(10, 10, 80, 30);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    bool blocked = false;
    UserDriver::WhenModal([&](QWidget* modal) {
        blocked = !UserDriver::Click(button);
        EXPECT_TRUE(UserDriver::AnswerDialog(modal, QStringLiteral("OK")));
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(blocked);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UserDriverTest, ClickIntoDialogActsInsideTheOpenedDialogAndFailsWhenNoneOpens) {
    QDialog dialog(&window);
    QObject::connect(button, &QPushButton::clicked, &dialog, [&] { dialog.exec(); });
    bool acted = false;
    EXPECT_TRUE(UserDriver::ClickIntoDialog(button, [&](QWidget* d) { acted = d == &dialog; }));
    EXPECT_TRUE(acted);
    EXPECT_FALSE(dialog.isVisible());  // closed after the act

    auto* plain = new QPushButton(QStringLiteral("NOTHING"), &window);
    plain->setGeometry(10, 60, 80, 30);
    plain->show();
    acted = false;
    const auto r = UserDriver::ClickIntoDialog(plain, [&](QWidget*) { acted = true; });
    ASSERT_FALSE(r);
    EXPECT_NE(std::string(r.message()).find("opened no dialog"), std::string::npos);
    EXPECT_FALSE(acted);
}

TEST_F(UserDriverTest, MenuItemsAreChosenByTheirText) {
    QMenu menu;
    int chosen = 0;
    menu.addAction(QStringLiteral("First"), [&] { chosen = 1; });
    menu.addAction(QStringLiteral("&Second"), [&] { chosen = 2; });
    UserDriver::WhenPopup([](QWidget*) { EXPECT_TRUE(UserDriver::ChooseMenuItem("Second")); });
    menu.exec(window.mapToGlobal(QPoint(20, 20)));
    EXPECT_EQ(chosen, 2);
}

TEST_F(UserDriverTest, SweepListsCoveredConnectedControlsAndCutTexts) {
    EXPECT_TRUE(UserDriver::Sweep(&window));
    auto* cut = new QLabel(QStringLiteral("+43 dB and more"), &window);
    cut->setGeometry(10, 120, 20, 16);
    auto* cover = new QLabel(QStringLiteral("x"), &window);
    cover->setGeometry(40, 15, 30, 20);
    cut->show();
    cover->show();
    const QStringList problems = UserDriver::SweepProblems(&window);
    ASSERT_EQ(problems.size(), 2) << problems.join('\n').toStdString();
    EXPECT_TRUE(problems.filter(QStringLiteral("+43 dB and more")).size() == 1);
    EXPECT_TRUE(problems.filter(QStringLiteral("covered")).size() == 1);
}

TEST_F(UserDriverTest, SweepReportsAWindowOffOrLargerThanTheScreen) {
    const QRect screen = window.screen()->availableGeometry();
    window.move(-50, 10);
    QCoreApplication::processEvents();
    EXPECT_TRUE(UserDriver::SweepProblems(&window).join(' ').contains("outside the screen"));
    window.move(0, 0);
    window.resize(screen.width(), screen.height() + 100);
    QCoreApplication::processEvents();
    EXPECT_TRUE(UserDriver::SweepProblems(&window).join(' ').contains("larger than the screen"));
}

TEST(UserDriverScreen, TheTestScreenIsAUsersScreen) {
    const QRect g = QGuiApplication::primaryScreen()->geometry();
    const QByteArray wanted = qgetenv("TEST_SCREEN");
    EXPECT_EQ(QStringLiteral("%1x%2").arg(g.width()).arg(g.height()).toLatin1(),
              wanted.isEmpty() ? QByteArray("1366x768") : wanted);
}

}  // namespace
