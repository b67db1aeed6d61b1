// eqwizard/plotengine/cutwindowhandles.h — CutWindowHandles: the two edge lines of the impulse
// response's cut window on the design plot's time kind: where they stand after a redraw, and
// their press, drag and release, which move the shared cut-window times.
#pragma once
#include <QObject>
#include <QString>
#include <array>

class DesignHandleHost;
class VerticalDragLine;

class CutWindowHandles : public QObject {
    Q_OBJECT
public:
    // host and the lines (children of its picture) are not owned and outlive the handles.
    CutWindowHandles(DesignHandleHost& host, std::array<VerticalDragLine*, 2> lines);

    VerticalDragLine* Line(int i) const { return m_lines[std::size_t(i)]; }
    // Half the lines' width, taken when the plot is initialised.
    void Reset();
    // Full picture height, top at 0.
    void Layout(int picHeight);
    void Show(bool shown);
    // Both edges at the cut-window times on the current time scale.
    void PlaceEdges();

    void Down(qint16 Index, float mX);
    void Drag(qint16 Index, float X);
    void Up();

signals:
    void Moved(float xstart, float xstop);  // seconds

private:
    void PlaceEdge(int i, float x);
    QString Caption() const;
    // The pointer's offset in a held line's grab picture exceeds that in the line at its own
    // place by this much (twips).
    float HeldTwips(int heldPx) const;

    DesignHandleHost& m_host;
    std::array<VerticalDragLine*, 2> m_lines{};
    float m_halfWidth = 8;
    // Column of each edge in the picture, as Left + half width would give it; the line itself is
    // held inside the picture so its grab arrow stays whole at either end.
    std::array<float, 2> m_edgeX{};
    // How far each line stands left of where its edge would put it (pixels); the pointer's
    // offsets in the grab picture are taken back by it, so the edge follows the pointer.
    std::array<int, 2> m_held{};
    // drag in progress
    float m_lastX = 0, m_linePos = 0;
    double m_start = 0, m_stop = 0;  // seconds
    double m_limLow = 0, m_limHigh = 0;
    double m_scale = 0;  // px per second at the press
};
