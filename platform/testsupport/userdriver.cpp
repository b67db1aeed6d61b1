// platform/testsupport/userdriver.cpp — the user-level test driver: reachability rules, and
// clicks, keys, drags and wheel steps delivered through the top-level window.
#include "platform/testsupport/userdriver.h"

#include <cxxabi.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGlyphRun>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaMethod>
#include <QMultiHash>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <typeinfo>

#include "platform/scrolledview.h"
#include "platform/testsupport/driverparts.h"

namespace UserDriver {
namespace Parts {

// Qt keeps no public list of an object's event filters, yet the programs wire many clicks
// through one (a picture label's press and release watched by its window). Every test binary
// links with --wrap on QObject::installEventFilter and removeEventFilter (see
// platform/CMakeLists.txt), so each filter the program's code installs is recorded here.
struct FilterEntry {
    QPointer<QObject> Watched;  // null once gone: the address may since hold another object
    QPointer<QObject> Filter;
};
QMultiHash<const QObject*, FilterEntry>& Filters() {
    static QMultiHash<const QObject*, FilterEntry> filters;
    return filters;
}

void RecordFilter(QObject* watched, QObject* filter, bool installed) {
    if (!watched || !filter) return;
    auto& filters = Filters();
    for (auto it = filters.find(watched); it != filters.end() && it.key() == watched;) {
        if (!it->Watched || !it->Filter || it->Filter == filter)
            it = filters.erase(it);
        else
            ++it;
    }
    if (installed) filters.insert(watched, FilterEntry{watched, filter});
}

// The live objects that filter the events of w.
QList<const QObject*> FiltersOf(const QWidget* w) {
    QList<const QObject*> out;
    const auto& filters = Filters();
    for (auto it = filters.find(w); it != filters.end() && it.key() == w; ++it)
        if (it->Watched == w && it->Filter) out << it->Filter.data();
    return out;
}

// A live object filters the events of w.
bool Watched(const QWidget* w) { return !FiltersOf(w).isEmpty(); }

// One object handles the events of both: parts of one control laid over each other on purpose
// (a caption over its click area, a drawn thumb on its track).
bool SharesHandler(const QWidget* a, const QWidget* b) {
    const QList<const QObject*> handlers = FiltersOf(a);
    for (const QObject* h : FiltersOf(b))
        if (handlers.contains(h)) return true;
    return false;
}
}  // namespace Parts
}  // namespace UserDriver

// The wrapped entry points (the linker's --wrap names them): a non-static member takes the
// object as its first argument.
extern "C" {
void __real__ZN7QObject18installEventFilterEPS_(QObject* self, QObject* filter);
void __real__ZN7QObject17removeEventFilterEPS_(QObject* self, QObject* filter);
void __wrap__ZN7QObject18installEventFilterEPS_(QObject* self, QObject* filter) {
    __real__ZN7QObject18installEventFilterEPS_(self, filter);
    UserDriver::Parts::RecordFilter(self, filter, true);
}
void __wrap__ZN7QObject17removeEventFilterEPS_(QObject* self, QObject* filter) {
    __real__ZN7QObject17removeEventFilterEPS_(self, filter);
    UserDriver::Parts::RecordFilter(self, filter, false);
}
}

