// common/widgets/choicebox.h — CaptionBox: a rounded box with a caption at its left; ChoiceBox: the
// selector, a caption box with an arrow at the right. Neither holds a list: on Click the host
// opens its own menu and writes the choice back as the caption. Each program gives it its look.
#pragma once
#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>

#include "common/widgets/clickbutton.h"

class CaptionBox : public ClickButton {
    Q_OBJECT
public:
    // How a program draws and lays out its boxes.
    struct Look {
        bool Bold = false;             // caption font
        bool DimWhenDisabled = false;  // eEnabled greys the caption (192 enabled, 128 not)
        bool ElideCaption = false;     // a caption too long for the box ends in an ellipsis
        bool FollowsResize = false;    // laid out on every resize, not only by Initialize/Center
        QColor Arrow{128, 128, 128};
        QPointF ArrowInset;  // px the arrow triangle keeps from its picture's top and sides
    };
    static Look ControlLook();  // rackpilot's: bold, dims when disabled, laid out once
    static Look ToolLook();     // eqwizard's: keeps its look, follows resizes, elides

    // Sizes in twips, colours as 0xBBGGRR values. The fore colour holds until eEnabled's next
    // call where the look dims the caption.
    void Initialize(const QString& tCaption, qint16 tFontSize, const QString& ttoolTip,
                    quint32 tBackColor, quint32 tForeColor, bool tEnable, float tHeight,
                    float tWidth);
    void cCaption(const QString& tCaption);
    // Gates Click and sets the pointer (hand or default arrow).
    void eEnabled(bool tEnable);
    void MousePointer(qint16 mpointer);

    bool myEnable = false;
    QString MyCaption;

    QColor CaptionColor() const { return m_fore; }
    QRectF CaptionRectTwips() const;
    // The caption as drawn: with an elided look, one too long for the box ends in an ellipsis
    // before the arrow (or the box's right edge), keeping a trailing " *" change mark in sight.
    QString ShownCaption() const;
    // The caption as drawn, before the arrow (or inside the box's border).
    std::vector<Platform::PaintedText> Texts() const override;

protected:
    CaptionBox(const Look& look, bool withArrow, QWidget* parent);
    bool TakesClick() const override { return myEnable; }
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void LayoutBox();
    // Caption raised by this many units of 15 twips.
    virtual double CaptionRaise() const = 0;

    Look m_look;
    bool m_withArrow;
    QColor m_back{0, 0, 0};
    QColor m_fore{192, 192, 192};
    // Laid out by LayoutBox, in twips.
    QRectF m_face;
    QPointF m_captionPos;
    QPointF m_arrowPos;
};

class ChoiceBox : public CaptionBox {
    Q_OBJECT
public:
    explicit ChoiceBox(QWidget* parent = nullptr);  // the control look
    ChoiceBox(const Look& look, QWidget* parent);

    // Raises the caption by tCenter × 15 twips (a negative count lowers it); lays out again.
    void Center(qint16 tCenter);
    QRectF ArrowRectTwips() const;

protected:
    double CaptionRaise() const override { return m_centerOffset; }

private:
    qint16 m_centerOffset = 0;
    friend class CaptionBox;
};
