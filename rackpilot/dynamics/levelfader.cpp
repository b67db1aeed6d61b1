/*
 * Keeps the index, slider and entry box of a one-column fader in step. Subclasses supply the scale
 * through LevelValue and the event through RaiseStep. The slider holds the value, and ShowLevel
 * overwrites m_levelIndex from it.
 */
#include "rackpilot/dynamics/levelfader.h"

#include <QLabel>

#include "common/widgets/uilayout.h"

namespace Dynamics {

LevelFader::LevelFader(QWidget* parent, int n, double lo, double hi, double thumbBottom)
    : FaderBlock(parent), m_n(n), m_lo(lo), m_hi(hi) {
    SetThumbLimits(thumbBottom, 400);
    AddColumn(n, 90, 360, 1020, 2760);
    resize(UiLayout::Px(1200), UiLayout::Px(4000));
}

void LevelFader::ShowLevel() {
    m_levelIndex = qint16(RefreshColumn(0));
    SetBoxText(0, ValueText(LevelValue(m_levelIndex)));
}

void LevelFader::ShowIndex(int index) {
    // With 301 steps, index 300 sets slider 1 and index 0 sets slider 301.
    SetSliderValue(0, m_n - qBound(0, index, m_n - 1));
    ShowLevel();
}

void LevelFader::ApplyLevelTexts(const char* english, const char* chinese) {
    ApplyCommonTexts();
    SetCaptions(english, chinese, {{"Level", "电平"}});
}

std::optional<int> LevelFader::TypedIndex(int, double x) {
    x = ClampTyped(x, m_lo, m_hi);
    return FindNearestStep(x, m_n, [this](int i) { return LevelValue(i); });
}

void LevelFader::RestoreBox(int) { SetBoxText(0, ValueText(LevelValue(m_levelIndex))); }

}  // namespace Dynamics
