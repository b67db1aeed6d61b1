// eqwizard/cursors/markerhandle.h — a marker handle of the plot (EQ-target and post-EQ band
// markers, target segment dots): an 8 x 8 pixel shape with border and fill colours that also
// takes the mouse, reporting X and Y in twips from its top-left corner.
#pragma once
#include <QColor>
#include <QWidget>

class MarkerHandle : public QWidget {
    Q_OBJECT
public:
    enum class Shape { Circle, RoundedSquare };
    explicit MarkerHandle(Shape shape, QWidget* parent = nullptr);
    void SetFillColor(quint32 vb);    // &HBBGGRR, written only when it differs
    void SetBorderColor(quint32 vb);
    quint32 FillColor() const { return m_fill; }
    quint32 BorderColor() const { return m_border; }
signals:
    void MouseDown(qint16 Button, qint16 Shift, float X, float Y);
    void MouseMove(qint16 Button, qint16 Shift, float X, float Y);
    void MouseUp(qint16 Button, qint16 Shift, float X, float Y);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    Shape m_shape;
    quint32 m_fill = 0, m_border = 0x00FF00;
    bool m_pressed = false;
};

// The pointing-hand pointer of every clickable handle (32 x 32, hot spot 12, 1).
QCursor HandPointer();
// Button and modifier values of a mouse event as the handles report them (1 left, 2 right, 4
// middle; 1 shift, 2 ctrl, 4 alt).
qint16 VbButton(Qt::MouseButtons b);
qint16 VbShift(Qt::KeyboardModifiers m);
