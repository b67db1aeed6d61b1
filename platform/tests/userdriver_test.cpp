// The user-level driver refuses what a user could not reach (hidden, covered, outside its
// window or clipped, without a look, behind a modal dialog), delivers clicks and keys through
// the window, and its sweep lists unreachable connected controls, cut texts, texts no font
// draws and enabled button-looking controls nothing acts on.
#include "platform/testsupport/userdriver.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "platform/scrolledview.h"

namespace {

// Gives the tests a shown window with one button that counts its clicks, so a test can tell
// whether input really arrived and not just what the driver reported. A fatal failure in SetUp
// keeps the test body from running, so the tests may rely on the window being up.
class UserDriverTest : public testing::Test {
protected:
    void SetUp() override {
        window.resize(300, 200);
        window.move(100, 100);
        // The window owns the button as its parent, which is why neither the fixture nor the tests
        // delete it.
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
        // Text expected in the refusal. With null here only the click count is checked, not the
        // driver's answer.
        const char* why;
    };
    QWidget* cover = nullptr;
    // The rows break one condition at a time. Moved to x = 280, for example, the 80 px wide button
    // ends at 360 in a window 300 px wide.
    const Case kCases[] = {
        {"hidden", [&] { button->hide(); }, "it is hidden"},
        {"covered",
         [&] {
             cover = new QLabel(QStringLiteral("over"), &window);
             // Spans 0 to 200 by 0 to 100, so the whole button, 10 to 90 by 10 to 40, lies under
             // it. Being created later puts it above the button.
             cover->setGeometry(0, 0, 200, 100);
             cover->show();
         },
         "covered"},
        {"outside the window", [&] { button->move(280, 10); }, "outside its window"},
        {"clipped by its parent",
         [&] {
             auto* panel = new QWidget(&window);
             panel->setGeometry(0, 0, 50, 50);
             // The button keeps its position of 10, 10 and its width of 80, so it ends at 90 in a
             // panel 50 px wide. Qt hides a widget that gets a new parent, hence the second show
             // below.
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
        // Undoes what the row before changed. Coming back from the panel, the button is stacked
        // above it, so the panel left in the window does not cover it.
        button->setParent(&window);
        button->setGeometry(10, 10, 80, 30);
        button->setText(QStringLiteral("GO"));
        button->show();
        // Null unless the row before made a cover, and deleting null does nothing. Resetting the
        // pointer keeps the next row from deleting the same label twice.
        delete cover;
        cover = nullptr;
        c.spoil();
        // Lets pending show, move and layout events take effect before the driver looks at the
        // button.
        QCoreApplication::processEvents();
        const auto r = UserDriver::Click(button);
        if (c.why) {
            ASSERT_FALSE(r);
            EXPECT_NE(std::string(r.message()).find(c.why), std::string::npos) << r.message();
            EXPECT_NE(std::string(r.message()).find("QPushButton"), std::string::npos);
        }
        // The counter is not reset between rows, so one stray click fails this row and those after
        // it.
        EXPECT_EQ(clicks, 0);
    }
}

TEST_F(UserDriverTest, AnEmptyLabelHasNoLookAndAColourSwatchHasOne) {
    auto* empty = new QLabel(&window);
    empty->setGeometry(120, 10, 40, 20);
    auto* swatch = new QLabel(&window);
    swatch->setGeometry(170, 10, 40, 20);
    // Without this Qt does not paint the label's own background, and the red set below would not
    // be drawn.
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
    // Filled only by returnPressed, so a match shows two things: the old text was replaced, not
    // extended to -5-150, and Type ended with the Enter key.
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
    // Has to be set up before exec(), which does not return until the dialog is closed; the act
    // runs while exec() is waiting. The click on the button behind the dialog comes first, while
    // the dialog still blocks it.
    UserDriver::WhenModal([&](QWidget* modal) {
        blocked = !UserDriver::Click(button);
        // The button's text is &OK: the ampersand marks its shortcut key and is not part of the
        // text a user sees.
        EXPECT_TRUE(UserDriver::AnswerDialog(modal, QStringLiteral("OK")));
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(blocked);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UserDriverTest, ClickIntoDialogActsInsideTheOpenedDialogAndFailsWhenNoneOpens) {
    QDialog dialog(&window);
    // exec() runs inside the click, so the click cannot return before the dialog is closed. That
    // is why the act is handed to ClickIntoDialog instead of following it.
    QObject::connect(button, &QPushButton::clicked, &dialog, [&] { dialog.exec(); });
    bool acted = false;
    // The act only compares pointers and closes nothing, so closing the dialog is left to the
    // driver.
    EXPECT_TRUE(UserDriver::ClickIntoDialog(button, [&](QWidget* d) { acted = d == &dialog; }));
    EXPECT_TRUE(acted);
    EXPECT_FALSE(dialog.isVisible());  // closed after the act

    auto* plain = new QPushButton(QStringLiteral("NOTHING"), &window);
    plain->setGeometry(10, 60, 80, 30);
    plain->show();
    // Still true from the first half; without the reset the last check could not tell whether the
    // second act ran.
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
    // Registered first because exec() blocks until the menu closes. The item is asked for without
    // its shortcut ampersand, and the value 2 shows that it was not simply the first one.
    UserDriver::WhenPopup([](QWidget*) { EXPECT_TRUE(UserDriver::ChooseMenuItem("Second")); });
    menu.exec(window.mapToGlobal(QPoint(20, 20)));
    EXPECT_EQ(chosen, 2);
}

// A menu opened with popup() returns from the click at once; the awaiting act still runs before
// the click returns, as it does for a menu opened with exec().
TEST_F(UserDriverTest, APopupWaitActsOnAMenuTheClickLeavesOpen) {
    QMenu menu;
    int chosen = 0;
    menu.addAction(QStringLiteral("First"), [&] { chosen = 1; });
    menu.addAction(QStringLiteral("Second"), [&] { chosen = 2; });
    QObject::connect(button, &QPushButton::clicked,
                     [&] { menu.popup(button->mapToGlobal(QPoint(0, button->height()))); });
    UserDriver::WhenPopup([](QWidget*) { EXPECT_TRUE(UserDriver::ChooseMenuItem("Second")); });
    ASSERT_TRUE(UserDriver::Click(button));
    EXPECT_EQ(chosen, 2);
    // Choosing an item must also close the menu: an open popup would go on taking the mouse input
    // meant for the window.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// A control that follows the held pointer on a short timer, as the plots' drag handles do: each
// move re-arms the timer, whose tick takes the newest position.
class TimedFollower : public QWidget {
public:
    explicit TimedFollower(QWidget* parent) : QWidget(parent) {
        m_timer.setSingleShot(true);
        // Only a tick adds a step, so the list shows where the pointer rested, not how many move
        // events came.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { steps << m_last; });
    }
    QList<QPoint> steps;  // positions taken while the button was held
    bool released = false;

protected:
    void mouseMoveEvent(QMouseEvent* e) override {
        // Leaves out plain hovering, and moves that come in after the release.
        if (!(e->buttons() & Qt::LeftButton) || released) return;
        m_last = e->position().toPoint();
        // Starting a running timer begins its 10 ms anew. Moves that follow each other faster than
        // that therefore merge into one step at the newest position.
        m_timer.start(10);
    }
    void mouseReleaseEvent(QMouseEvent*) override {
        released = true;
        // Drops a tick still pending, so the end position is recorded only if the pointer rested
        // there before the button was let go.
        m_timer.stop();
    }

private:
    QTimer m_timer;
    QPoint m_last;
};

TEST_F(UserDriverTest, ADragMovesThePointerInStepsATimedControlFollows) {
    auto* follower = new TimedFollower(&window);
    follower->setGeometry(10, 60, 200, 40);
    follower->setAutoFillBackground(true);  // a look of its own
    QPalette look = follower->palette();
    look.setColor(QPalette::Window, Qt::darkGray);
    follower->setPalette(look);
    follower->show();
    ASSERT_TRUE(UserDriver::Drag(follower, QPoint(10, 20), QPoint(170, 20)));
    EXPECT_TRUE(follower->released);
    // Fatal, because the loop and back() below need entries. A pointer that went straight to the
    // end would leave too few steps.
    ASSERT_GE(follower->steps.size(), 4) << "the pointer jumped to the end";
    for (qsizetype i = 1; i < follower->steps.size(); ++i)
        EXPECT_GT(follower->steps[i].x(), follower->steps[i - 1].x());
    // The last point is there only if the driver waited at the end of the drag for the 10 ms timer
    // to fire before it released the button.
    EXPECT_EQ(follower->steps.back(), QPoint(170, 20));
}

TEST_F(UserDriverTest, SweepListsCoveredConnectedControlsAndCutTexts) {
    // The untouched window must pass first, so that the two problems counted below come from the
    // two labels added here.
    EXPECT_TRUE(UserDriver::Sweep(&window));
    auto* cut = new QLabel(QStringLiteral("+43 dB and more"), &window);
    cut->setGeometry(10, 120, 20, 16);
    auto* cover = new QLabel(QStringLiteral("x"), &window);
    // Covers 40 to 70 by 15 to 35, and so the button's middle at 50, 25, while the button's edges
    // stay visible.
    cover->setGeometry(40, 15, 30, 20);
    cut->show();
    cover->show();
    const QStringList problems = UserDriver::SweepProblems(&window);
    // The count is exact: the short text "x" fits its label, so the cover must not be listed as a
    // problem of its own.
    ASSERT_EQ(problems.size(), 2) << problems.join('\n').toStdString();
    EXPECT_TRUE(problems.filter(QStringLiteral("+43 dB and more")).size() == 1);
    EXPECT_TRUE(problems.filter(QStringLiteral("covered")).size() == 1);
}

TEST_F(UserDriverTest, SweepReportsAWindowOffOrLargerThanTheScreen) {
    const QRect screen = window.screen()->availableGeometry();
    window.move(-50, 10);
    QCoreApplication::processEvents();
    EXPECT_TRUE(UserDriver::SweepProblems(&window).join(' ').contains("outside the screen"));
    // Back at the corner, so that the next report is about the size and not about the old
    // position.
    window.move(0, 0);
    window.resize(screen.width(), screen.height() + 100);
    QCoreApplication::processEvents();
    EXPECT_TRUE(UserDriver::SweepProblems(&window).join(' ').contains("larger than the screen"));
}

// A control that looks like a button (Qt's push button, the pointing hand, a hover look) but
// that nothing acts on is reported; one something acts on, a disabled one and a caption are not.
TEST(UserDriverSweep, ReportsEnabledButtonsThatNothingActsOn) {
    struct Case {
        const char* name;
        std::function<void(QLabel*)> make;
        bool dead;
    };
    // Declared outside the loop so that it outlives the windows whose labels it watches. It does
    // nothing with the events: being installed is what counts as acting on the label.
    QObject filter;
    const auto hand = [](QLabel* l) { l->setCursor(Qt::PointingHandCursor); };
    const Case kCases[] = {
        {"caption", [](QLabel*) {}, false},
        {"pointing hand, nothing wired", hand, true},
        {"hover look, nothing wired",
         [](QLabel* l) { l->setStyleSheet("QLabel:hover { color: red; }"); }, true},
        {"pointing hand, a filter watches it",
         [&](QLabel* l) {
             hand(l);
             l->installEventFilter(&filter);
         },
         false},
        {"pointing hand, the filter removed",
         [&](QLabel* l) {
             hand(l);
             l->installEventFilter(&filter);
             l->removeEventFilter(&filter);
         },
         true},
        {"pointing hand, disabled",
         [&](QLabel* l) {
             hand(l);
             l->setEnabled(false);
         },
         false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new window for each row, so no cursor, style or filter carries over from the one
        // before.
        QWidget window;
        window.setGeometry(100, 100, 200, 100);
        auto* label = new QLabel(QStringLiteral("STORE"), &window);
        label->setGeometry(10, 10, 80, 20);
        c.make(label);
        window.show();
        ASSERT_TRUE(UserDriver::WaitShown(&window));
        // Keeps only the reports about controls nothing acts on, so another kind of problem cannot
        // change the count.
        const QStringList dead = UserDriver::SweepProblems(&window).filter("nothing acts");
        EXPECT_EQ(dead.size(), c.dead ? 1 : 0) << dead.join('\n').toStdString();
        // The count check above does not stop the test, so the list may be empty here even when a
        // report was expected.
        if (c.dead && !dead.isEmpty()) {
            EXPECT_TRUE(dead[0].contains("\"STORE\""));
        }
    }
}

TEST_F(UserDriverTest, SweepReportsAPushButtonNothingIsConnectedTo) {
    auto* idle = new QPushButton(QStringLiteral("IDLE"), &window);
    idle->setGeometry(10, 60, 80, 30);
    idle->show();
    const QStringList problems = UserDriver::SweepProblems(&window);
    // Exactly one: the fixture's own button is connected to the click counter and must not be
    // listed.
    ASSERT_EQ(problems.size(), 1) << problems.join('\n').toStdString();
    EXPECT_TRUE(problems[0].contains("IDLE") && problems[0].contains("a push button"));
}

// A character no installed font has draws as an empty box: the control has no look there.
TEST_F(UserDriverTest, ATextWithACharacterNoFontDrawsHasNoLook) {
    struct Case {
        QString text;
        bool drawn;
    };
    // The first row needs fonts with an arrow and Chinese characters on the test machine. The
    // other two use private-use characters, which ordinary fonts leave undefined. U+F0000 takes
    // two UTF-16 units in a QString, so the check has to work on whole code points.
    const Case kCases[] = {{QStringLiteral("GO \u2192 \u4E2D\u6587"), true},
                           {QStringLiteral("GO \uE000"), false},
                           {QStringLiteral("\U000F0000"), false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text.toStdString());
        button->setText(c.text);
        const auto r = UserDriver::Reachable(button);
        EXPECT_EQ(bool(r), c.drawn) << r.message();
        if (!c.drawn) {
            EXPECT_NE(std::string(r.message()).find("no font draws"), std::string::npos);
        }
    }
    auto* caption = new QLabel(QStringLiteral("\uE000"), &window);
    caption->setGeometry(10, 120, 40, 20);
    caption->show();
    // The last row left an undrawable text on the button. With that replaced, U+E000 in the report
    // can only come from the caption.
    button->setText(QStringLiteral("GO"));
    EXPECT_TRUE(UserDriver::SweepProblems(&window).join(' ').contains("U+E000"));
}

// A program's own scroll bar: a click in the box at its top end steps up, at its bottom end
// down; the host moves the content by kStep px a step.
class StepBar : public QWidget {
public:
    static constexpr int kStep = 9;
    StepBar(QWidget* parent, QWidget* content) : QWidget(parent), m_content(content) {}
    // Counted in steps, not pixels, and kept between 0 and Max by the press handler. The tests
    // read it to see whether the bar was used.
    int Value = 0;
    int Max = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::darkGray);
        // The two light squares, as high as the bar is wide, mark the same areas that
        // mousePressEvent tests.
        p.fillRect(0, 0, width(), width(), Qt::lightGray);
        p.fillRect(0, height() - width(), width(), width(), Qt::lightGray);
    }
    void mousePressEvent(QMouseEvent* e) override {
        // On a bar 16 px wide and 200 px high, y from 0 to 15 steps up and y from 184 steps down.
        // A press between the boxes, or at the end of the range, leaves Value as it is.
        const int y = int(e->position().y());
        if (y < width() && Value > 0)
            --Value;
        else if (y >= height() - width() && Value < Max)
            ++Value;
        m_content->move(0, -kStep * Value);
    }

private:
    QWidget* m_content;
};

// A window with two scrolled views, each 200 px high over 800 px of content with a button near
// the bottom of it: a scroll area, and a program's own view marked with its bar.
struct ScrolledWindow {
    ScrolledWindow() {
        window.setGeometry(100, 100, 300, 220);
        area = new QScrollArea(&window);
        area->setGeometry(10, 0, 130, 200);
        // Made without a parent because setWidget hands it over to the scroll area, which then
        // owns it.
        auto* body = new QWidget;
        body->resize(100, 800);
        areaButton = new QPushButton(QStringLiteral("LOW"), body);
        areaButton->setGeometry(10, 700, 80, 30);
        area->setWidget(body);

        view = new QWidget(&window);
        view->setGeometry(150, 0, 100, 200);
        content = new QWidget(view);
        content->setGeometry(0, 0, 100, 800);
        viewButton = new QPushButton(QStringLiteral("DEEP"), content);
        viewButton->setGeometry(10, 700, 80, 30);
        bar = new StepBar(&window, content);
        bar->setGeometry(260, 0, 16, 200);
        // 600 / 9 gives 66 whole steps, or 594 px, which is 6 px short of the end. The extra step
        // makes 67, or 603 px, so the bottom of the content can be reached.
        bar->Max = (800 - 200) / StepBar::kStep + 1;
        // The bar is a sibling of the view, not its child; this mark is what ties the two together
        // for the driver.
        Platform::MarkScrolledView(view, bar);
        for (QPushButton* b : {areaButton, viewButton})
            QObject::connect(b, &QPushButton::clicked, [this] { ++clicks; });
        // Only asks for the window. The tests call WaitShown themselves before they act on it or
        // change it.
        window.show();
    }
    // A label over the button's lower part, in the button's own content.
    void Cover(QPushButton* b) {
        // As a child of the content the label scrolls along with the button. For a button at 700
        // it spans 710 to 760 and hides the middle at 715, so scrolling brings both into view and
        // the button stays covered.
        auto* cover = new QLabel(QStringLiteral("over"), b->parentWidget());
        cover->setGeometry(0, b->y() + 10, 100, 50);
        cover->show();
    }
    QWidget window;
    QScrollArea* area = nullptr;
    QPushButton* areaButton = nullptr;
    QWidget* view = nullptr;
    QWidget* content = nullptr;
    QPushButton* viewButton = nullptr;
    StepBar* bar = nullptr;
    int clicks = 0;
};

TEST(UserDriverScrolling, AControlBelowTheFoldIsScrolledIntoViewByItsBarAndClicked) {
    struct Case {
        const char* name;
        // A pointer to member, since the window it applies to is made anew for each row.
        QPushButton* ScrolledWindow::*control;
        std::function<int(const ScrolledWindow&)> position;  // of the scroll bar
    };
    const Case kCases[] = {
        {"scroll area", &ScrolledWindow::areaButton,
         [](const ScrolledWindow& s) { return s.area->verticalScrollBar()->value(); }},
        {"own view and bar", &ScrolledWindow::viewButton,
         [](const ScrolledWindow& s) { return s.bar->Value; }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ScrolledWindow s;
        ASSERT_TRUE(UserDriver::WaitShown(&s.window));
        QPushButton* control = s.*c.control;
        ASSERT_EQ(c.position(s), 0);
        ASSERT_TRUE(UserDriver::Click(control));
        // The presses on the bar are not counted here, so 1 means that the button was clicked
        // once, after the scrolling.
        EXPECT_EQ(s.clicks, 1);
        EXPECT_GT(c.position(s), 0);  // moved by clicks on the bar
        // Two levels up from the button: the scroll area's viewport in one case, the view in the
        // other. The button must lie wholly inside it. In the own view that takes at least 59
        // steps: 700 - 531 = 169, and 169 + 30 fits into 200.
        QWidget* visible = control->parentWidget()->parentWidget();
        EXPECT_TRUE(visible->rect().contains(
            QRect(control->mapTo(visible, QPoint(0, 0)), control->size())));
    }
}

TEST(UserDriverScrolling, WhatScrollingCannotMendIsStillReported) {
    const QPoint kBare(295, 215);  // in the window, on none of its controls
    struct Case {
        const char* name;
        std::function<void(ScrolledWindow&)> spoil;
        QPushButton* ScrolledWindow::*control;
        const char* why;
    };
    // The numbers make scrolling useless in its own way per row: a Max of 3 moves the content 27
    // px, which leaves the button at 673 in a view 200 px high, and a button 300 px high cannot
    // fit into that view at all.
    const Case kCases[] = {
        {"covered in a scroll area", [](ScrolledWindow& s) { s.Cover(s.areaButton); },
         &ScrolledWindow::areaButton, "covered"},
        {"covered in an own view", [](ScrolledWindow& s) { s.Cover(s.viewButton); },
         &ScrolledWindow::viewButton, "covered"},
        {"own bar hidden", [](ScrolledWindow& s) { s.bar->hide(); }, &ScrolledWindow::viewButton,
         "no vertical scroll bar is shown"},
        {"own bar stops short", [](ScrolledWindow& s) { s.bar->Max = 3; },
         &ScrolledWindow::viewButton, "moves it no further"},
        {"higher than the view", [](ScrolledWindow& s) { s.viewButton->resize(80, 300); },
         &ScrolledWindow::viewButton, "it is higher"},
        {"a button held elsewhere",
         [kBare](ScrolledWindow& s) {
             // Presses without releasing, so the application still has the left button down when
             // the driver is asked to click.
             QTest::mousePress(s.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, kBare);
         },
         &ScrolledWindow::areaButton, "a mouse button is held"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ScrolledWindow s;
        ASSERT_TRUE(UserDriver::WaitShown(&s.window));
        c.spoil(s);
        QCoreApplication::processEvents();
        const auto r = UserDriver::Click(s.*c.control);
        ASSERT_FALSE(r);
        EXPECT_NE(std::string(r.message()).find(c.why), std::string::npos) << r.message();
        EXPECT_NE(std::string(r.message()).find("QPushButton"), std::string::npos);
        EXPECT_EQ(s.clicks, 0);
        // The pressed state belongs to the application, not to this window, and would carry over
        // into later tests. The release is sent while the window still exists.
        if (QGuiApplication::mouseButtons() != Qt::NoButton)
            QTest::mouseRelease(s.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, kBare);
    }
}

TEST(UserDriverScrolling, SweepChecksTheControlsOfAScrollArea) {
    ScrolledWindow s;
    ASSERT_TRUE(UserDriver::WaitShown(&s.window));
    // Passes although both buttons start far below the visible part: a control that scrolling can
    // reach is no problem.
    EXPECT_TRUE(UserDriver::Sweep(&s.window));
    s.Cover(s.areaButton);
    const QStringList problems = UserDriver::SweepProblems(&s.window);
    // One entry, for the covered button. Neither the covering label nor the button in the other
    // view may add to it.
    ASSERT_EQ(problems.size(), 1) << problems.join('\n').toStdString();
    EXPECT_TRUE(problems[0].contains(QStringLiteral("LOW"))) << problems[0].toStdString();
    EXPECT_TRUE(problems[0].contains(QStringLiteral("covered"))) << problems[0].toStdString();
}

TEST(UserDriverScreen, TheTestScreenIsAUsersScreen) {
    const QRect g = QGuiApplication::primaryScreen()->geometry();
    // Holds the size as width x height. Unset or empty, it stands for 1366x768, so the tests have
    // to run on a display of that size or name their own.
    const QByteArray wanted = qgetenv("TEST_SCREEN");
    EXPECT_EQ(QStringLiteral("%1x%2").arg(g.width()).arg(g.height()).toLatin1(),
              wanted.isEmpty() ? QByteArray("1366x768") : wanted);
}

}  // namespace
