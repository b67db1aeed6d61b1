// The sweep's checks, each shown on a small window with the fault and without it: captions cut
// in their own space (Qt's buttons and self-painted ones, English and Chinese), controls wired
// only through an event filter, empty pictures, covers over part of a control, and a window
// placed over its owner's content, text that does not stand out from its background, labels run
// under a button; and clicks that change nothing a user could notice.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <functional>

#include "platform/msgbox.h"
#include "platform/paintedtext.h"
#include "platform/testsupport/userdriver.h"

namespace {

// A button that paints its caption centred in its face, less a 3 px border.
class PaintedButton : public QWidget, public Platform::PaintedTexts {
public:
    PaintedButton(const QString& caption, QWidget* parent) : QWidget(parent), m_caption(caption) {
        setCursor(Qt::PointingHandCursor);
    }
    std::vector<Platform::PaintedText> Texts() const override {
        const QRect face = rect().adjusted(3, 3, -3, -3);
        return {{m_caption, font(), face, Qt::AlignCenter, face}};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::darkGray);
        for (const Platform::PaintedText& t : Texts()) p.drawText(t.Drawn, t.Flags, t.Text);
    }

private:
    QString m_caption;
};

// The window's problems that mention what.
QStringList ProblemsWith(QWidget& window, const char* what) {
    return UserDriver::SweepProblems(&window).filter(QString::fromUtf8(what));
}

struct Swept {
    Swept() {
        window.setGeometry(100, 100, 400, 200);
        window.setAutoFillBackground(true);
        QPalette dark = window.palette();
        dark.setColor(QPalette::Window, QColor(20, 20, 20));
        window.setPalette(dark);
    }
    void Show() {
        window.show();
        ASSERT_TRUE(UserDriver::WaitShown(&window));
    }
    QWidget window;
    QObject filter;  // stands for a window's handler of its controls' mouse and key events
};

