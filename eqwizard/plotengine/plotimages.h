// eqwizard/plotengine/plotimages.h — the plots' picture bank (toolbar tools in their normal,
// active and disabled looks, axis-box frames, lin/log buttons, legend boxes) drawn with
// QPainter, and the clickable toolbar image.
#pragma once
#include <QLabel>
#include <QPixmap>

enum class PlotPic {
    ToOriginal, Zoom, Shift, ZoomMeno, ZoomPiu, Adapt, Undo, Redo, Text, Log, Lin, Check, Edit,
    PlotTypeBox
};

// Picture index as the bank numbers them (Shift: 0/1 vertical normal/active, 2/3 horizontal,
// 4 disabled; Text: 0 empty frame, 3 frame "-180", 4 frame "180"; Log/Lin/Check/Edit: 0, 1).
QPixmap BankPicture(PlotPic pic, int index);

// A toolbar picture that reports presses and clicks while enabled (disabled: nothing).
class PlotImage : public QLabel {
    Q_OBJECT
public:
    explicit PlotImage(QWidget* parent = nullptr);
    void ShowPicture(PlotPic pic, int index);  // written only when it changes
    PlotPic Picture() const { return m_pic; }
    int PictureIndex() const { return m_index; }
signals:
    void MouseDown(qint16 Button, qint16 Shift, float X, float Y);
    void MouseUp(qint16 Button, qint16 Shift, float X, float Y);
    void Click();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    PlotPic m_pic = PlotPic::Zoom;
    int m_index = -1;
};