namespace UserDriver {
namespace Parts {

constexpr int kWaitMs = 5000;

// isSignalConnected is protected; a member pointer named through this subclass calls it on any
// object without a cast.
struct SignalPeek : QObject {
    using QObject::isSignalConnected;
};
constexpr bool (QObject::*kIsSignalConnected)(const QMetaMethod&) const =
    &SignalPeek::isSignalConnected;

QString Rect(const QRect& r) {
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString Strip(QString text) {
    text.remove(QLatin1Char('&'));
    return text.trimmed();
}

// The control's rectangle in its top-level window's coordinates.
QRect RectInWindow(const QWidget* w) {
    const QWidget* top = w->window();
    return QRect(w == top ? QPoint(0, 0) : w->mapTo(top, QPoint(0, 0)), w->size());
}

bool IsAncestorOf(const QWidget* ancestor, const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (p == ancestor) return true;
    return false;
}

// A container that shows part of its content, and the scroll bars a user moves the content
// with: a scroll area's viewport, or a program's own view marked with its bar.
struct ScrolledView {
    QWidget* View = nullptr;  // the visible part, fixed in its window
    QWidget* VBar = nullptr;
    QWidget* HBar = nullptr;
};

std::optional<ScrolledView> ScrolledViewOf(QWidget* w) {
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget());
        area && area->viewport() == w)
        return ScrolledView{w, area->verticalScrollBar(), area->horizontalScrollBar()};
    if (QWidget* bar = Platform::ScrollBarOfView(w)) {
        const auto* sb = qobject_cast<const QScrollBar*>(bar);
        if (sb ? sb->orientation() == Qt::Vertical : bar->height() > bar->width())
            return ScrolledView{w, bar, nullptr};
        return ScrolledView{w, nullptr, bar};
    }
    return std::nullopt;
}

// initStyleOption is protected; a member pointer named through this subclass calls it on any
// scroll bar without a cast.
struct ScrollBarPeek : QScrollBar {
    using QScrollBar::initStyleOption;
};
constexpr void (QScrollBar::*kInitStyleOption)(QStyleOptionSlider*) const =
    &ScrollBarPeek::initStyleOption;

// Where a user clicks bar to move the content one step towards its end (forward) or its start:
// a Qt scroll bar's arrow (its page area when the style draws no arrows), else the box at that
// end of the bar, as wide as the bar is thick.
QPoint StepPoint(QWidget* bar, Qt::Orientation orientation, bool forward) {
    if (auto* sb = qobject_cast<QScrollBar*>(bar)) {
        QStyleOptionSlider opt;
        (sb->*kInitStyleOption)(&opt);
        const QStyle::SubControl parts[2] = {
            forward ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine,
            forward ? QStyle::SC_ScrollBarAddPage : QStyle::SC_ScrollBarSubPage};
        for (const QStyle::SubControl part : parts) {
            const QRect r = sb->style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, sb);
            if (!r.isEmpty()) return r.center();
        }
    }
    if (orientation == Qt::Vertical) {
        const int box = std::min(bar->width(), bar->height() / 2);
        return QPoint(bar->width() / 2, forward ? bar->height() - 1 - box / 2 : box / 2);
    }
    const int box = std::min(bar->height(), bar->width() / 2);
    return QPoint(forward ? bar->width() - 1 - box / 2 : box / 2, bar->height() / 2);
}

constexpr int kMaxScrollSteps = 2000;

// A user clicks the view's scroll bar, one step at a time, until the whole control lies inside
// the visible part of view.
testing::AssertionResult BringIntoView(QWidget* control, const ScrolledView& v) {
    const auto fail = [&](const QString& why) {
        return testing::AssertionFailure()
               << Describe(control).toStdString() << ": it lies outside the visible part of "
               << Describe(v.View).toStdString() << ", and " << why.toStdString();
    };
    for (int step = 0; step < kMaxScrollSteps; ++step) {
        const QRect r(control->mapTo(v.View, QPoint(0, 0)), control->size());
        const QRect visible = v.View->rect();
        int direction = 0;
        Qt::Orientation orientation = Qt::Vertical;
        if (r.top() < visible.top() || r.bottom() > visible.bottom()) {
            if (r.height() > visible.height()) return fail(QStringLiteral("it is higher"));
            direction = r.top() < visible.top() ? -1 : 1;
        } else if (r.left() < visible.left() || r.right() > visible.right()) {
            if (r.width() > visible.width()) return fail(QStringLiteral("it is wider"));
            direction = r.left() < visible.left() ? -1 : 1;
            orientation = Qt::Horizontal;
        } else {
            return testing::AssertionSuccess();
        }
        // A held button (a handle being dragged) would turn the click into a drag.
        if (QGuiApplication::mouseButtons() != Qt::NoButton)
            return fail(QStringLiteral("a mouse button is held, so no scroll bar can be clicked"));
        QWidget* bar = orientation == Qt::Vertical ? v.VBar : v.HBar;
        if (!bar || !bar->isVisibleTo(v.View->window()))
            return fail(QStringLiteral("no %1 scroll bar is shown to bring it into view")
                            .arg(orientation == Qt::Vertical ? QStringLiteral("vertical")
                                                             : QStringLiteral("horizontal")));
        auto clicked = Click(bar, StepPoint(bar, orientation, direction > 0));
        if (!clicked)
            return fail(QStringLiteral("its scroll bar cannot be clicked: %1")
                            .arg(QString::fromStdString(clicked.message())));
        if (control->mapTo(v.View, QPoint(0, 0)) == r.topLeft())
            return fail(QStringLiteral("a click on %1 moves it no further").arg(Describe(bar)));
    }
    return fail(
        QStringLiteral("%1 clicks on its scroll bar did not bring it in").arg(kMaxScrollSteps));
}

