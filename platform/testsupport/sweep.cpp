// platform/testsupport/sweep.cpp — the reachability sweep of a window and the click probe: every
// check the sweep makes of what a user meets, on the driver's rules of reach and look.
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <functional>

#include "platform/color.h"
#include "platform/paintedtext.h"
#include "platform/testsupport/driverparts.h"
#include "platform/testsupport/testdialogs.h"
#include "platform/testsupport/userdriver.h"
#include "platform/windowplacement.h"

namespace UserDriver {
using namespace Parts;
namespace {

// A user meets a button that does nothing: it is enabled, takes the click itself and looks
// like a button, yet nothing acts on the click. A button inert in the program's state shows
// disabled instead.
QString DeadButtonProblem(QWidget* w) {
    if (!w->isEnabled() || w->testAttribute(Qt::WA_TransparentForMouseEvents)) return {};
    const QString look = ButtonLook(w);
    if (look.isEmpty() || ActsOnClick(w)) return {};
    return QStringLiteral(
               "it looks like a button (%1) but nothing acts on a click; wire its "
               "action or show it disabled")
        .arg(look);
}

// The rich-text-free text a label or button shows, and whether it fits its rectangle.
QString FitProblem(QWidget* w) {
    if (auto* label = qobject_cast<QLabel*>(w)) {
        const QString text = label->text();
        if (text.isEmpty() || label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
            return {};
        const QRect area = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                          -label->margin(), -label->margin());
        const QFontMetrics fm(label->font());
        int flags = int(label->alignment());
        if (label->wordWrap()) flags |= Qt::TextWordWrap;
        if (label->buddy()) flags |= Qt::TextShowMnemonic;  // '&' marks the shortcut, not shown
        const QRect need =
            fm.boundingRect(QRect(area.topLeft(), QSize(area.width(), 100000)), flags, text);
        if (need.width() > area.width() + 1 || need.height() > area.height() + 1)
            return QStringLiteral("text \"%1\" needs %2x%3 px, has %4x%5")
                .arg(text)
                .arg(need.width())
                .arg(need.height())
                .arg(area.width())
                .arg(area.height());
        return {};
    }
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        auto* b = static_cast<QAbstractButton*>(w);
        if (b->text().isEmpty()) return {};
        const QSize need = b->sizeHint();
        if (need.width() > b->width() + 1)
            return QStringLiteral("text \"%1\" needs %2 px, has %3")
                .arg(b->text())
                .arg(need.width())
                .arg(b->width());
        return {};
    }
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        const QString text = Strip(b->text());
        if (text.isEmpty()) return {};
        // The style draws the caption and its icon inside the button's contents rectangle.
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        if (b->isFlat()) opt.features |= QStyleOptionButton::Flat;
        const QRect space = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        const QFontMetrics fm(b->font());
        int need = fm.horizontalAdvance(text);
        if (!b->icon().isNull()) need += b->iconSize().width() + 4;
        if (need > space.width() + 1 || fm.height() > space.height() + 1)
            return QStringLiteral("text \"%1\" needs %2x%3 px, has %4x%5")
                .arg(text)
                .arg(need)
                .arg(fm.height())
                .arg(space.width())
                .arg(space.height());
        return {};
    }
    // A control that paints its own texts: each measured against its own space.
    if (const auto* painted = dynamic_cast<const Platform::PaintedTexts*>(w)) {
        QStringList cut;
        for (const Platform::PaintedText& t : painted->Texts()) {
            if (Platform::Fits(t)) continue;
            const QRect ink = Platform::InkRect(t);
            cut << QStringLiteral("text \"%1\" lies at %2, outside its space %3")
                       .arg(t.Text, Rect(ink), Rect(t.Space));
        }
        return cut.join(QStringLiteral("; "));
    }
    return {};
}

