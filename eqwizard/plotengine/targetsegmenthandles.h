// eqwizard/plotengine/targetsegmenthandles.h — TargetSegmentHandles: the target slope segment on
// the design plot's magnitude kind: its two handles and the line between them, placed from the
// segment row shown, and their press, drag and release, which report the row's new values.
#pragma once
#include <QLineF>
#include <QObject>
#include <QPointF>
#include <QString>
#include <array>

class DesignHandleHost;
class MarkerHandle;
class QPainter;

class TargetSegmentHandles : public QObject {
    Q_OBJECT
public:
    // host and the handles (children of its picture) are not owned and outlive this object.
    TargetSegmentHandles(DesignHandleHost& host, std::array<MarkerHandle*, 2> handles);

    MarkerHandle* Handle(int i) const { return m_handles[std::size_t(i)]; }
    QLineF Line() const { return m_line; }
    bool LineVisible() const { return m_lineVisible; }
    // Hidden, half the handles' width taken (the plot is initialised).
    void Reset();
    void Hide();
    // Shows segment row indexSeg (on the magnitude kind); a missing row leaves it as it is.
    void Set(qint16 indexSeg);
    // The shown row's handles and line at the current scales; false: no row.
    bool Place();
    // The line, under the plot's rubber band.
    void Render(QPainter& p) const;

    void Down(float X, float Y);
    void Drag(qint16 Index, float X, float Y);
    void Up();
    // A handle is pressed and not yet released (hiding or setting the segment lets it go).
    bool Held() const { return m_held; }

signals:
    void Changed(qint16 Item, QString Col1, QString Col2, QString Col3);  // start, stop, slope
    void Released(qint16 Item);

private:
    void UpdateLine();
    double LevelOfRow(double y) const;
    double FreqOfColumn(double x) const;

    DesignHandleHost& m_host;
    std::array<MarkerHandle*, 2> m_handles{};
    float m_halfWidth = 4;
    std::array<QPointF, 2> m_pos{};  // handle top-left, pixels (kept unrounded)
    qint16 m_shown = 0;              // the segment row shown
    double m_f0 = 0, m_f1 = 0, m_oct = 0, m_end = 0;
    double m_rowP100 = 0, m_rowM100 = 0;  // picture rows of +100 and -100 dB at the press
    QLineF m_line;
    bool m_lineVisible = false;
    bool m_held = false;
};