// What the control draws itself, its children included, over nothing: a see-through control
// that draws nothing (no text, an empty or fully transparent picture) leaves it transparent.
QImage OwnPixels(QWidget* w) {
    QImage img(w->size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    w->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

// Every pixel of the image is the same, transparency included.
bool Uniform(const QImage& img, QRgb& colour) {
    if (img.isNull() || img.width() == 0 || img.height() == 0) return true;
    colour = img.pixel(0, 0);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != colour) return false;
    return true;
}

// The colours of img, each with how many pixels show it.
QHash<QRgb, int> Colours(const QImage& img, const QRect& skip = QRect()) {
    QHash<QRgb, int> out;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (!skip.contains(x, y)) ++out[img.pixel(x, y)];
    return out;
}

// A control has a look when it draws something of its own: not one flat colour, or one flat
// colour that stands out from what surrounds it (a colour swatch). A see-through control that
// draws nothing has a look only where what shows through it stands out from what surrounds it:
// a caption or a face drawn beneath a click area, not the bare background of its bar.
bool HasLook(QWidget* w) {
    QRgb colour = 0;
    if (!Uniform(OwnPixels(w), colour)) return true;
    const bool drawsNothing = qAlpha(colour) == 0;
    QWidget* top = w->window();
    const QRect mine = RectInWindow(w);
    const QRect around = mine.adjusted(-2, -2, 2, 2).intersected(top->rect());
    const QImage img = top->grab(around).toImage().scaled(around.size());
    const QRect inner = mine.translated(-around.topLeft());
    const QHash<QRgb, int> ring = Colours(img, inner);
    if (ring.isEmpty()) return false;
    if (!drawsNothing) {
        const int same = ring.value(colour | 0xFF000000u);
        int outside = 0;
        for (const int n : ring) outside += n;
        return same * 2 < outside;
    }
    int standsOut = 0;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x)
            if (!ring.contains(img.pixel(x, y))) ++standsOut;
    return standsOut * 100 >= inner.width() * inner.height();
}

// A part of a small control that shows itself through its other parts: its parent holds only a
// few parts, all watched by one handler, and another of them has a look (the empty check cell of
// a list row whose name shows). A bar of many controls is no such whole: each shows itself.
bool PartOfAShownWhole(QWidget* w) {
    constexpr int kMostParts = 4;
    QWidget* parent = w->parentWidget();
    if (!parent || !Watched(w)) return false;
    QList<QWidget*> parts;
    for (QWidget* other : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (other->isVisible()) parts << other;
    if (parts.size() > kMostParts) return false;
    bool shown = false;
    for (QWidget* other : parts) {
        if (other == w) continue;
        if (!SharesHandler(w, other)) return false;
        shown = shown || HasLook(other);
    }
    return shown;
}

// Qt's own parts of a composite control (a spin box's line edit, a scroll area's bars) are
// reached through their owner.
bool IsQtInternal(const QWidget* w) {
    if (w->objectName().startsWith(QLatin1String("qt_"))) return true;
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (p->isWindow()) break;
        if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p))
            return true;
        // A scroll area's viewport holds the program's own controls.
        if (p->objectName().startsWith(QLatin1String("qt_")) &&
            p->objectName() != QLatin1String("qt_scrollarea_viewport"))
            return true;
    }
    return false;
}

// The program connected one of the control's own signals (declared below QWidget) to an action.
bool ConnectedToAction(QWidget* w) {
    const QMetaObject* mo = w->metaObject();
    const QObject* object = w;
    for (int i = QWidget::staticMetaObject.methodCount(); i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        if (m.methodType() == QMetaMethod::Signal && (object->*kIsSignalConnected)(m)) return true;
    }
    return false;
}

// Looks like something to click by its own type or style: a push or tool button as Qt draws
// it, or a control that shows the pointing hand over itself or changes its look under the
// pointer. Empty when it does not; captions and read-outs show none of these.
QString ButtonLook(const QWidget* w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->isCheckable())
        return QStringLiteral("a push button");
    if (w->testAttribute(Qt::WA_SetCursor) && w->cursor().shape() == Qt::PointingHandCursor)
        return QStringLiteral("the pointing hand");
    if (w->styleSheet().contains(QLatin1String(":hover"))) return QStringLiteral("a hover look");
    return {};
}

// A class of the program's own that the meta-object system does not name (no Q_OBJECT): what
// its mouse handlers call is out of the driver's sight.
bool UnseenClass(const QWidget* w) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(*w).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && std::strcmp(name.get(), w->metaObject()->className()) != 0;
}

// Something acts on a click of w: a signal of its own connected, an event filter watching it,
// or, for a Qt button, its own toggle, group or menu. A class the driver cannot see into counts
// as acting.
bool ActsOnClick(QWidget* w) {
    if (ConnectedToAction(w) || Watched(w) || UnseenClass(w)) return true;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        if (b->isCheckable() || b->group()) return true;
        if (auto* p = qobject_cast<QPushButton*>(b); p && p->menu()) return true;
        if (auto* t = qobject_cast<QToolButton*>(b); t && (t->menu() || t->defaultAction()))
            return true;
    }
    return false;
}

