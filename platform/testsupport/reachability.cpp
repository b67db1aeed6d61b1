// platform/testsupport/reachability.cpp — the user driver's rules of reach and look: whether a
// user can see and reach a control (shown, in view, not covered, with a text or a picture), how
// a control is scrolled into view, and how a control is named in failure messages.
#include <cxxabi.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QGlyphRun>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTextLayout>
#include <QToolButton>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <typeinfo>

#include "platform/scrolledview.h"
#include "platform/testsupport/driverparts.h"
#include "platform/testsupport/userdriver.h"

namespace UserDriver {
namespace Parts {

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

QWidget* ScrolledViewHolding(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (const auto v = ScrolledViewOf(p)) return v->View;
    return nullptr;
}

bool LargerThanItsView(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (const auto v = ScrolledViewOf(p))
            return w->width() > v->View->width() || w->height() > v->View->height();
    return false;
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

}  // namespace UserDriver
