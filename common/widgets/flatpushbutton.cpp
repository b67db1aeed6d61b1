/*
 * Paints a flat button whose face colours follow a status number, while a separate enabled flag
 * decides whether clicks are reported. The caption's position is stored, not worked out at paint
 * time: CentreCaption derives it from the present font, text and size, and Texts and paintEvent
 * only read it. Code that changes one of these three must call CentreCaption afterwards if the
 * caption is to stay centred.
 */
#include "common/widgets/flatpushbutton.h"

#include <QFontMetrics>
#include <QPainter>

#include "common/widgets/uilayout.h"
#include "platform/color.h"

FlatPushButton::FlatPushButton(QWidget* parent) : ClickButton(parent) {
    setFont(UiLayout::DesignFont(8.25, true));
}

void FlatPushButton::Initialize(const QString& tCaption, qint16 tFontSize, const QString& ttoolTip,
                                qint16 tStatus, quint32 tBackColor, quint32 tForeColor,
                                bool tEnable, float tHeight, float tWidth) {
    setToolTip(ttoolTip);
    eEnabled(tEnable);
    // The font has to be in place before eStatus, which measures the caption with it.
    setFont(UiLayout::DesignFont(tFontSize, true));
    m_fore = Platform::ColorFromVb(tForeColor);
    eStatus(tStatus, tCaption);
    m_back = Platform::ColorFromVb(tBackColor);
    resize(UiLayout::Px(tWidth), UiLayout::Px(tHeight));
    // eStatus centred the caption for the old size. The resize event cannot be relied on here, as
    // an unchanged size raises none and a hidden widget gets it later.
    CentreCaption();
    update();
}

void FlatPushButton::myWait(qint16 tMousePointer) { MousePointer(tMousePointer); }

void FlatPushButton::cCaption(const QString& tCaption) {
    m_caption = tCaption;
    setAccessibleName(tCaption);  // what screen readers and the test driver read as its text
    update();
}

void FlatPushButton::cToolTipText(const QString& ttoolTip) { setToolTip(ttoolTip); }

void FlatPushButton::eEnabled(bool tEnable) {
    m_enabled = tEnable;
    MousePointer(tEnable ? 99 : 0);
}

void FlatPushButton::eStatus(qint16 tStatus, const QString& tCaption) {
    m_status = tStatus;
    m_caption = tCaption;
    setAccessibleName(tCaption);
    CentreCaption();
    update();
}

void FlatPushButton::MousePointer(qint16 mpointer) { setCursor(UiLayout::PointerCursor(mpointer)); }

QColor FlatPushButton::FaceFill() const {
    return m_status == 1 ? UiLayout::kLit : UiLayout::kDarkFill;
}

// In status 1 the border has the fill's colour, so no outline shows.
QColor FlatPushButton::FaceBorder() const {
    return m_status == 1 ? UiLayout::kLit : UiLayout::kDarkBorder;
}

QSize FlatPushButton::CaptionSize() const {
    const QFontMetrics fm(font());
    return QSize(fm.horizontalAdvance(m_caption), fm.height());
}

QRect FlatPushButton::CaptionRect() const { return QRect(m_captionPos, CaptionSize()); }

void FlatPushButton::CentreCaption() {
    const QSize c = CaptionSize();
    // A caption wider than the button starts left of it: 100 px in an 80 px button gives -10, and
    // both ends are cut evenly.
    m_captionPos =
        QPoint(int(width() * 0.5 - c.width() * 0.5), int(height() * 0.5 - c.height() * 0.5));
}

void FlatPushButton::resizeEvent(QResizeEvent*) { CentreCaption(); }

std::vector<Platform::PaintedText> FlatPushButton::Texts() const {
    return {{m_caption, font(), CaptionRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
             rect().adjusted(1, 1, -1, -1)}};
}

void FlatPushButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), m_back);
    p.setPen(FaceBorder());
    p.setBrush(FaceFill());
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.setPen(m_fore);
    for (const Platform::PaintedText& t : Texts()) p.drawText(t.Drawn, t.Flags, t.Text);
}