// Where a plain-text label draws its text, in its window: the text's bounding box placed in the
// label's contents by its alignment (empty for a label without such a text).
QRect LabelInk(const QLabel* label) {
    const QString text = label->text();
    if (text.isEmpty() || label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
        return {};
    const QRect area = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                      -label->margin(), -label->margin());
    int flags = int(label->alignment());
    if (label->wordWrap()) flags |= Qt::TextWordWrap;
    if (label->buddy()) flags |= Qt::TextShowMnemonic;
    const QRect ink = QFontMetrics(label->font()).boundingRect(area, flags, text);
    return ink.translated(RectInWindow(label).topLeft());
}

// A label's text cut by the frame that holds it: the label fits its own rectangle, but the
// rectangle runs past its parent's edge, where the text is clipped ("DELAY" shown as "DE"). A
// scroll area's content is cut by its viewport on purpose and is not judged here, nor is a label
// parked wholly outside its frame; one a user acts on is judged by its reach.
QString FrameCutProblem(QWidget* w) {
    auto* label = qobject_cast<QLabel*>(w);
    QWidget* parent = w->parentWidget();
    if (!label || !parent || w->isWindow()) return {};
    const QRect ink = LabelInk(label);
    if (ink.isEmpty()) return {};
    const QRect frame = RectInWindow(parent);
    const QRect shown = ink.intersected(frame);
    // Wholly outside its frame, a label is parked out of view on purpose; a pixel or two of a
    // font's bearings past the edge cuts nothing a user reads.
    if (shown.isEmpty() || frame.adjusted(-2, -2, 2, 2).contains(ink)) return {};
    return QStringLiteral("its text \"%1\" at %2 runs past the edge of %3; only %4 of it shows")
        .arg(label->text(), Rect(ink), Describe(parent), Rect(shown));
}

// Qt's standard buttons as they read untranslated.
bool EnglishStandardText(const QString& text) {
    static const QStringList kEnglish = {
        QStringLiteral("OK"),      QStringLiteral("Cancel"),   QStringLiteral("Yes"),
        QStringLiteral("No"),      QStringLiteral("Open"),     QStringLiteral("Save"),
        QStringLiteral("Close"),   QStringLiteral("Apply"),    QStringLiteral("Discard"),
        QStringLiteral("Abort"),   QStringLiteral("Retry"),    QStringLiteral("Ignore"),
        QStringLiteral("Help"),    QStringLiteral("Reset"),    QStringLiteral("Yes to All"),
        QStringLiteral("No to All"), QStringLiteral("Save All"), QStringLiteral("Don't Save"),
        QStringLiteral("Choose"),  QStringLiteral("Restore Defaults")};
    return kEnglish.contains(Strip(text));
}

bool ShowsChinese(const QString& text) {
    for (const QChar c : text)
        if (c.script() == QChar::Script_Han) return true;
    return false;
}

// A window that speaks Chinese (its title or a shown text in Han characters) whose Qt dialog
// buttons read in English: Qt's own translations are not loaded.
QString UntranslatedButtonsProblem(QWidget* topLevel, const QList<QWidget*>& shown) {
    bool chinese = ShowsChinese(topLevel->windowTitle());
    for (QWidget* w : shown)
        if (!chinese && ShowsChinese(ShownText(w))) chinese = true;
    if (!chinese) return {};
    QStringList english;
    for (QWidget* w : shown)
        if (auto* b = qobject_cast<QPushButton*>(w);
            b && qobject_cast<QDialogButtonBox*>(b->parentWidget()) &&
            EnglishStandardText(b->text()))
            english << Strip(b->text());
    if (english.isEmpty()) return {};
    return QStringLiteral("the window shows Chinese, but its buttons \"%1\" read in English "
                          "(Qt's own texts are not translated)")
        .arg(english.join(QStringLiteral("\", \"")));
}

