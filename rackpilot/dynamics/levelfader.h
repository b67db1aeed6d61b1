// rackpilot/dynamics/levelfader.h — the single-value fader of the gain, makeup and hard-limiter
// editors: one column whose index 0..N-1 maps to a shown level through the block's scale.
#pragma once
#include "rackpilot/dynamics/faderblock.h"

namespace Dynamics {

class LevelFader : public FaderBlock {
    Q_OBJECT
public:
    qint16 LevelIndex() const { return m_levelIndex; }

protected:
    // n steps; typed values are limited to lo..hi; the thumb travels 400..thumbBottom.
    LevelFader(QWidget* parent, int n, double lo, double hi, double thumbBottom);

    virtual double LevelValue(int index) const = 0;  // shown value of a step
    virtual void RaiseStep() = 0;                     // shows the level and raises the event

    // Index from the slider, thumb placed, box text written when it differs.
    void ShowLevel();
    // Shows index (pinned to 0..N-1) without raising anything.
    void ShowIndex(int index);
    // Title, the "Level" caption and the wrong-value text of the current language.
    void ApplyLevelTexts(const char* english, const char* chinese);

    void ColumnChanged(int) override { RaiseStep(); }
    std::optional<int> TypedIndex(int, double x) override;
    void RestoreBox(int) override;

    qint16 m_levelIndex = 0;
    int m_n;

private:
    double m_lo;
    double m_hi;
};

}  // namespace Dynamics