// The characters of text that neither font nor any fallback font Qt draws with has: shown as
// an empty box or nothing.
QString MissingGlyphs(const QString& text, const QFont& font) {
    QString missing;
    const QFontMetrics metrics(font);
    for (const char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        if (one.isEmpty() || one.at(0).isSpace() || missing.contains(one)) continue;
        const auto category = QChar::category(c);
        if (category == QChar::Other_Control || category == QChar::Other_Format ||
            category == QChar::Mark_NonSpacing)
            continue;
        if (metrics.inFontUcs4(c)) continue;
        QTextLayout layout(one, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        bool drawn = false;
        for (const QGlyphRun& run : layout.glyphRuns())
            for (const quint32 glyph : run.glyphIndexes()) drawn = drawn || glyph != 0;
        if (!drawn) missing += one;
    }
    return missing;
}

QString GlyphProblem(const QWidget* w) {
    const QString text = ShownText(w);
    const QString missing = MissingGlyphs(text, w->font());
    if (missing.isEmpty()) return {};
    QStringList codes;
    for (const char32_t c : missing.toUcs4())
        codes << QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
    return QStringLiteral("its text \"%1\" shows %2 (%3) that no font draws (an empty box)")
        .arg(text.left(40), missing, codes.join(QLatin1Char(' ')));
}

QScreen* ScreenOf(const QWidget* w) {
    if (QScreen* s = w->screen()) return s;
    return QGuiApplication::primaryScreen();
}

QWindow* HandleOf(QWidget* top) {
    if (!top->windowHandle()) top->winId();
    return top->windowHandle();
}

// A user's click brings the window to the front and gives it the keyboard.
void Activate(QWidget* top) {
    if (QApplication::activeWindow() == top) return;
    top->raise();
    top->activateWindow();
    (void)QTest::qWaitFor([top] { return QApplication::activeWindow() == top; }, 200);
}

enum class Press { Click, Double, Right };

constexpr char kPopupWait[] = "userDriverPopupWait";

// A menu opened with popup() lets the click return at once, while one opened with exec() runs
// the awaiting act inside the click: a popup wait set before the click acts before it returns
// either way.
void RunPopupWaits() {
    if (!QApplication::activePopupWidget()) return;
    for (QTimer* t : qApp->findChildren<QTimer*>(QStringLiteral("UserDriverWait"),
                                                 Qt::FindDirectChildrenOnly)) {
        if (!t->property(kPopupWait).toBool() || !t->isActive()) continue;
        QPointer<QTimer> wait(t);
        (void)QTest::qWaitFor([wait] { return !wait || !wait->isActive(); }, kWaitMs);
    }
}

testing::AssertionResult Send(QWidget* control, QPoint at, Press how) {
    if (auto r = Reachable(control, at); !r) return r;
    QWidget* top = control->window();
    Activate(top);
    QWindow* handle = HandleOf(top);
    const QPoint p = control == top ? at : control->mapTo(top, at);
    switch (how) {
        case Press::Click:
            QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, p);
            break;
        case Press::Double:
            QTest::mouseDClick(handle, Qt::LeftButton, Qt::NoModifier, p);
            break;
        case Press::Right:
            QTest::mouseClick(handle, Qt::RightButton, Qt::NoModifier, p);
            break;
    }
    QCoreApplication::processEvents();
    RunPopupWaits();
    return testing::AssertionSuccess();
}

void WhenOpen(std::function<QWidget*()> find, std::function<void(QWidget*)> act, bool popup) {
    auto* timer = new QTimer(qApp);
    timer->setObjectName(QStringLiteral("UserDriverWait"));
    timer->setProperty(kPopupWait, popup);
    timer->setInterval(10);
    auto deadline = std::make_shared<int>(0);
    // What is open already (the dialog whose step opens the awaited one) is not awaited,
    // until it has closed.
    auto before = std::make_shared<QPointer<QWidget>>(find());
    QObject::connect(timer, &QTimer::timeout, timer, [timer, find, act, deadline, before] {
        QWidget* w = find();
        if (*before && !(*before)->isVisible()) *before = nullptr;
        if (w && w == *before) w = nullptr;
        if (!w || !w->isVisible()) {
            if (++*deadline * 10 > 30000) {
                timer->stop();
                timer->deleteLater();
                ADD_FAILURE() << "the awaited dialog or popup never opened";
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        QPointer<QWidget> open(w);
        act(w);
        // A step that failed leaves its dialog open: close it, so the test ends, not hangs.
        if (open && open->isVisible() && testing::Test::HasFatalFailure()) open->close();
    });
    timer->start();
}

}  // namespace Parts

using namespace Parts;

// A user scrolls each scrolled container that holds the control, the innermost first, until the
// control is in view.
testing::AssertionResult ScrollIntoView(QWidget* control) {
    for (QWidget* p = control->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        if (const auto view = ScrolledViewOf(p)) {
            if (auto r = BringIntoView(control, *view); !r) return r;
        }
    }
    return testing::AssertionSuccess();
}

QString Describe(const QWidget* w) {
    if (!w) return QStringLiteral("(no control)");
    QString s = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty()) s += QStringLiteral(" \"%1\"").arg(w->objectName());
    const QString text = ShownText(w);
    if (!text.isEmpty())
        s += QStringLiteral(" showing \"%1\"").arg(text.left(40));
    else if (!w->toolTip().isEmpty())
        s += QStringLiteral(" tip \"%1\"").arg(w->toolTip().left(40));
    s += QStringLiteral(" at ") + Rect(RectInWindow(w));
    const QWidget* top = w->window();
    if (top != w) {
        s += QStringLiteral(" in ") + QString::fromLatin1(top->metaObject()->className());
        if (!top->windowTitle().isEmpty()) s += QStringLiteral(" \"%1\"").arg(top->windowTitle());
    }
    return s;
}

