// common/widgets/flatpushbutton.h — FlatPushButton: flat two-state push button. The host decides
// the look (eStatus); the button only reports clicks.
#pragma once
#include <QColor>
#include <QString>
#include <QWidget>

#include "common/widgets/clickbutton.h"

class FlatPushButton : public ClickButton {
    Q_OBJECT
    // The painted caption, as accessibility and the tests' dialog answers read it.
    Q_PROPERTY(QString Caption READ Caption)
public:
    explicit FlatPushButton(QWidget* parent = nullptr);

    // Sets up the whole button; sizes in twips, colours as 0xBBGGRR values.
    void Initialize(const QString& tCaption, qint16 tFontSize, const QString& ttoolTip,
                    qint16 tStatus, quint32 tBackColor, quint32 tForeColor, bool tEnable,
                    float tHeight, float tWidth);
    void myWait(qint16 tMousePointer);
    // New caption; its left edge stays until the next eStatus or size change centres it.
    void cCaption(const QString& tCaption);
    void cToolTipText(const QString& ttoolTip);
    // Gates Click and sets the pointer (hand or default); the look does not change.
    void eEnabled(bool tEnable);
    // Status 1 is the active look, any other value the normal look; centres the caption.
    void eStatus(qint16 tStatus, const QString& tCaption);
    void MousePointer(qint16 mpointer);

    qint16 Status() const { return m_status; }
    QString Caption() const { return m_caption; }
    bool ClickEnabled() const { return m_enabled; }
    QColor FaceFill() const;
    QColor FaceBorder() const;
    QRect CaptionRect() const;  // px, in the button's coordinates
    // The caption, drawn at CaptionRect, inside the face within the border.
    std::vector<Platform::PaintedText> Texts() const override;

protected:
    bool TakesClick() const override { return m_enabled; }
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QSize CaptionSize() const;
    void CentreCaption();

    bool m_enabled = false;
    QString m_caption;
    qint16 m_status = 0;
    QColor m_back{0, 0, 0};
    QColor m_fore{192, 192, 192};
    QPoint m_captionPos;  // px; top-left of the caption
};
