/*
 * Builds clickable captions and switches shapes between a lit and a normal look. A button is a
 * shape with a ClickLabel laid over it, both children of the same parent, and SetMark relies on
 * that to find the captions it must recolour. The fill colour is the only record of the state, so
 * IsMarked reads it back from the shape.
 */
#include "rackpilot/settings/settingsparts.h"

#include <QMouseEvent>

#include "rackpilot/editwin/designparts.h"

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_TranslucentBackground);
    setFont(UiLayout::DesignFont(8, true));
    EditDesign::SetTextColor(this, UiLayout::kCaption);
    setCursor(UiLayout::PointerCursor(99));
}

void ClickLabel::mousePressEvent(QMouseEvent* e) { m_click.Press(e); }

void ClickLabel::mouseReleaseEvent(QMouseEvent* e) {
    // Release runs before the enabled test, so m_click sees the end of each press even when no
    // Click follows.
    if (m_click.Release(e, rect()) && isEnabled()) emit Click();
}

namespace SettingsParts {

ClickLabel* MakeButton(QWidget* parent, const QString& caption, double left, double top,
                       double width, double height, QWidget** shape) {
    QWidget* s = EditDesign::MakeShape(parent, left, top, width, height, UiLayout::kDarkFill,
                                       UiLayout::kDarkBorder);
    if (shape) *shape = s;
    auto* l = new ClickLabel(caption, parent);
    UiLayout::Place(l, left, top, width, height);
    // The caption must lie above the shape, or the shape would cover it and take the mouse.
    l->raise();
    return l;
}

void SetMark(QWidget* shape, bool on) {
    if (!shape) return;
    EditDesign::SetShapeColors(shape, on ? UiLayout::kLit : UiLayout::kDarkFill,
                               on ? UiLayout::kLit : UiLayout::kDarkBorder);
    // The captions drawn over the shape turn dark on the orange fill, where light grey is
    // hard to read.
    QWidget* parent = shape->parentWidget();
    if (!parent) return;
    // Only direct children lying wholly inside the shape are recoloured. A caption of exactly the
    // same size counts as inside.
    for (QLabel* caption : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (caption != shape && shape->geometry().contains(caption->geometry()))
            EditDesign::SetTextColor(caption, on ? EditDesign::kWindowBack : UiLayout::kCaption);
    }
}

bool IsMarked(const QWidget* shape) {
    return shape && EditDesign::ShapeFill(shape) == UiLayout::kLit;
}

}  // namespace SettingsParts