QString ShownText(const QWidget* w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return Strip(b->text());
    if (auto* l = qobject_cast<const QLabel*>(w)) return Strip(l->text());
    for (const char* name : {"text", "caption", "Caption"}) {
        const QVariant v = w->property(name);
        if (v.isValid() && v.canConvert<QString>() && !v.toString().isEmpty())
            return Strip(v.toString());
    }
    return w->accessibleName();
}

testing::AssertionResult Reachable(QWidget* control) {
    if (!control) return testing::AssertionFailure() << "no control (null)";
    return Reachable(control, control->rect().center());
}

testing::AssertionResult Reachable(QWidget* control, QPoint at) {
    if (!control) return testing::AssertionFailure() << "no control (null)";
    QWidget* top = control->window();
    const auto fail = [control](const QString& why) {
        return testing::AssertionFailure()
               << Describe(control).toStdString() << ": " << why.toStdString();
    };
    if (!top->isVisible())
        return fail(QStringLiteral("its window %1 is not shown")
                        .arg(QString::fromLatin1(top->metaObject()->className())));
    for (const QWidget* p = control; p && p != top; p = p->parentWidget())
        if (p->isHidden())
            return fail(p == control ? QStringLiteral("it is hidden")
                                     : QStringLiteral("its parent %1 is hidden").arg(Describe(p)));
    if (control->width() <= 0 || control->height() <= 0)
        return fail(QStringLiteral("its rectangle is empty"));
    if (!control->rect().contains(at))
        return fail(QStringLiteral("the point (%1,%2) is outside it").arg(at.x()).arg(at.y()));
    if (auto r = ScrollIntoView(control); !r) return r;
    // Every parent clips: the whole control must lie inside each of them.
    const QRect mine = RectInWindow(control);
    for (const QWidget* p = control->parentWidget(); p; p = p->parentWidget()) {
        const QRect clip = RectInWindow(p);
        if (!clip.contains(mine))
            return fail(QStringLiteral("it reaches outside %1 %2")
                            .arg(p == top ? QStringLiteral("its window") : Describe(p),
                                 p == top ? Rect(clip) : QString()));
        if (p == top) break;
    }
    QScreen* screen = ScreenOf(top);
    const QRect global(control->mapToGlobal(QPoint(0, 0)), control->size());
    if (screen && !screen->geometry().contains(global))
        return fail(QStringLiteral("it lies off the screen %1 (on screen at %2)")
                        .arg(Rect(screen->geometry()), Rect(global)));
    const QPoint inTop = control == top ? at : control->mapTo(top, at);
    if (control != top) {
        QWidget* hit = top->childAt(inTop);
        // A part of the same control over it takes the click to the same handler.
        if ((!hit || !IsAncestorOf(control, hit)) && !(hit && SharesHandler(control, hit))) {
            if (!hit || !IsAncestorOf(hit, control))
                return fail(QStringLiteral("it is covered at (%1,%2) by %3")
                                .arg(inTop.x())
                                .arg(inTop.y())
                                .arg(Describe(hit ? hit : top)));
            return fail(QStringLiteral("a click at (%1,%2) reaches %3 instead (the control lets "
                                       "mouse events through)")
                            .arg(inTop.x())
                            .arg(inTop.y())
                            .arg(Describe(hit)));
        }
    }
    if (QWidget* modal = QApplication::activeModalWidget(); modal && !IsAncestorOf(modal, control))
        return fail(QStringLiteral("the modal dialog %1 blocks it").arg(Describe(modal)));
    const auto* button = qobject_cast<QAbstractButton*>(control);
    const bool standard = (button && (!button->text().isEmpty() || !button->icon().isNull())) ||
                          qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control) ||
                          qobject_cast<QAbstractSpinBox*>(control) ||
                          qobject_cast<QAbstractScrollArea*>(control) ||
                          qobject_cast<QScrollBar*>(control);
    // A handle that moves what holds it (the move pointer over it) shows what it moves.
    const bool handle =
        control->testAttribute(Qt::WA_SetCursor) && control->cursor().shape() == Qt::SizeAllCursor;
    if (!standard && !handle && !HasLook(control) && !PartOfAShownWhole(control))
        return fail(QStringLiteral("it shows neither a text nor a picture"));
    if (const QString glyphs = GlyphProblem(control); !glyphs.isEmpty()) return fail(glyphs);
    return testing::AssertionSuccess();
}

