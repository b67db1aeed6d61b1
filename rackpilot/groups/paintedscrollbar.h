// rackpilot/groups/paintedscrollbar.h — PaintedScrollBar: the owner-drawn vertical scroll bar of
// the group window's member list. Arrows step the value with auto-repeat (first repeat after 400
// ms, then every repeat step), the thumb drags it; setting the value by program raises nothing.
#pragma once
#include <QWidget>
#include <array>

#include "common/widgets/repeattimer.h"

class QLabel;

class PaintedScrollBar : public QWidget {
    Q_OBJECT
public:
    static constexpr double kEnd = 255;  // height of each arrow area, twips

    explicit PaintedScrollBar(QWidget* parent = nullptr);

    qint32 ScrollMax() const { return m_max; }
    void ScrollMax(qint32 v) { m_max = v; }
    qint32 ScrollMin() const { return m_min; }
    void ScrollMin(qint32 v) { m_min = v; }
    qint32 ScrollValue() const { return m_value; }
    void ScrollValue(qint32 v);  // re-places the thumb, no event
    bool ScrollEnabled() const { return m_enabled; }
    void ScrollEnabled(bool v) { m_enabled = v; }
    void InitUCvScroll(qint32 tMax, qint32 tMin, qint32 tValue, bool tEnabled, qint32 tTimerStep);

    // Parts a host or test drives: the arrow click areas (0 bottom, 1 top) and the thumb.
    QWidget* ArrowBox(int index) const { return m_arrow[index]; }
    QLabel* LabelVal() const { return m_thumb; }
    RepeatTimer& StepTimer() { return m_timer; }
    double TrackTop() const { return m_trackTop; }        // twips
    double TrackBottom() const { return m_trackBottom; }  // twips

signals:
    void ValueChanged(qint32 value);  // event 1
    void ValueScrollChanged();        // event 2

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    void PlaceThumb();
    void RaiseValueChanged();
    void ArrowDown(int index);
    void ArrowUp(int index);
    bool Step();  // one step in the repeat direction; false at the limit
    void StepTimer_Timer();
    void ThumbMove(double yTwips);

    qint32 m_max = 100;
    qint32 m_min = 0;
    qint32 m_value = 0;
    bool m_enabled = true;
    qint32 m_repeatStep = 10;
    bool m_increasing = false;
    bool m_dragging = false;
    double m_grabY = 0;
    bool m_initialised = false;
    double m_trackTop = kEnd;
    double m_trackBottom = 0;
    std::array<QWidget*, 2> m_arrow{};
    std::array<bool, 2> m_pressed{};
    QLabel* m_thumb = nullptr;
    RepeatTimer m_timer;
};
