/*
 * Draws the parts a parameter grid is built from: a row with three framed cells, and a push
 * button. The row paints its cell frames itself, beneath real QLineEdit children, from rectangles
 * and border colours that its owner sets. The button keeps its caption, colours and clickable
 * state, repaints when they change, and turns a left press and release into Clicked.
 */
#include "eqwizard/widgets/gridparts.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include "common/widgets/uilayout.h"

namespace eqwizard {
namespace {
const QColor kRowBack{20, 20, 20};
const QColor kNormalBorder{130, 129, 132};

QRect Px(const QRectF& t) {
    using UiLayout::Px;
    return QRect(Px(t.left()), Px(t.top()), Px(t.width()), Px(t.height()));
}
}  // namespace

GridRowFrame::GridRowFrame(QWidget* parent) : QWidget(parent) {
    Border.fill(kNormalBorder);
    for (auto*& t : Text) {
        t = new QLineEdit(this);
        t->setFrame(false);
        t->setAlignment(Qt::AlignCenter);
        t->setFont(UiLayout::DesignFont(9.75, false));
        t->setStyleSheet(QStringLiteral(
            "QLineEdit { background: black; color: rgb(192,192,192); border: none; padding: 0; }"));
        t->setCursor(UiLayout::PointerCursor(99));
        t->raise();  // the text boxes lie above the cell frames
    }
}

void GridRowFrame::SetBorder(int col, const QColor& c) {
    if (Border[col] == c) return;
    Border[col] = c;
    update();
}

void GridRowFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kRowBack);
    for (int c = 0; c < 3; ++c) {
        // A cell has no frame rectangle until the owner's layout sets one.
        if (Shape[c].isEmpty()) continue;
        p.setPen(Border[c]);
        p.setBrush(Qt::black);
        // With a one-pixel pen drawRect covers one pixel more than the given width and height,
        // hence the -1.
        p.drawRect(Px(Shape[c]).adjusted(0, 0, -1, -1));
    }
}

GridButton::GridButton(const QString& caption, QWidget* parent)
    : QWidget(parent), m_caption(caption) {
    setFont(UiLayout::DesignFont(8.25, true));
    setCursor(UiLayout::PointerCursor(99));
}

void GridButton::SetCaption(const QString& caption) {
    m_caption = caption;
    update();
}

void GridButton::SetLook(const QColor& fill, const QColor& border) {
    if (m_fill == fill && m_border == border) return;
    m_fill = fill;
    m_border = border;
    update();
}

// Qt's own enabled state is not touched: the widget still receives the mouse, and only the caption
// colour and the emitting of Clicked change.
void GridButton::SetClickable(bool on) {
    if (m_clickable == on) return;
    m_clickable = on;
    update();
}

std::vector<Platform::PaintedText> GridButton::Texts() const {
    return {{m_caption, font(), rect(), Qt::AlignCenter, rect().adjusted(1, 1, -1, -1)}};
}

void GridButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(m_border);
    p.setBrush(m_fill);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    // A disabled caption label is drawn greyed, as the toolkit draws disabled labels.
    p.setPen(m_clickable ? QColor(Qt::black) : QColor(128, 128, 128));
    // Painting uses the same record that Texts hands out, so the two cannot differ in caption,
    // font or place.
    const Platform::PaintedText caption = Texts().front();
    p.setFont(caption.Font);
    p.drawText(caption.Drawn, caption.Flags, caption.Text);
}

void GridButton::mousePressEvent(QMouseEvent* e) { m_pressed = e->button() == Qt::LeftButton; }

void GridButton::mouseReleaseEvent(QMouseEvent* e) {
    const bool click = m_pressed && e->button() == Qt::LeftButton &&
                       rect().contains(e->position().toPoint());
    m_pressed = false;
    // Clickability is tested at release, so switching the button off during a press cancels the
    // click.
    if (click && m_clickable) emit Clicked();
}

}  // namespace eqwizard