testing::AssertionResult Click(QWidget* control) {
    if (!control) return testing::AssertionFailure() << "no control (null)";
    return Send(control, control->rect().center(), Press::Click);
}
testing::AssertionResult Click(QWidget* control, QPoint at) {
    return Send(control, at, Press::Click);
}
testing::AssertionResult DoubleClick(QWidget* control) {
    if (!control) return testing::AssertionFailure() << "no control (null)";
    return Send(control, control->rect().center(), Press::Double);
}
testing::AssertionResult DoubleClick(QWidget* control, QPoint at) {
    return Send(control, at, Press::Double);
}
testing::AssertionResult RightClick(QWidget* control) {
    if (!control) return testing::AssertionFailure() << "no control (null)";
    return Send(control, control->rect().center(), Press::Right);
}
testing::AssertionResult RightClick(QWidget* control, QPoint at) {
    return Send(control, at, Press::Right);
}

namespace {
// Reachable, then fn(window, point in the window) on the control's top-level window.
testing::AssertionResult AtControl(QWidget* control, QPoint at,
                                   const std::function<void(QWindow*, QPoint)>& fn) {
    if (auto r = Reachable(control, at); !r) return r;
    QWidget* top = control->window();
    Activate(top);
    fn(HandleOf(top), control == top ? at : control->mapTo(top, at));
    QCoreApplication::processEvents();
    RunPopupWaits();
    return testing::AssertionSuccess();
}
}  // namespace

testing::AssertionResult Press(QWidget* control, QPoint at) {
    return AtControl(control, at, [](QWindow* w, QPoint p) {
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, p);
    });
}

testing::AssertionResult Release(QWidget* control, QPoint at) {
    return AtControl(control, at, [](QWindow* w, QPoint p) {
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, p);
    });
}

testing::AssertionResult Press(QWidget* control) {
    if (!control) return testing::AssertionFailure() << "no control (null)";
    return AtControl(control, control->rect().center(), [](QWindow* w, QPoint p) {
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, p);
    });
}

testing::AssertionResult Release(QWidget* control) {
    if (!control) return testing::AssertionFailure() << "no control (null)";
    return AtControl(control, control->rect().center(), [](QWindow* w, QPoint p) {
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, p);
    });
}

testing::AssertionResult Hover(QWidget* control, QPoint at) {
    return AtControl(control, at, [control](QWindow* w, QPoint p) {
        QCursor::setPos(control->window()->mapToGlobal(p));
        QTest::mouseMove(w, p);
    });
}

testing::AssertionResult Key(QWidget* control, int key, Qt::KeyboardModifiers modifiers) {
    if (!control) return testing::AssertionFailure() << "no control (null)";
    // A key goes to the active window: one just opened takes it once it is active and its
    // focus is placed, as a user waits to see it before typing.
    QWidget* top = control->window();
    if (!top->windowFlags().testFlag(Qt::Popup)) Activate(top);
    QWindow* handle = HandleOf(top);
    QTest::keyClick(handle, Qt::Key(key), modifiers);
    QCoreApplication::processEvents();
    return testing::AssertionSuccess();
}

testing::AssertionResult Type(QWidget* field, const QString& text, bool enter) {
    if (auto r = Click(field); !r) return r;
    QWidget* top = field->window();
    QWidget* focus = top->focusWidget();
    if (!focus ||
        !(IsAncestorOf(field, focus) || IsAncestorOf(focus, field) || field->focusProxy() == focus))
        return testing::AssertionFailure()
               << Describe(field).toStdString() << ": the click left the keyboard focus on "
               << Describe(focus).toStdString();
    QWindow* handle = HandleOf(top);
    // Ctrl+A as a keyboard sends it: the key with the control character U+0001 as its text.
    const QString selectAll(QChar(0x01));
    QTest::sendKeyEvent(QTest::Press, handle, Qt::Key_A, selectAll, Qt::ControlModifier);
    QTest::sendKeyEvent(QTest::Release, handle, Qt::Key_A, selectAll, Qt::ControlModifier);
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80) {
            QTest::keyClick(handle, char(ch.unicode()));
        } else {
            QTest::sendKeyEvent(QTest::Press, handle, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, handle, Qt::Key_unknown, QString(ch),
                                Qt::NoModifier);
        }
    }
    if (enter) QTest::keyClick(handle, Qt::Key_Return);
    QCoreApplication::processEvents();
    return testing::AssertionSuccess();
}

