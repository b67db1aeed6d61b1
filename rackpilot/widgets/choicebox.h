// rackpilot/widgets/choicebox.h — ChoiceBox: selector face showing the current choice and an
// arrow. It holds no list: on Click the host opens its own menu and writes back the caption.
#pragma once
#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>

#include "common/widgets/uilayout.h"
#include "platform/paintedtext.h"

class ChoiceBox : public QWidget, public Platform::PaintedTexts {
    Q_OBJECT
public:
    explicit ChoiceBox(QWidget* parent = nullptr);

    // Sizes in twips, colours as 0xBBGGRR values.
    void Initialize(const QString& tCaption, qint16 tFontSize, const QString& ttoolTip,
                    quint32 tBackColor, quint32 tForeColor, bool tEnable, float tHeight,
                    float tWidth);
    void cCaption(const QString& tCaption);
    // Gates Click; caption grey 192 when enabled, 128 when not.
    void eEnabled(bool tEnable);
    // Raises the caption by tCenter × 15 twips and lays the selector out again.
    void Center(qint16 tCenter);
    void MousePointer(qint16 mpointer);

    QString Caption() const { return m_caption; }
    QColor CaptionColor() const { return m_fore; }
    QRectF CaptionRectTwips() const;  // caption label, twips
    QRectF ArrowRectTwips() const;    // arrow picture, twips
    // The caption, left of the arrow.
    std::vector<Platform::PaintedText> Texts() const override;

signals:
    void Click();  // event 1

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void LayoutCombo();
    QSizeF CaptionSizeTwips() const;

    bool m_enabled = false;
    QString m_caption;
    qint16 m_centerOffset = 0;
    QColor m_back{0, 0, 0};
    QColor m_fore{192, 192, 192};
    // Laid out by LayoutCombo only, in twips: the selector does not follow later resizes.
    QRectF m_face;
    QPointF m_captionPos;
    QPointF m_arrowPos;
    UiLayout::LeftClick m_click;
};
