// eqwizard/cursors/verticaldragline.h — VerticalDragLine: a yellow vertical drag line with a grab
// arrow near its top; only the grab picture takes the mouse. Sizes in twips. The control covers
// only its line and its arrow: what lies beneath the rest of it stays within reach.
#pragma once
#include <QWidget>

class VerticalDragLine : public QWidget {
    Q_OBJECT
public:
    explicit VerticalDragLine(QWidget* parent = nullptr);
    // Size in twips; the line stays at 120 twips from the left, the picture's top at 0.1 x height.
    void SetTwipsSize(double widthTwips, double heightTwips);
    void SetHeightPx(int h);
    QRect GrabRect() const;  // the grab picture, in the control's pixels
    // Column of the line in the control's pixels (by default its middle, 120 twips). A control
    // pushed back inside its parent at an edge keeps its line where it belongs; a column beyond
    // the control's width is drawn on its last column.
    void SetLineX(int px);
    int LineX() const { return m_lineX; }
    bool Pressed() const { return m_pressed; }
signals:
    // Button, Shift, X and Y in twips from the grab picture's top-left corner.
    void mMouseDown(qint16 mButton, qint16 mShift, float mX, float mY);  // event 1
    void mMouseMove(qint16 mButton, qint16 mShift, float mX, float mY);  // event 2
    void mMouseUp(qint16 mButton, qint16 mShift, float mX, float mY);    // event 3

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;  // the mask follows the line and the arrow
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void UpdateMask();
    int ShownLineX() const;
    bool m_pressed = false;
    int m_lineX;
};