testing::AssertionResult Drag(QWidget* control, QPoint from, QPoint to) {
    if (auto r = Reachable(control, from); !r) return r;
    QWidget* top = control->window();
    Activate(top);
    QWindow* handle = HandleOf(top);
    const QPoint a = control->mapTo(top, from), b = control->mapTo(top, to);
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, a);
    // A hand moves the pointer over time: the event loop runs between the steps, so a control
    // that follows the pointer on a timer takes each step before the button is let go.
    constexpr int kSteps = 8, kStepMs = 15;
    for (int i = 1; i <= kSteps; ++i) {
        QTest::mouseMove(handle, a + (b - a) * i / kSteps);
        QTest::qWait(kStepMs);
        QCoreApplication::processEvents();  // timers fallen due at the wait's end
    }
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, b);
    QCoreApplication::processEvents();
    return testing::AssertionSuccess();
}

testing::AssertionResult Wheel(QWidget* control, int steps) {
    if (!control) return testing::AssertionFailure() << "no control (null)";
    return Wheel(control, steps, control->rect().center());
}

testing::AssertionResult Wheel(QWidget* control, int steps, QPoint at) {
    if (auto r = Reachable(control, at); !r) return r;
    // Delivered to the window as the system delivers it, so the window's own filters see the
    // wheel before the control under the pointer does.
    QWidget* top = control->window();
    QWindow* handle = HandleOf(top);
    if (!handle)
        return testing::AssertionFailure() << "no window for " << Describe(control).toStdString();
    const QPointF inTop = control->mapTo(top, at);
    QWheelEvent e(inTop, control->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, 120 * steps),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(handle, &e);
    QCoreApplication::processEvents();
    return testing::AssertionSuccess();
}

void WhenModal(std::function<void(QWidget*)> act) {
    WhenOpen([] { return QApplication::activeModalWidget(); }, std::move(act), false);
}

void CancelWaits() {
    for (QTimer* t : qApp->findChildren<QTimer*>(QStringLiteral("UserDriverWait"),
                                                 Qt::FindDirectChildrenOnly)) {
        t->stop();
        t->deleteLater();
    }
}

void WhenPopup(std::function<void(QWidget*)> act) {
    WhenOpen([] { return QApplication::activePopupWidget(); }, std::move(act), true);
}

testing::AssertionResult ClickIntoDialog(QWidget* opener, std::function<void(QWidget*)> act) {
    auto opened = std::make_shared<bool>(false);
    auto waiting = std::make_shared<bool>(true);
    WhenModal([opened, waiting, act](QWidget* dialog) {
        if (!*waiting) return;
        *opened = true;
        act(dialog);
        if (dialog->isVisible()) dialog->close();  // so that a failed act never hangs the test
    });
    auto r = Click(opener);
    *waiting = false;
    if (!r) return r;
    if (!*opened)
        return testing::AssertionFailure()
               << Describe(opener).toStdString() << ": the click opened no dialog";
    return testing::AssertionSuccess();
}

QWidget* FindByText(QWidget* root, const QString& text) {
    const QString wanted = Strip(text);
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        if (ShownText(w).compare(wanted, Qt::CaseInsensitive) == 0) return w;
    }
    return nullptr;
}

namespace {
// A button of Qt's own button boxes by its English name, whatever language Qt's texts are in.
QWidget* StandardButtonNamed(QWidget* dialog, const QString& text) {
    static const std::pair<const char*, QDialogButtonBox::StandardButton> kNames[] = {
        {"OK", QDialogButtonBox::Ok},         {"Cancel", QDialogButtonBox::Cancel},
        {"Yes", QDialogButtonBox::Yes},       {"No", QDialogButtonBox::No},
        {"Save", QDialogButtonBox::Save},     {"Open", QDialogButtonBox::Open},
        {"Abort", QDialogButtonBox::Abort},   {"Retry", QDialogButtonBox::Retry},
        {"Ignore", QDialogButtonBox::Ignore}, {"Close", QDialogButtonBox::Close}};
    const QString wanted = Strip(text);
    for (const auto& [name, which] : kNames) {
        if (wanted.compare(QLatin1String(name), Qt::CaseInsensitive) != 0) continue;
        for (auto* box : dialog->findChildren<QDialogButtonBox*>())
            if (QPushButton* b = box->button(which); b && b->isVisible()) return b;
    }
    return nullptr;
}
}  // namespace

