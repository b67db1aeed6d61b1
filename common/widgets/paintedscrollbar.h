// common/widgets/paintedscrollbar.h — PaintedScrollBar: the owner-drawn vertical scroll bar of
// both programs. Arrow boxes at both ends step the value with auto-repeat (first repeat after
// 400 ms, then every repeat step), the thumb can be dragged; setting the value by program raises
// nothing. The host moves its content. Each program gives it its own look.
#pragma once
#include <QColor>
#include <QRectF>
#include <QWidget>

#include "common/widgets/repeattimer.h"

class PaintedScrollBar : public QWidget {
    Q_OBJECT
public:
    // How the bar is drawn. Outlined: rounded outlines and small pixel glyphs; filled: filled
    // end boxes with smooth triangles.
    struct Look {
        bool Filled = false;
        QColor Back{32, 32, 32};
        QColor Ends{128, 128, 128};  // the outlines, or the end boxes' fill
        QColor Glyph{128, 128, 128};
        QColor GlyphPressed{255, 128, 0};
        QColor GlyphEdge{88, 88, 88};     // outlined glyphs only
        QColor ThumbAtStart{96, 96, 96};  // the thumb until its first release
        double ArrowArea = 225;           // twips: height of each arrow's click area
        qint32 RepeatStep = 0;            // ms until Initialize sets one
    };
    // The look of the group window's member list.
    static Look FilledLook();

    explicit PaintedScrollBar(QWidget* parent = nullptr);  // the outlined look
    PaintedScrollBar(const Look& look, QWidget* parent);

    // Property sets store the value and re-place the thumb; none raises an event and none
    // clamps (a value outside 0..ScrollMax only clamps the thumb to the track's end).
    qint32 ScrollMax() const { return m_max; }
    void ScrollMax(qint32 fval);
    qint32 ScrollMin() const { return m_min; }
    void ScrollMin(qint32 fval);
    qint32 ScrollValue() const { return m_value; }
    void ScrollValue(qint32 fval);
    bool ScrollEnabled() const { return m_enabled; }
    void ScrollEnabled(bool fval);  // stores the flag only
    // Sets the four properties and the auto-repeat step (ms; 0: one repetition after 400 ms).
    void Initialize(qint32 tMax, qint32 tMin, qint32 tValue, bool tEnabled, qint32 tTimerStep);

    // Geometry in twips, for hosts and tests.
    double TrackTop() const { return m_trackTop; }
    double TrackBottom() const { return m_trackBottom; }
    QRectF ThumbRect() const;
    QRectF ArrowArea(int i) const;  // click area: 1 the top (up) box, 0 the bottom (down) box
    bool ArrowPressed(int i) const { return m_arrowPressed[i]; }
    QColor ThumbColor() const { return m_thumbColor; }
    qint32 RepeatStep() const { return m_repeatStep; }
    RepeatTimer& StepTimer() { return m_timer; }

signals:
    void ValueChanged(qint32 Value);  // event 1: arrow press and each auto-repeat step
    void ValueScrollChanged();        // event 2: value changed by a thumb drag

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    enum class Target { None, ArrowDown, ArrowUp, Thumb };
    void LayoutBar();
    void PlaceThumb();
    void ClampThumb();
    void PressArrow(int i);
    void TimerTick();
    Target HitTest(QPointF twips) const;

    qint32 m_max = 100;
    qint32 m_min = 0;
    qint32 m_value = 0;
    bool m_enabled = true;
    Look m_look;
    qint32 m_repeatStep = 0;
    bool m_upCounting = false;
    bool m_placed = true;
    double m_trackTop = 255;
    double m_trackBottom = 255;
    double m_width = 0;
    double m_height = 0;
    double m_thumbTop = 0;
    double m_thumbHeight = 0;
    bool m_dragging = false;
    double m_grab = 0;
    Target m_pressTarget = Target::None;  // the element that took the press gets the release
    bool m_arrowPressed[2] = {false, false};
    QColor m_thumbColor;
    RepeatTimer m_timer;
};
