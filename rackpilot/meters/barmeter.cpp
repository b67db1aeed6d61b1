/*
 * Lays out a one-bar level meter in twips and forwards slot-based calls to its face. Each call
 * first resolves the slot to a model group and gain marks, then lets the face change its state,
 * and a repaint is requested only if the face accepts the scale or changes a colour. Painting only
 * reads that state.
 */
#include "rackpilot/meters/barmeter.h"

#include <QPainter>

#include "platform/twips.h"
#include "rackpilot/meters/meterdevice.h"

namespace {
constexpr qint16 kVoltsScale = 2;
}

BarMeter::BarMeter(QWidget* parent) : QWidget(parent) {
    resize(Platform::TwipsToPx(705), Platform::TwipsToPx(2475));
    m_geometry.BarLeft = {30, 0, 0};
    m_geometry.SegmentTop = 330;
    m_geometry.RedLamp = {30, 180};
    m_geometry.YellowLamp = {30, 30};
    m_geometry.LabelLeft = 330;
    m_geometry.LabelTop[0] = 30;
    m_geometry.LabelTop[1] = 180;
    // Label 2 lands at 330, level with the top segment, and label 14 at 2130, level with the last.
    for (int i = 2; i < 15; ++i) m_geometry.LabelTop[i] = 150 * i + 30;
    m_geometry.Unit = QRect(30, 2280, 750, 195);
}

void BarMeter::Initialize(qint16 ch) {
    if (ch < 0 || ch > 7) return;
    m_face.SetLimitVisible(ch >= 4);
    update();
}

void BarMeter::SetLabelScale(qint16 idx, qint16, qint16 ScaleIndex) {
    const auto device = MeterScale::DeviceScaleOf(idx);
    if (!device) return;
    // A scale outside 0..6 is refused here, before the caption rectangle can change.
    if (!m_face.SetLabelScale(*device, ScaleIndex)) return;
    // The volts caption is wider; the next scales keep that place.
    if (ScaleIndex == kVoltsScale) m_geometry.Unit = QRect(0, m_geometry.Unit.y(), 765, 195);
    update();
}

void BarMeter::ShowMeterLevel(qint16 idx, qint16 ch, qint16 ValdB, qint16 ValClip, qint16 valLim) {
    const auto device = MeterScale::DeviceScaleOf(idx);
    if (!device) return;
    if (m_face.ShowMeterLevel(*device, ch, 0, ValdB, ValClip, valLim)) update();
}

void BarMeter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    m_face.Paint(p, m_geometry, width());
}
