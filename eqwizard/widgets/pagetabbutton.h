// eqwizard/widgets/pagetabbutton.h — PageTabButton: a page-tab button, a black rounded body whose
// outline and caption turn amber while selected (status 1) and grey otherwise.
#pragma once
#include <QColor>
#include <QPointF>
#include <QWidget>

#include "common/widgets/clickbutton.h"

namespace eqwizard {

class PageTabButton : public ClickButton {
    Q_OBJECT
public:
    explicit PageTabButton(QWidget* parent = nullptr);
    // Sizes in twips, colours &HBBGGRR; the status sets the caption colour again.
    void Initialize(const QString& tCaption, qint16 tFontSize, const QString& ttoolTip,
                    qint16 tStatus, quint32 tBackColor, quint32 tForeColor, bool tEnable,
                    float tHeight, float tWidth);
    void cCaption(const QString& tCaption);  // keeps the caption's left edge
    void eEnabled(bool tEnable);
    void eStatus(qint16 tStatus, const QString& tCaption);

    bool myEnable = false;
    QString MyCaption;
    qint16 myStatus = 0;

    QColor OutlineColor() const { return m_outline; }
    QColor CaptionColor() const { return m_fore; }
    QPointF CaptionPos() const { return m_captionPos; }  // twips
    // The caption, inside the tab's border.
    std::vector<Platform::PaintedText> Texts() const override;

protected:
    bool TakesClick() const override { return myEnable; }
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QSizeF CaptionSize() const;  // twips

    QColor m_back{0, 0, 0};
    QColor m_fore{192, 192, 192};
    QColor m_outline{192, 192, 192};
    QPointF m_captionPos;
};

}  // namespace eqwizard