// Text a user cannot read: a label's or a box's text colour stands out from what shows behind
// it (a box's face; for a label, the colour most of its rectangle shows) by a contrast ratio
// below 3, the least WCAG asks even of large text.
QString ContrastProblem(QWidget* w) {
    constexpr double kLeast = 3.0;
    const QPalette::ColorGroup group = !w->isEnabled()       ? QPalette::Disabled
                                       : w->isActiveWindow() ? QPalette::Active
                                                             : QPalette::Inactive;
    QColor ink, back;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        if (edit->text().isEmpty() || edit->echoMode() != QLineEdit::Normal) return {};
        ink = edit->palette().color(group, QPalette::Text);
        back = edit->palette().color(group, QPalette::Base);
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        if (Strip(label->text()).isEmpty() || !label->pixmap().isNull()) return {};
        ink = label->palette().color(group, label->foregroundRole());
        // Drawn from the nearest container that paints its own background, so that a label
        // scrolled out of sight is seen as a user scrolling to it sees it.
        QWidget* under = w->parentWidget();
        while (under && !under->isWindow() && !under->autoFillBackground())
            under = under->parentWidget();
        const QRect mine = under ? QRect(w->mapTo(under, QPoint(0, 0)), w->size()) : QRect();
        if (mine.isEmpty() || !under->rect().intersects(mine)) return {};
        const QImage seen = under->grab(mine).toImage().scaled(mine.size());
        QHash<QRgb, int> count;
        for (int y = 0; y < seen.height(); ++y)
            for (int x = 0; x < seen.width(); ++x) ++count[seen.pixel(x, y) | 0xFF000000u];
        int most = 0;
        for (auto it = count.cbegin(); it != count.cend(); ++it)
            if (it.value() > most) {
                most = it.value();
                back = QColor::fromRgb(it.key());
            }
        if (!back.isValid()) return {};
    } else {
        return {};
    }
    const double ratio = Platform::ContrastRatio(ink, back);
    if (ratio >= kLeast) return {};
    return QStringLiteral("its text (%1) on %2 has a contrast of %3:1, below %4:1: hard to read")
        .arg(ink.name(), back.name())
        .arg(ratio, 0, 'f', 1)
        .arg(kLeast, 0, 'f', 0);
}

// A picture label whose picture has not one visible pixel shows nothing.
QString PictureProblem(QWidget* w) {
    auto* label = qobject_cast<QLabel*>(w);
    if (!label) return {};
    const QPixmap picture = label->pixmap();
    if (picture.isNull() || !picture.hasAlphaChannel()) return {};
    const QImage img = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(line[x]) != 0) return {};
    }
    return QStringLiteral("its picture (%1x%2) is fully transparent: it shows nothing")
        .arg(picture.width())
        .arg(picture.height());
}

// Where what a control draws is covered by another control: a user sees it cut there (what
// shows is not what the control draws), or, where see-through covers count, sees it whole
// through a cover that takes the clicks aimed at it. Sampled every few pixels of an area (in
// window coordinates) where the control draws; the cover a point counts for is given by the
// control hit there (none: the point does not count).
class CoverProbe {
public:
    struct Found {
        QWidget* By = nullptr;  // the first cover met
        QRect Where;            // the covered points' bounds
        int Points = 0;
    };
    explicit CoverProbe(QWidget* w) : m_w(w), m_top(w->window()), m_mine(RectInWindow(w)) {}

    Found Find(const QRect& area, bool seeThroughCounts,
               const std::function<QWidget*(QWidget* hit)>& coverOf) {
        Found found;
        const QRect r = area.intersected(m_mine);
        if (r.isEmpty()) return found;
        if (m_own.isNull()) {
            m_own = OwnPixels(m_w);
            m_seen = m_top->grab(m_mine).toImage().scaled(m_mine.size());
        }
        const auto sample = [&](int x, int y) {
            const QPoint p(x - m_mine.x(), y - m_mine.y());
            const QRgb drawn = m_own.pixel(p);
            if (qAlpha(drawn) == 0) return;
            QWidget* hit = m_top->childAt(x, y);
            if (!hit || IsAncestorOf(m_w, hit) || IsAncestorOf(hit, m_w)) return;
            QWidget* cover = coverOf(hit);
            if (!cover) return;
            auto it = m_coverPixels.find(hit);
            if (it == m_coverPixels.end()) it = m_coverPixels.insert(hit, OwnPixels(hit));
            const bool seeThrough = qAlpha(it->pixel(hit->mapFrom(m_top, QPoint(x, y)))) == 0;
            const bool hidden = (m_seen.pixel(p) | 0xFF000000u) != (drawn | 0xFF000000u);
            if (seeThrough ? !seeThroughCounts : !hidden) return;
            if (!found.By) found.By = cover;
            found.Where |= QRect(x, y, 1, 1);
            ++found.Points;
        };
        constexpr int kStep = 3;
        for (int y = r.top();; y = std::min(y + kStep, r.bottom())) {
            for (int x = r.left();; x = std::min(x + kStep, r.right())) {
                sample(x, y);
                if (x == r.right()) break;
            }
            if (y == r.bottom()) break;
        }
        return found;
    }

private:
    QWidget* m_w;
    QWidget* m_top;
    QRect m_mine;
    QImage m_own, m_seen;
    QHash<QWidget*, QImage> m_coverPixels;
};

