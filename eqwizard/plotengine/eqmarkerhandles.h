// eqwizard/plotengine/eqmarkerhandles.h — EqMarkerHandles: the EQ-target and post-EQ band markers
// on the design plot's magnitude kind: which show, where they stand, the selected band's fill,
// and their press, drag and release, which report the band's new frequency and gain.
#pragma once
#include <QObject>
#include <QPointF>
#include <array>

class DesignHandleHost;
class MarkerHandle;

class EqMarkerHandles : public QObject {
    Q_OBJECT
public:
    // host and the markers (children of its picture) are not owned and outlive this object.
    // Of the target markers only the first ten stand for bands.
    EqMarkerHandles(DesignHandleHost& host, std::array<MarkerHandle*, 31> target,
                    std::array<MarkerHandle*, 10> post);

    MarkerHandle* Target(int i) const { return m_target[std::size_t(i)]; }
    MarkerHandle* Post(int i) const { return m_post[std::size_t(i)]; }
    // Whether the family's markers are wanted (the plot's properties).
    bool Wanted(bool post) const { return post ? m_wantedPost : m_wanted; }
    void SetWanted(bool post, bool v) { (post ? m_wantedPost : m_wanted) = v; }
    // Hidden, half the markers' width taken (the plot is initialised).
    void Reset();
    // A row of the family's table is selected.
    bool AnyRowSelected(bool post) const;

    void ShowFamily(bool post, bool fmode);
    void SetFamily(bool post, qint16 n, double f, double g);
    void SetFocus(bool post, qint16 Index);
    void LostFocus(bool post);

    void Down(bool post, qint16 Index, float X, float Y);
    void Drag(bool post, qint16 Index, float X, float Y);
    void Up(bool post, qint16 Index);

signals:
    void Selected(bool post, qint16 Index);
    void Moved(bool post, qint16 Index, double freq, double gain);
    void Released(bool post, qint16 Index);

private:
    MarkerHandle* Marker(bool post, int i) const { return post ? Post(i) : Target(i); }
    QPointF& Pos(bool post, int i) {
        return post ? m_postPos[std::size_t(i)] : m_targetPos[std::size_t(i)];
    }
    void Move(bool post, int i, QPointF topLeft);
    void ShowMarker(MarkerHandle* m, bool show);

    DesignHandleHost& m_host;
    std::array<MarkerHandle*, 31> m_target{};
    std::array<MarkerHandle*, 10> m_post{};
    bool m_wanted = false, m_wantedPost = false;
    float m_halfWidth = 4;
    std::array<QPointF, 31> m_targetPos{};  // marker top-left, pixels (kept unrounded)
    std::array<QPointF, 10> m_postPos{};
    // The frequency a placing member gave each marker (target, post); NaN once it moved otherwise.
    std::array<std::array<double, 10>, 2> m_freq{};
    double m_freqShown = 0, m_gainShown = 0;  // of the marker in hand
};