testing::AssertionResult AnswerDialog(QWidget* dialog, const QString& text) {
    if (!dialog) return testing::AssertionFailure() << "no dialog (null)";
    QWidget* w = FindByText(dialog, text);
    if (!w) w = StandardButtonNamed(dialog, text);
    if (!w) {
        QStringList shown;
        for (QWidget* c : dialog->findChildren<QWidget*>())
            if (c->isVisible() && !ShownText(c).isEmpty()) shown << ShownText(c);
        // Closed unanswered, so the failing test ends instead of waiting on the dialog.
        if (auto* d = qobject_cast<QDialog*>(dialog)) QTimer::singleShot(0, d, &QDialog::reject);
        return testing::AssertionFailure()
               << Describe(dialog).toStdString() << " shows no \"" << text.toStdString()
               << "\"; it shows: " << shown.join(QStringLiteral(" | ")).toStdString();
    }
    return Click(w);
}

testing::AssertionResult ChooseFileName(QWidget* fileDialog, const QString& name) {
    auto* dialog = qobject_cast<QFileDialog*>(fileDialog);
    if (!dialog)
        return testing::AssertionFailure()
               << Describe(fileDialog).toStdString() << " is not a file dialog";
    auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (!nameBox || !buttons)
        return testing::AssertionFailure() << "the file dialog has no name box or buttons";
    if (auto r = Type(nameBox, name, false); !r) return r;
    if (QWidget* list = QApplication::activePopupWidget()) {
        if (auto r = Key(list, Qt::Key_Escape); !r) return r;
    }
    QPushButton* accept =
        buttons->button(dialog->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                        : QDialogButtonBox::Open);
    if (!accept) return testing::AssertionFailure() << "the file dialog has no accept button";
    return Click(accept);
}

testing::AssertionResult ChooseMenuItem(const QString& text) {
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup)
        return testing::AssertionFailure()
               << "no popup is open to choose \"" << text.toStdString() << "\" from";
    const QString wanted = Strip(text);
    if (auto* menu = qobject_cast<QMenu*>(popup)) {
        QStringList items;
        for (QAction* a : menu->actions()) {
            if (!a->isVisible() || a->isSeparator()) continue;
            items << Strip(a->text());
            if (Strip(a->text()) != wanted) continue;
            if (!a->isEnabled())
                return testing::AssertionFailure()
                       << "the menu item \"" << text.toStdString() << "\" is disabled";
            QTest::mouseClick(HandleOf(menu), Qt::LeftButton, Qt::NoModifier,
                              menu->actionGeometry(a).center());
            QCoreApplication::processEvents();
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure()
               << "the menu has no \"" << text.toStdString()
               << "\"; it has: " << items.join(QStringLiteral(" | ")).toStdString();
    }
    if (auto* view = popup->findChild<QAbstractItemView*>()) {
        QAbstractItemModel* model = view->model();
        const auto* combo = qobject_cast<QComboBox*>(popup->parentWidget());
        const int column = combo ? combo->modelColumn() : 0;
        QStringList items;
        for (int row = 0; model && row < model->rowCount(view->rootIndex()); ++row) {
            const QModelIndex index = model->index(row, column, view->rootIndex());
            const QString shown = Strip(index.data().toString());
            items << shown;
            if (shown != wanted) continue;
            view->scrollTo(index);
            const QRect r = view->visualRect(index);
            QWidget* vp = view->viewport();
            if (!(index.flags() & Qt::ItemIsEnabled))
                return testing::AssertionFailure()
                       << "the list item \"" << text.toStdString() << "\" is disabled";
            QTest::mouseClick(HandleOf(popup), Qt::LeftButton, Qt::NoModifier,
                              vp->mapTo(popup, r.center()));
            QCoreApplication::processEvents();
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure()
               << "the list has no \"" << text.toStdString()
               << "\"; it has: " << items.join(QStringLiteral(" | ")).toStdString();
    }
    return testing::AssertionFailure()
           << "the open popup " << Describe(popup).toStdString() << " is neither a menu nor a list";
}

testing::AssertionResult Choose(QComboBox* combo, const QString& text) {
    if (auto r = Click(combo); !r) return r;
    if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, kWaitMs))
        return testing::AssertionFailure()
               << Describe(combo).toStdString() << ": the click opened no list";
    return ChooseMenuItem(text);
}

testing::AssertionResult WaitShown(QWidget* topLevel) {
    if (!topLevel) return testing::AssertionFailure() << "no window (null)";
    if (!QTest::qWaitFor([topLevel] { return topLevel->isVisible(); }, kWaitMs))
        return testing::AssertionFailure()
               << Describe(topLevel).toStdString() << ": the window was never shown";
    if (!QTest::qWaitForWindowExposed(topLevel, kWaitMs))
        return testing::AssertionFailure()
               << Describe(topLevel).toStdString() << ": the window was never exposed";
    return testing::AssertionSuccess();
}

}  // namespace UserDriver