// The parts of the control that another control lies over. Parts of one control the same
// handler watches (a drawn thumb on its track) lie over each other on purpose.
QString CoverProblem(QWidget* w, const QList<QWidget*>& shown) {
    const QRect mine = RectInWindow(w);
    CoverProbe probe(w);
    const auto coverOf = [w](QWidget* hit) { return SharesHandler(w, hit) ? nullptr : hit; };
    for (QWidget* other : shown) {
        if (other == w || IsAncestorOf(w, other) || IsAncestorOf(other, w)) continue;
        const QRect overlap = RectInWindow(other).intersected(mine);
        if (overlap.isEmpty()) continue;
        if (const CoverProbe::Found f = probe.Find(overlap, true, coverOf); f.By)
            return QStringLiteral("%1 lies over it at %2 (of %3)")
                .arg(Describe(f.By), Rect(f.Where), Rect(mine));
    }
    return {};
}

// The part of r (in window coordinates) that w's frames leave in sight: every parent clips,
// a scrolled view to the part in sight.
QRect VisiblePart(const QWidget* w, QRect r) {
    for (const QWidget* p = w->parentWidget(); p && !r.isEmpty(); p = p->parentWidget()) {
        r = r.intersected(RectInWindow(p));
        if (p->isWindow()) break;
    }
    return r;
}

// The window paints a above b: of the two branches that hold them under their nearest common
// frame, a's comes later (neither holds the other).
bool PaintedAbove(const QWidget* a, const QWidget* b) {
    for (const QWidget* under = b; under->parentWidget(); under = under->parentWidget()) {
        const QWidget* common = under->parentWidget();
        if (!IsAncestorOf(common, a)) continue;
        const QWidget* over = a;
        while (over->parentWidget() != common) over = over->parentWidget();
        if (over == under) return false;
        const QObjectList& order = common->children();
        return order.indexOf(over) > order.indexOf(under);
    }
    return false;
}

// A label's text that a control a user acts on hides in part, painted over it: a button placed
// over the end of a caption. Only what a user sees is judged: the text's part in sight in its
// frames, against controls in sight over it that scroll with it (a page's text scrolled under a
// fixed strip comes out again as the user scrolls). A see-through click area over a caption, a
// control the same handler watches, and the label's buddy do not count; nor does a pixel or two.
QString UnderControlProblem(QWidget* w, const QList<QWidget*>& actedOn) {
    auto* label = qobject_cast<QLabel*>(w);
    if (!label) return {};
    const QRect ink = VisiblePart(label, LabelInk(label));
    if (ink.isEmpty()) return {};
    QWidget* view = ScrolledViewHolding(label);
    const auto coverOf = [&](QWidget* hit) -> QWidget* {
        for (QWidget* c = hit; c && !IsAncestorOf(c, label); c = c->parentWidget()) {
            if (!actedOn.contains(c)) continue;
            if (SharesHandler(label, c) || label->buddy() == c || !PaintedAbove(c, label) ||
                (view && !IsAncestorOf(view, c)))
                return nullptr;
            return c;
        }
        return nullptr;
    };
    constexpr int kLeastPoints = 3;
    const CoverProbe::Found f = CoverProbe(label).Find(ink, false, coverOf);
    if (f.Points < kLeastPoints) return {};
    return QStringLiteral("its text \"%1\" at %2 runs under %3, which hides %4 of it")
        .arg(label->text(), Rect(ink), Describe(f.By), Rect(f.Where));
}

