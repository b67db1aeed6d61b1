// rackpilot/plots/peqhandledrag.h — PeqHandleDrag: the drag of one PEQ band handle over a response
// plot, shared by the channel and the group plot. It keeps the handle's unrounded top-left, clamps
// it to the picture, the gain range and the PEQ frequency range, and reads the band's frequency and
// gain at the handle's centre. The Q line of a band handle maps to a Q index the same way on both.
#pragma once
#include <QPoint>
#include <QPointF>
#include <QSizeF>
#include <QtGlobal>

class PlotEngine;

class PeqHandleDrag {
public:
    static constexpr double kGainLimitDb = 15;  // a handle reaches -15..+15 dB
    static constexpr int kQLineMin = 10;        // px: Q line length at the highest Q index
    static constexpr int kQLineMax = 110;       // px: Q line length at Q index 0

    // Starts a drag of a handle handleWidth wide whose top-left sits at topLeft (picture px).
    void Press(const PlotEngine& e, QPointF topLeft, double handleWidth);
    // Moves the handle by (dx, dy) px and clamps it, in this order: inside the picture, inside the
    // gain range, inside the PEQ frequency range.
    void Move(const PlotEngine& e, double dx, double dy, QSizeF picture);

    QPoint TopLeft() const;  // rounded to whole pixels
    // The frequency at the handle's centre in whole Hz (halves to the even number).
    double Frequency(const PlotEngine& e) const;
    // The gain at the handle's centre in half-dB steps (towards minus infinity), not limited.
    double Gain(const PlotEngine& e) const;
    // Gain limited to the handle's range.
    double LimitedGain(const PlotEngine& e) const;

    // The gain index a band takes for a gain (dB): 2 x gain + 30.
    static qint16 GainIndex(double gainDb) { return qint16(2 * gainDb + 30); }
    // The Q index a Q line of that length (px) stands for: kQLineMax - length, halves to even.
    static qint16 QIndexOfLine(double length);

private:
    double m_left = 0, m_top = 0, m_half = 0;
    double m_upper = 0, m_lower = 0;  // px: the top and bottom of the gain range
};
