// eqwizard/widgets/wizardchoicebox.h — ChoiceBox: the tool's combo look (caption at the left, arrow
// at the right). It holds no list: on Click the host pops up its menu and writes back the caption.
// Unlike the control program's selector it follows every resize and keeps its look when disabled.
#pragma once
#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>

#include "common/widgets/uilayout.h"
#include "platform/paintedtext.h"

namespace eqwizard {

// The rounded caption box both the combo and the caption box are made of.
class CaptionBox : public QWidget, public Platform::PaintedTexts {
    Q_OBJECT
public:
    // Sizes in twips, colours as 0xBBGGRR values.
    void Initialize(const QString& tCaption, qint16 tFontSize, const QString& ttoolTip,
                    quint32 tBackColor, quint32 tForeColor, bool tEnable, float tHeight,
                    float tWidth);
    void cCaption(const QString& tCaption);
    // Gates Click and sets the pointer (hand or default arrow); the look does not change.
    void eEnabled(bool tEnable);

    bool myEnable = false;
    QString MyCaption;

    QRectF CaptionRectTwips() const;
    // The caption as drawn: one too long for the box ends in an ellipsis before the arrow (or
    // the box's right edge); MyCaption keeps the whole text.
    QString ShownCaption() const;
    QColor CaptionColor() const { return m_fore; }
    // The caption as drawn, before the arrow (or inside the box's border).
    std::vector<Platform::PaintedText> Texts() const override;

signals:
    void Click();  // event 1

protected:
    CaptionBox(bool withArrow, QWidget* parent);
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void LayoutBox();
    // Caption raised by this many units of 15 twips.
    virtual double CaptionRaise() const = 0;

    bool m_withArrow;
    QColor m_back{0, 0, 0};
    QColor m_fore{192, 192, 192};
    QPointF m_captionPos;  // twips
    QPointF m_arrowPos;    // twips
    UiLayout::LeftClick m_click;
};

class ChoiceBox : public CaptionBox {
    Q_OBJECT
public:
    explicit ChoiceBox(QWidget* parent = nullptr) : CaptionBox(true, parent) {}
    // Raises the caption by tCenter × 15 twips (a negative count lowers it); lays out again.
    void Center(qint16 tCenter);
    void MousePointer(qint16 mpointer);
    QRectF ArrowRectTwips() const;

protected:
    double CaptionRaise() const override { return m_centerOffset; }

private:
    qint16 m_centerOffset = 0;
    friend class CaptionBox;
};

}  // namespace eqwizard