// Something a user acts on: a control the program wired (a signal of its own connected, an event
// filter watching it), one that looks like a button something acts on, or an enabled input of
// Qt's own (a box to type in, a button, a list to choose from, a slider).
bool UserActsOn(QWidget* w) {
    if (ConnectedToAction(w)) return true;
    // One that lets the mouse through, itself or with what holds it, is reached through what
    // lies under it (a grid's cell through its row).
    for (const QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        if (p->testAttribute(Qt::WA_TransparentForMouseEvents)) return false;
    if (Watched(w)) return true;
    if (!ButtonLook(w).isEmpty() && ActsOnClick(w)) return true;
    // An input nothing is wired to, placed wholly off its parent, is out of a user's reach on
    // purpose (a box that parks the keyboard focus).
    if (!w->isEnabled() ||
        (w->parentWidget() && !w->geometry().intersects(w->parentWidget()->rect())))
        return false;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return !edit->isReadOnly();
    return qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
           qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSlider*>(w);
}

// A dialog that holds up its owner sits beside it, centred on it (across or down), or right
// under one of its controls, as a drop-down opens. Anywhere else over it, it hides the owner's
// content for no reason (a dialog left at the screen's corner). A window that leaves its owner
// usable may stand where the user or its last size left it.
QString PlacementProblem(QWidget* window) {
    if (!window->isModal()) return {};
    QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (!owner || owner == window || !owner->isVisible()) return {};
    const QRect frame = window->frameGeometry();
    const QRect of = owner->frameGeometry();
    if (!frame.intersects(of)) return {};
    QScreen* screen = ScreenOf(owner);
    const QRect centred =
        Platform::CentredOn(frame.size(), of, screen ? screen->availableGeometry() : QRect());
    constexpr int kSlack = 2;
    if (std::abs(frame.x() - centred.x()) <= kSlack || std::abs(frame.y() - centred.y()) <= kSlack)
        return {};
    for (QWidget* c : owner->findChildren<QWidget*>()) {
        if (!c->isVisible() || c->isWindow()) continue;
        const QRect g(c->mapToGlobal(QPoint(0, 0)), c->size());
        if (std::abs(frame.top() - (g.bottom() + 1)) <= kSlack &&
            frame.left() >= g.left() - kSlack && frame.left() <= g.right())
            return {};
    }
    return QStringLiteral(
               "the window %1 lies over its owner %2 %3, neither centred on it, beside it nor "
               "under one of its controls")
        .arg(Rect(frame), QString::fromLatin1(owner->metaObject()->className()), Rect(of));
}

// With REVIEW_DIR set, each swept window is kept as a picture for a person to look at, named
// after the test, the screen and a running number.
void SaveReviewPicture(QWidget* topLevel) {
    const QString dir = QString::fromLocal8Bit(qgetenv("REVIEW_DIR"));
    if (dir.isEmpty() || !topLevel || !topLevel->isVisible()) return;
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    QString name = info ? QStringLiteral("%1.%2").arg(QString::fromLatin1(info->test_suite_name()),
                                                      QString::fromLatin1(info->name()))
                        : QStringLiteral("sweep");
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    const QRect screen = ScreenOf(topLevel)->geometry();
    for (int n = 1;; ++n) {
        const QString path =
            QDir(dir).filePath(QStringLiteral("%1-%2x%3-%4-%5.png")
                                   .arg(name)
                                   .arg(screen.width())
                                   .arg(screen.height())
                                   .arg(n, 2, 10, QLatin1Char('0'))
                                   .arg(QString::fromLatin1(topLevel->metaObject()->className())));
        if (QFileInfo::exists(path)) continue;
        QDir().mkpath(dir);
        topLevel->grab().save(path);
        return;
    }
}

}  // namespace