TEST(SweepChecks, CaptionsAreMeasuredInTheirOwnSpace) {
    struct Case {
        const char* name;
        QString caption;
        bool painted;  // else Qt's push button
        int width;     // 0: as wide as the caption
        bool cut;
    };
    const Case kCases[] = {
        {"painted, fits", QStringLiteral("EQ"), true, 60, false},
        {"painted, English cut", QStringLiteral("RECALL FACTORY"), true, 60, true},
        {"painted, Chinese cut", QStringLiteral("恢复出厂设置程序"), true, 60, true},
        {"painted, Chinese fits", QStringLiteral("恢复"), true, 60, false},
        // As wide as its caption, yet the style's frame leaves it less than that.
        {"Qt button, as wide as its caption", QStringLiteral("RECALL FACTORY"), false, 0, true},
        {"Qt button, roomy", QStringLiteral("OK"), false, 60, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Swept s;
        QWidget* button = nullptr;
        if (c.painted) {
            button = new PaintedButton(c.caption, &s.window);
            button->installEventFilter(&s.filter);
        } else {
            auto* b = new QPushButton(c.caption, &s.window);
            QObject::connect(b, &QPushButton::clicked, [] {});
            button = b;
        }
        const int width =
            c.width ? c.width : QFontMetrics(button->font()).horizontalAdvance(c.caption);
        button->setGeometry(10, 10, width, 26);
        ASSERT_NO_FATAL_FAILURE(s.Show());
        const QStringList problems = ProblemsWith(s.window, "text");
        EXPECT_EQ(problems.size(), c.cut ? 1 : 0) << problems.join('\n').toStdString();
    }
}

// Number boxes and pictures whose clicks and keys a window's event filter handles are checked
// like any wired control: one moved out of its panel is reported.
TEST(SweepChecks, ControlsWiredOnlyThroughAnEventFilterAreChecked) {
    for (const bool outside : {false, true}) {
        SCOPED_TRACE(outside ? "moved out of its panel" : "in its panel");
        Swept s;
        auto* panel = new QWidget(&s.window);
        panel->setGeometry(10, 10, 200, 100);
        auto* value = new QLabel(QStringLiteral("-12.5"), panel);
        value->setGeometry(outside ? 180 : 10, 10, 60, 20);
        value->installEventFilter(&s.filter);
        ASSERT_NO_FATAL_FAILURE(s.Show());
        const QStringList problems = ProblemsWith(s.window, "-12.5");
        EXPECT_EQ(problems.size(), outside ? 1 : 0) << problems.join('\n').toStdString();
        if (outside && !problems.isEmpty()) {
            EXPECT_TRUE(problems[0].contains("reaches outside")) << problems[0].toStdString();
        }
    }
}

// A toolbar picture that shows nothing: a fully transparent pixmap, or a see-through label
// with nothing drawn on a dark toolbar. A picture with a shape in it has a look.
TEST(SweepChecks, EmptyPicturesAreReported) {
    QPixmap clear(24, 24);
    clear.fill(Qt::transparent);
    QPixmap shape = clear;
    {
        QPainter p(&shape);
        p.fillRect(4, 4, 16, 16, Qt::white);
    }
    struct Case {
        const char* name;
        std::function<void(QLabel*, QObject*)> make;
        bool empty;
    };
    const Case kCases[] = {
        {"a shape", [&](QLabel* l, QObject*) { l->setPixmap(shape); }, false},
        {"a transparent pixmap", [&](QLabel* l, QObject*) { l->setPixmap(clear); }, true},
        {"nothing drawn", [](QLabel*, QObject*) {}, true},
        // An empty check cell of a row whose name shows, one handler watching both.
        {"part of a shown row",
         [](QLabel* l, QObject* handler) {
             auto* name = new QLabel(QStringLiteral("take 1"), l->parentWidget());
             name->setGeometry(l->x() + l->width() + 2, l->y(), 80, l->height());
             name->installEventFilter(handler);
         },
         false},
        // An empty one in a toolbar of shown ones, one handler watching them all.
        {"empty in a toolbar",
         [](QLabel* l, QObject* handler) {
             for (int k = 1; k <= 5; ++k) {
                 auto* tool = new QLabel(QStringLiteral("T%1").arg(k), l->parentWidget());
                 tool->setGeometry(l->x() + 30 * k, l->y(), 24, l->height());
                 tool->installEventFilter(handler);
             }
         },
         true},
        // A click area over a face drawn beneath it shows that face.
        {"over a drawn face",
         [](QLabel* l, QObject*) {
             auto* face = new QLabel(l->parentWidget());
             face->setGeometry(l->geometry());
             QPixmap grey(l->size());
             grey.fill(Qt::gray);
             face->setPixmap(grey);
             face->stackUnder(l);
         },
         false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Swept s;
        auto* picture = new QLabel(&s.window);
        picture->setGeometry(10, 10, 24, 24);
        picture->setCursor(Qt::PointingHandCursor);
        c.make(picture, &s.filter);
        picture->installEventFilter(&s.filter);
        ASSERT_NO_FATAL_FAILURE(s.Show());
        const QStringList problems = UserDriver::SweepProblems(&s.window);
        EXPECT_EQ(!problems.filter("neither a text nor a picture").isEmpty(), c.empty)
            << problems.join('\n').toStdString();
    }
}

// Text that does not stand out from what shows behind it is reported (light grey in a disabled
// white box, dark blue on the dark window); readable pairs are not.
TEST(SweepChecks, TextThatDoesNotStandOutIsReported) {
    struct Case {
        const char* name;
        bool box;
        QColor ink, back;
        bool reported;
    };
    const Case kCases[] = {
        {"light grey in a white box", true, QColor(190, 190, 190), Qt::white, true},
        {"dark grey in a grey box", true, QColor(48, 48, 48), QColor(200, 200, 200), false},
        {"dark blue on the dark window", false, QColor(0, 0, 192), QColor(20, 20, 20), true},
        {"silver on the dark window", false, QColor(192, 192, 192), QColor(20, 20, 20), false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Swept s;
        if (c.box) {
            auto* box = new QLineEdit(QStringLiteral("192"), &s.window);
            box->setGeometry(10, 10, 60, 24);
            QPalette p = box->palette();
            p.setColor(QPalette::Disabled, QPalette::Text, c.ink);
            p.setColor(QPalette::Disabled, QPalette::Base, c.back);
            box->setPalette(p);
            box->setEnabled(false);
        } else {
            auto* label = new QLabel(QStringLiteral("CH-3"), &s.window);
            label->setGeometry(10, 10, 60, 20);
            QPalette p = label->palette();
            p.setColor(QPalette::WindowText, c.ink);
            label->setPalette(p);
        }
        ASSERT_NO_FATAL_FAILURE(s.Show());
        const QStringList problems = UserDriver::ContrastProblems(&s.window);
        EXPECT_EQ(!problems.isEmpty(), c.reported) << problems.join('\n').toStdString();
    }
}

// Another control over any part of a wired control is reported, not only one over its centre;
// one beside it or under it is not.
TEST(SweepChecks, ACoverOverAnyPartOfAControlIsReported) {
    struct Case {
        const char* name;
        QRect cover;
        bool below;  // stacked under the button
        bool reported;
    };
    const Case kCases[] = {
        {"over its right end", QRect(80, 10, 40, 30), false, true},
        {"over one corner", QRect(5, 5, 8, 8), false, true},
        {"beside it", QRect(111, 10, 40, 30), false, false},
        {"under it", QRect(80, 10, 40, 30), true, false},
    };
    // Neighbours whose flat backgrounds overlap by a pixel or two hide nothing of each other.
    {
        Swept s;
        QObject other;
        for (const int left : {10, 88}) {
            auto* column = new QLabel(QStringLiteral("0 dB"), &s.window);
            column->setGeometry(left, 10, 80, 60);
            column->setAlignment(Qt::AlignCenter);
            column->setAutoFillBackground(true);
            column->installEventFilter(left == 10 ? &s.filter : &other);
        }
        ASSERT_NO_FATAL_FAILURE(s.Show());
        EXPECT_TRUE(ProblemsWith(s.window, "lies over it").isEmpty());
    }
    // A drawn thumb on its track: one handler watches both, they lie over each other on purpose.
    {
        Swept s;
        auto* track = new QPushButton(QStringLiteral("TRACK"), &s.window);
        track->setGeometry(10, 10, 100, 30);
        auto* thumb = new QLabel(QStringLiteral("|"), &s.window);
        thumb->setGeometry(80, 10, 20, 30);
        track->installEventFilter(&s.filter);
        thumb->installEventFilter(&s.filter);
        ASSERT_NO_FATAL_FAILURE(s.Show());
        EXPECT_TRUE(ProblemsWith(s.window, "lies over it").isEmpty());
    }
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Swept s;
        auto* button = new QPushButton(QStringLiteral("GO"), &s.window);
        button->setGeometry(10, 10, 100, 30);
        QObject::connect(button, &QPushButton::clicked, [] {});
        auto* cover = new QLabel(QStringLiteral("note"), &s.window);
        cover->setGeometry(c.cover);
        if (c.below) cover->lower();
        ASSERT_NO_FATAL_FAILURE(s.Show());
        ASSERT_TRUE(UserDriver::Reachable(button));  // its centre is free in every case
        const QStringList problems = ProblemsWith(s.window, "lies over it");
        EXPECT_EQ(problems.size(), c.reported ? 1 : 0) << problems.join('\n').toStdString();
    }
}

// A label whose text a button painted over it hides in part is reported, in a window or on a
// scrolled page; one painted over the button, beside it, or scrolled out of sight under a fixed
// strip's button (partly or wholly clipped by the view) is not.
TEST(SweepChecks, ALabelRunningUnderAButtonIsReported) {
    struct Case {
        const char* name;
        QRect button;
        bool labelAbove;  // the label stacked over the button
        bool scrolled;    // both on a scrolled page
        bool reported;
    };
    const Case kCases[] = {
        {"over its end", QRect(60, 10, 60, 30), false, false, true},
        {"under its end", QRect(60, 10, 60, 30), true, false, false},
        {"beside it", QRect(130, 10, 60, 30), false, false, false},
        {"over its end on a scrolled page", QRect(60, 110, 60, 30), false, true, true},
    };
    const auto wiredButton = [](QWidget* parent, const QRect& place) {
        auto* b = new QPushButton(QStringLiteral("GO"), parent);
        b->setGeometry(place);
        QObject::connect(b, &QPushButton::clicked, [] {});
        return b;
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Swept s;
        QWidget* holder = &s.window;
        QScrollArea* area = nullptr;
        if (c.scrolled) {
            area = new QScrollArea(&s.window);
            area->setGeometry(0, 0, 400, 200);
            holder = new QWidget;
            holder->resize(360, 600);
            area->setWidget(holder);
        }
        const int top = c.scrolled ? 110 : 10;
        auto* label = new QLabel(QStringLiteral("OUTPUT DELAY"), holder);
        label->setGeometry(10, top, 120, 30);
        QPushButton* button = wiredButton(holder, c.button);
        if (c.labelAbove) {  // a caption drawn on the button, letting its clicks through
            label->raise();
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        ASSERT_NO_FATAL_FAILURE(s.Show());
        if (area) area->verticalScrollBar()->setValue(100);
        ASSERT_TRUE(UserDriver::Reachable(button));
        const QStringList problems = ProblemsWith(s.window, "runs under");
        EXPECT_EQ(problems.size(), c.reported ? 1 : 0) << problems.join('\n').toStdString();
    }
    // A page scrolled under a fixed strip whose button overlaps the view's top: captions partly
    // or wholly out of sight there are hidden by design, not run under the button.
    Swept s;
    auto* area = new QScrollArea(&s.window);
    area->setGeometry(10, 40, 300, 140);
    auto* page = new QWidget;
    page->resize(280, 600);
    area->setWidget(page);
    for (const int y : {60, 90, 105}) {  // wholly clipped, cut by the view's edge, under the strip
        auto* caption = new QLabel(QStringLiteral("OUTPUT DELAY"), page);
        caption->setGeometry(20, y, 120, 24);
    }
    auto* strip = new QWidget(&s.window);
    strip->setGeometry(10, 10, 300, 60);
    strip->setAutoFillBackground(true);
    wiredButton(strip, QRect(10, 5, 80, 50));
    ASSERT_NO_FATAL_FAILURE(s.Show());
    area->verticalScrollBar()->setValue(100);
    EXPECT_TRUE(ProblemsWith(s.window, "runs under").isEmpty())
        << ProblemsWith(s.window, "runs under").join('\n').toStdString();
}

// A modal dialog sits centred on its owner or beside it; one left at the screen's corner over
// its owner's content is reported.
TEST(SweepChecks, ADialogOverItsOwnersContentIsReported) {
    QWidget owner;
    owner.setGeometry(300, 200, 600, 400);
    owner.show();
    ASSERT_TRUE(UserDriver::WaitShown(&owner));
    const QRect of = owner.frameGeometry();
    struct Case {
        const char* name;
        std::function<QPoint(const QSize&)> at;  // frame top-left for the dialog's frame size
        bool reported;
    };
    const Case kCases[] = {
        {"at the screen's corner", [](const QSize&) { return QPoint(0, 0); }, true},
        {"over its owner's middle", [&](const QSize&) { return of.topLeft() + QPoint(20, 40); },
         true},
        {"centred", [&](const QSize& f) { return of.center() - QPoint(f.width(), f.height()) / 2; },
         false},
        {"beside", [&](const QSize&) { return QPoint(of.right() + 1, of.top()); }, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        QDialog dialog(&owner);
        dialog.setModal(true);
        dialog.resize(320, 200);
        auto* close = new QPushButton(QStringLiteral("CLOSE"), &dialog);
        close->setGeometry(10, 10, 80, 30);
        QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
        dialog.show();
        ASSERT_TRUE(UserDriver::WaitShown(&dialog));
        dialog.move(c.at(dialog.frameGeometry().size()));
        QCoreApplication::processEvents();
        const QStringList problems = ProblemsWith(dialog, "lies over its owner");
        EXPECT_EQ(problems.size(), c.reported ? 1 : 0) << problems.join('\n').toStdString();
    }
}

}  // namespace

namespace {

// A click whose handler does nothing is told from clicks that change what the user sees, open a
// dialog or a menu, or ask a question.
TEST(SweepChecks, AClickThatChangesNothingIsReported) {
    Swept s;
    auto* status = new QLabel(QStringLiteral("idle"), &s.window);
    status->setGeometry(10, 150, 200, 20);
    QDialog dialog(&s.window);
    QMenu menu;
    menu.addAction(QStringLiteral("One"));
    struct Case {
        const char* caption;
        std::function<void()> handler;
        bool inert;
    };
    const Case kCases[] = {
        {"NOTHING", [] {}, true},
        {"SHOW", [status] { status->setText(QStringLiteral("busy")); }, false},
        {"DIALOG", [&dialog] { dialog.exec(); }, false},
        {"MENU", [&menu, &s] { menu.exec(s.window.mapToGlobal(QPoint(20, 20))); }, false},
        {"ASK", [] { Platform::MsgBox(QStringLiteral("Sure?"), Platform::MsgButtons::YesNo); },
         false},
    };
    QList<QWidget*> buttons;
    int x = 10;
    for (const Case& c : kCases) {
        auto* b = new QPushButton(QString::fromLatin1(c.caption), &s.window);
        b->setGeometry(x, 10, 70, 30);
        QObject::connect(b, &QPushButton::clicked, c.handler);
        buttons << b;
        x += 75;
    }
    ASSERT_NO_FATAL_FAILURE(s.Show());
    const QStringList inert = UserDriver::InertControls(buttons);
    ASSERT_EQ(inert.size(), 1) << inert.join('\n').toStdString();
    EXPECT_TRUE(inert[0].contains("NOTHING")) << inert[0].toStdString();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(menu.isVisible());
}

}  // namespace
