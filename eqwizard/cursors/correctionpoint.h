// eqwizard/cursors/correctionpoint.h — CorrectionPoint: a 9 x 9 pixel correction point, a diamond
// outline (normal) or a filled diamond (selected), in RGB(250, 160, 28).
#pragma once
#include <QWidget>

class CorrectionPoint : public QWidget {
    Q_OBJECT
public:
    explicit CorrectionPoint(QWidget* parent = nullptr);
    // 0 normal look, 1 selected look; also forces the 9 x 9 pixel size.
    void FillColor(qint16 indexColor);
    qint16 Look() const { return m_look; }
signals:
    void mMouseDown(qint16 mButton, qint16 mShift, float mX, float mY);  // event 1
    void mMouseMove(qint16 mButton, qint16 mShift, float mX, float mY);  // event 2
    void mMouseUp(qint16 mButton, qint16 mShift, float mX, float mY);    // event 3

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    qint16 m_look = 0;
    bool m_pressed = false;
};
