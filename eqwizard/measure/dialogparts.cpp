/*
 * Builds dialog controls from twips and VB colour values, converting both to Qt's pixels and
 * colours. Tick boxes are plain labels whose text is their only state: ShowCheck writes one of two
 * symbols and IsTicked reads it back.
 */
#include "eqwizard/measure/dialogparts.h"

#include <QLabel>
#include <QPalette>

#include "platform/color.h"
#include "platform/twips.h"

namespace eqwizard::DialogParts {

namespace {
// IsTicked compares against this exact text, so a box whose text is set in another way counts as
// not ticked.
const QString kTicked = QStringLiteral("\u2611");
const QString kEmpty = QStringLiteral("\u2610");
}  // namespace

void SetSizeTwips(QWidget* dialog, int width, int height, quint32 backColor) {
    dialog->setFixedSize(Platform::TwipsToPx(width), Platform::TwipsToPx(height));
    QPalette p = dialog->palette();
    p.setColor(QPalette::Window, Platform::ColorFromVb(backColor));
    dialog->setPalette(p);
    // A child widget does not paint its palette's Window colour unless this is on.
    dialog->setAutoFillBackground(true);
}

void PlaceTwips(QWidget* w, int left, int top, int width, int height) {
    w->move(Platform::TwipsToPx(left), Platform::TwipsToPx(top));
    // A negative width or height, as in the defaults, moves the widget and leaves its size alone.
    if (width >= 0 && height >= 0)
        w->resize(Platform::TwipsToPx(width), Platform::TwipsToPx(height));
}

QLabel* Label(QWidget* parent, const QString& text, int left, int top, int width, int height,
              quint32 color, bool bold) {
    // The parent owns the label and deletes it.
    auto* l = new QLabel(text, parent);
    PlaceTwips(l, left, top, width, height);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Platform::ColorFromVb(color));
    l->setPalette(p);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    l->setWordWrap(true);
    return l;
}

void ShowCheck(QLabel* box, bool ticked) { box->setText(ticked ? kTicked : kEmpty); }

bool IsTicked(const QLabel* box) { return box->text() == kTicked; }

}  // namespace eqwizard::DialogParts
