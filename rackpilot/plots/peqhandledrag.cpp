/*
 * Follows a dragged handle by its top-left corner in unrounded pixels and reads frequency and gain
 * at its centre. Press must come first, because Move limits the corner with the half width and
 * gain bounds stored there. The half width serves vertically too, so the handle counts as square.
 */
#include "rackpilot/plots/peqhandledrag.h"

#include <algorithm>
#include <cmath>

#include "platform/vbnum.h"
#include "rackpilot/link/blockranges.h"
#include "rackpilot/plots/plotengine.h"

void PeqHandleDrag::Press(const PlotEngine& e, QPointF topLeft, double handleWidth) {
    m_half = handleWidth / 2.0;
    m_upper = e.ValueToY(e.YShift + kGainLimitDb);
    m_lower = e.ValueToY(e.YShift - kGainLimitDb);
    m_left = topLeft.x();
    m_top = topLeft.y();
}

void PeqHandleDrag::Move(const PlotEngine& e, double dx, double dy, QSizeF picture) {
    m_left += dx;
    m_top += dy;
    m_top = std::max(m_top, -m_half);
    m_top = std::min(m_top, picture.height() - m_half);
    // The gain and frequency bounds are applied after the picture's edges, so they win where the
    // two disagree.
    m_top = std::max(m_top, m_upper - m_half);
    m_top = std::min(m_top, m_lower - m_half);
    m_left = std::max(m_left, -m_half);
    m_left = std::min(m_left, picture.width() - m_half);
    m_left = std::max(m_left, e.FreqToX(BlockRanges::kPeqFreqMin) - m_half);
    m_left = std::min(m_left, e.FreqToX(BlockRanges::kPeqFreqMax) - m_half);
}

QPoint PeqHandleDrag::TopLeft() const {
    return QPoint(int(std::lround(m_left)), int(std::lround(m_top)));
}

double PeqHandleDrag::Frequency(const PlotEngine& e) const {
    return Platform::RoundHalfEven(e.PixelToFreq(float(m_left + m_half)));
}

// Half-dB steps already have one decimal: the rounding to one decimal only settles the text.
double PeqHandleDrag::Gain(const PlotEngine& e) const {
    // Floor goes down to the next half dB, below zero too: 3.7 gives 3.5, -0.2 gives -0.5.
    return Platform::RoundHalfEven(std::floor(2.0 * e.PixelToLevel(float(m_top + m_half))) / 2.0,
                                   1);
}

double PeqHandleDrag::LimitedGain(const PlotEngine& e) const {
    return std::clamp(Gain(e), -kGainLimitDb, kGainLimitDb);
}

qint16 PeqHandleDrag::QIndexOfLine(double length) {
    return qint16(Platform::RoundHalfEven(kQLineMax - length));
}
