// eqwizard/widgets/gridparts.h — the child parts of GridTab: one row frame with its three cell
// frames and text cells, and a button of the button strip.
#pragma once
#include <QColor>
#include <QRectF>
#include <QWidget>
#include <array>

#include "platform/paintedtext.h"

class QLineEdit;

namespace eqwizard {

// One row slot: three cell frames (drawn) and three borderless text cells over them.
class GridRowFrame : public QWidget {
    Q_OBJECT
public:
    explicit GridRowFrame(QWidget* parent);
    std::array<QLineEdit*, 3> Text{};
    std::array<QRectF, 3> Shape{};  // twips, in the row
    std::array<QColor, 3> Border;
    // Border of one cell frame, written only when it differs.
    void SetBorder(int col, const QColor& c);

protected:
    void paintEvent(QPaintEvent*) override;
};

// A rounded button body with its centred caption; clicks count only while enabled.
class GridButton : public QWidget, public Platform::PaintedTexts {
    Q_OBJECT
public:
    GridButton(const QString& caption, QWidget* parent);
    std::vector<Platform::PaintedText> Texts() const override;  // the caption, in the body
    void SetCaption(const QString& caption);
    void SetLook(const QColor& fill, const QColor& border);
    bool Clickable() const { return m_clickable; }
    void SetClickable(bool on);
    QColor Fill() const { return m_fill; }
signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QString m_caption;
    QColor m_fill{100, 100, 100};
    QColor m_border{82, 99, 131};
    bool m_clickable = true;
    bool m_pressed = false;
};

}  // namespace eqwizard
