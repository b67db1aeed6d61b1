// eqwizard/plotengine/correctionpointhandles.h — CorrectionPointHandles: the correction points of
// the magnitude and of the phase on the design plot, one per row of the correction grid in use:
// which show, where they stand on the percent scale, the selected row's fill, and their press,
// drag and release, which report the row's new frequency and amount.
#pragma once
#include <QObject>
#include <QPointF>
#include <array>

class DesignHandleHost;
class CorrectionPoint;

class CorrectionPointHandles : public QObject {
    Q_OBJECT
public:
    using Points = std::array<CorrectionPoint*, 10>;
    // host and the points (children of its picture) are not owned and outlive this object.
    CorrectionPointHandles(DesignHandleHost& host, Points magn, Points phase);

    CorrectionPoint* Point(bool phase, int i) const {
        return (phase ? m_phase : m_magn)[std::size_t(i)];
    }
    // Hidden and unfilled (the plot is initialised).
    void Reset();
    // Point i shown while its row is added and enabled; hidden.
    void Update(int i, bool phase);
    void Hide(int i, bool phase);
    // Every point from its row on the kind that shows it, filled when its row is selected.
    void ShowAll(bool phase);
    // Moves the points of rows with values, nothing else.
    void PlaceAll(bool phase);
    void Set(bool phase, qint16 n, double f, double percent);
    void SetFocus(bool phase, qint16 Index);
    void LostFocus(bool phase);

    void Down(bool phase, qint16 Index, float mX, float mY);
    void Drag(bool phase, qint16 Index, float X, float Y);
    void Up(bool phase, qint16 Index);
    // A point of the family is pressed and not yet released.
    bool Held(bool phase) const { return m_pointHeld[phase ? 1 : 0]; }

signals:
    void Selected(bool phase, qint16 Index);
    void Moved(bool phase, qint16 Index, double freq, double percent);
    void Released(bool phase, qint16 Index);

private:
    void Move(bool phase, int i, QPointF topLeft);

    DesignHandleHost& m_host;
    Points m_magn{}, m_phase{};
    std::array<QPointF, 10> m_magnPos{}, m_phasePos{};  // top-left, pixels (kept unrounded)
    // The frequency a placing member gave each point (magnitude, phase); NaN once it moved
    // otherwise.
    std::array<std::array<double, 10>, 2> m_freq{};
    // the point in hand
    float m_left = 0, m_top = 0;
    double m_freqShown = 0, m_percentShown = 0;
    std::array<bool, 2> m_pointHeld{};
};
