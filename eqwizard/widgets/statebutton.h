// eqwizard/widgets/statebutton.h — StateButton: a self-painted flat button whose face
// shows the active (amber) or inactive (grey, slate-blue edge) scheme; one Click event.
#pragma once
#include <QColor>
#include <QWidget>

#include "common/widgets/clickbutton.h"
#include "eqwizard/widgets/paintkit.h"

namespace eqwizard {

class StateButton : public ClickButton {
    Q_OBJECT
public:
    explicit StateButton(QWidget* parent = nullptr);
    // Sizes in twips; tLabelColor as &HBBGGRR.
    void Initialize(qint16 tFontSize, qint16 tActive, const QString& tlabel,
                    const QString& ttoolTip, quint32 tLabelColor, float tHeight, float tWidth);
    void ToolTip(const QString& ttoolTip);
    void PrintBtn(qint16 tActive, const QString& tlabel);
    void eCaption(const QString& tlabel);
    // Only the click area: the look stays.
    void Enabled(bool tEnabled);

    const PaintKit::DibSurface& Surface() const { return m_surface; }
    QString Caption() const { return m_caption; }
    // The caption, centred on the face.
    std::vector<Platform::PaintedText> Texts() const override;

protected:
    bool TakesClick() const override { return m_clickEnabled; }
    // Clicks count on the painted face only.
    QRect ClickArea() const override { return QRect(0, 0, m_surface.Width(), m_surface.Height()); }
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void RequestLayout();
    void LayoutButton();

    qint16 m_fontSize = 8;
    qint16 m_active = 0;
    bool m_redraw = false;
    bool m_clickEnabled = true;
    QString m_caption;
    QColor m_labelColor{0, 0, 0};
    PaintKit::DibSurface m_surface;
};

}  // namespace eqwizard