QStringList SweepProblems(QWidget* topLevel) {
    QStringList problems;
    if (!topLevel || !topLevel->isVisible()) {
        problems << QStringLiteral("%1: the window is not shown").arg(Describe(topLevel));
        return problems;
    }
    const QString window = QString::fromLatin1(topLevel->metaObject()->className());
    if (QScreen* screen = ScreenOf(topLevel)) {
        const QRect frame = topLevel->frameGeometry();
        const QRect area = screen->availableGeometry();
        if (frame.width() > area.width() || frame.height() > area.height())
            problems << QStringLiteral("%1: the window %2 is larger than the screen %3")
                            .arg(window, Rect(frame), Rect(area));
        else if (!area.contains(frame))
            problems << QStringLiteral("%1: the window %2 starts outside the screen %3")
                            .arg(window, Rect(frame), Rect(area));
    }
    if (const QString place = PlacementProblem(topLevel); !place.isEmpty())
        problems << QStringLiteral("%1: %2").arg(window, place);
    // A menu draws its items itself: each shown item's text is drawn by a font.
    if (auto* menu = qobject_cast<QMenu*>(topLevel)) {
        for (QAction* a : menu->actions()) {
            if (!a->isVisible() || a->isSeparator()) continue;
            const QString text = Strip(a->text());
            if (const QString missing = MissingGlyphs(text, menu->font()); !missing.isEmpty())
                problems << QStringLiteral("%1: its item \"%2\" shows %3 that no font draws")
                                .arg(window, text, missing);
        }
    }
    QList<QWidget*> shown;
    for (QWidget* w : topLevel->findChildren<QWidget*>())
        if (w->isVisible() && !w->isWindow() && w->window() == topLevel) shown << w;
    if (const QString buttons = UntranslatedButtonsProblem(topLevel, shown); !buttons.isEmpty())
        problems << QStringLiteral("%1: %2").arg(window, buttons);
    QList<QWidget*> actedOn;
    for (QWidget* w : shown)
        if (!IsQtInternal(w) && UserActsOn(w)) actedOn << w;
    for (QWidget* w : shown) {
        if (IsQtInternal(w)) continue;
        for (const QString& problem :
             {FitProblem(w), actedOn.contains(w) ? QString() : FrameCutProblem(w),
              actedOn.contains(w) ? QString() : UnderControlProblem(w, actedOn),
              DeadButtonProblem(w), PictureProblem(w)})
            if (!problem.isEmpty()) problems << QStringLiteral("%1: %2").arg(Describe(w), problem);
        if (actedOn.contains(w)) {
            // A composite control (an editor of rows) larger than the view that scrolls it is
            // reached part by part, each part checked on its own.
            const bool composite = std::any_of(actedOn.begin(), actedOn.end(), [w](QWidget* c) {
                return c != w && IsAncestorOf(w, c);
            });
            if (composite && LargerThanItsView(w)) continue;
            if (auto r = Reachable(w); !r)
                problems << QString::fromStdString(r.message());
            else if (const QString cover = CoverProblem(w, shown); !cover.isEmpty())
                problems << QStringLiteral("%1: %2").arg(Describe(w), cover);
        } else if (const QString glyphs = GlyphProblem(w); !glyphs.isEmpty()) {
            problems << QStringLiteral("%1: %2").arg(Describe(w), glyphs);
        }
    }
    return problems;
}

QStringList ContrastProblems(QWidget* topLevel) {
    QStringList problems;
    if (!topLevel) return problems;
    for (QWidget* w : topLevel->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->isWindow() || w->window() != topLevel || IsQtInternal(w))
            continue;
        if (const QString problem = ContrastProblem(w); !problem.isEmpty())
            problems << QStringLiteral("%1: %2").arg(Describe(w), problem);
    }
    return problems;
}

testing::AssertionResult Sweep(QWidget* topLevel) {
    SaveReviewPicture(topLevel);
    const QStringList problems = SweepProblems(topLevel);
    if (problems.isEmpty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << problems.size() << " problem(s):\n"
                                       << problems.join(QLatin1Char('\n')).toStdString();
}

namespace {
// What a user could notice of the program at this moment: its shown windows, where they stand
// and what they show, and the dialogs the test's recorders were asked for.
QByteArray Noticeable(const std::function<QByteArray()>& state) {
    QByteArray s;
    for (QWidget* t : QApplication::topLevelWidgets()) {
        if (!t->isVisible()) continue;
        const QImage img = t->grab().toImage();
        s += QByteArray(t->metaObject()->className()) + Rect(t->frameGeometry()).toLatin1() +
             QByteArray::number(qHashBits(img.constBits(), std::size_t(img.sizeInBytes())));
    }
    s += QByteArray::number(qulonglong(TestSupport::MessageBoxes().Shown().size())) + ' ' +
         QByteArray::number(qulonglong(TestSupport::FileDialogs().Asked().size()));
    if (state) s += state();
    return s;
}
}  // namespace

QStringList InertControls(const QList<QWidget*>& controls,
                          const std::function<QByteArray()>& state) {
    QStringList inert;
    CancelWaits();
    for (const QPointer<QWidget> control : controls) {
        if (!control || !control->isVisible() || !control->isEnabled()) continue;
        // Over it first: a look that follows the pointer is no answer to the click.
        if (!Hover(control, control->rect().center())) continue;  // the sweep tells why
        const QString name = Describe(control);
        const QByteArray before = Noticeable(state);
        bool opened = false;
        const auto close = [&opened](QWidget* w) {
            opened = true;
            (void)Key(w, Qt::Key_Escape);
            if (w->isVisible()) w->close();
        };
        WhenModal(close);
        WhenPopup(close);
        const bool clicked = Click(control);
        QCoreApplication::processEvents();
        CancelWaits();
        if (clicked && !opened && Noticeable(state) == before)
            inert << QStringLiteral("%1: a click on it changed nothing a user could notice")
                         .arg(name);
    }
    return inert;
}

QStringList DisabledControls(QWidget* topLevel) {
    QStringList disabled;
    for (QWidget* w : topLevel->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->isWindow() || w->window() != topLevel || IsQtInternal(w) ||
            w->isEnabled())
            continue;
        // Named once, where the disabling starts: a disabled frame's controls go with it.
        if (w->parentWidget() && !w->parentWidget()->isEnabled()) continue;
        const bool input = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                           qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                           qobject_cast<QAbstractSlider*>(w);
        if (input || ConnectedToAction(w) || Watched(w) || !ButtonLook(w).isEmpty())
            disabled << Describe(w);
    }
    return disabled;
}

QStringList NumberBoxesTakingLetters(QWidget* topLevel) {
    static const QRegularExpression number(QStringLiteral("^\\s*-?\\d+([.,]\\d*)?\\s*$"));
    QStringList taking;
    for (const QPointer<QLineEdit> box : topLevel->findChildren<QLineEdit*>()) {
        if (!box || !box->isVisible() || !box->isEnabled() || box->isReadOnly() ||
            box->window() != topLevel || IsQtInternal(box))
            continue;
        const QString before = box->text();
        if (!number.match(before).hasMatch()) continue;
        const QString name = QStringLiteral("%1 (in %2)").arg(
            Describe(box), box->parentWidget() ? Describe(box->parentWidget()) : QString());
        const std::size_t told = TestSupport::MessageBoxes().Shown().size();
        bool asked = false;
        WhenModal([&asked](QWidget* d) {
            asked = true;
            (void)Key(d, Qt::Key_Escape);
        });
        const bool typed = Type(box, QStringLiteral("x"), false);
        CancelWaits();
        if (!box) continue;
        asked = asked || TestSupport::MessageBoxes().Shown().size() != told;
        if (typed && !asked && box->text().contains(QLatin1Char('x')))
            taking << QStringLiteral("%1: it took the letter typed into it (\"%2\") unsaid")
                          .arg(name, box->text());
        const QSignalBlocker quiet(box.data());
        box->setText(before);
    }
    return taking;
}

}  // namespace UserDriver
