/*
 * Lays out a three-bar level meter and forwards slot-based calls to its face. The channel type
 * sets the bar and lamp captions, the scale sets the labels, and each level call updates one bar
 * together with the shared lamps. Calls that the face refuses, or that change no colour, request
 * no repaint.
 */
#include "rackpilot/meters/channelmeter.h"

#include <QPainter>

#include "platform/twips.h"
#include "rackpilot/meters/meterdevice.h"

ChannelMeter::ChannelMeter(QWidget* parent) : QWidget(parent) {
    resize(Platform::TwipsToPx(1605), Platform::TwipsToPx(2805));
    m_geometry.BarLeft = {120, 480, 840};
    m_geometry.SegmentTop = 360;
    m_geometry.RedLamp = {840, 150};
    m_geometry.YellowLamp = {840, 0};
    m_geometry.LabelLeft = 1170;
    m_geometry.LabelTop[0] = 0;
    m_geometry.LabelTop[1] = 150;
    // Labels follow the 150 twip segment pitch: label 2 sits at 360 beside the top segment, label
    // 14 at 2160 beside the last.
    for (int i = 2; i < 15; ++i) m_geometry.LabelTop[i] = 360 + 150 * (i - 2);
    m_geometry.Unit = QRect(60, 2580, 1095, 225);
    m_geometry.CaptionLeft = {120, 480, 840};
    m_geometry.CaptionTop = 2370;
    m_face.BarCaptions = {QStringLiteral("BG"), QStringLiteral("BC"), QStringLiteral("AC")};
}

// For this kind of face SetLabelScale leaves captions 0 and 1 alone, so what is set here stays
// through scale changes.
void ChannelMeter::ChangeLabelMeterType(qint16 InpOut) {
    if (InpOut >= 0 && InpOut <= 3) {
        m_face.BarCaptions = {QStringLiteral("BG"), QStringLiteral("AG"), QStringLiteral("AP")};
        m_face.ScaleCaptions[1] = QStringLiteral("Clip");
        // Hiding the lamp also hides caption 0, which is why inputs need no text for it.
        m_face.SetLimitVisible(false);
    } else if (InpOut >= 4 && InpOut <= 7) {
        m_face.BarCaptions = {QStringLiteral("BG"), QStringLiteral("BC"), QStringLiteral("AP")};
        m_face.ScaleCaptions[0] = QStringLiteral("Limit");
        m_face.ScaleCaptions[1] = QStringLiteral("Over");
        m_face.SetLimitVisible(true);
    } else {
        return;
    }
    update();
}

void ChannelMeter::SetLabelScale(qint16 idx, qint16, qint16 ScaleIndex) {
    const auto device = MeterScale::DeviceScaleOf(idx);
    if (!device) return;
    if (m_face.SetLabelScale(*device, ScaleIndex)) update();
}

void ChannelMeter::ShowMeterLevel(qint16 idx, qint16 ch, qint16 modeMeter, qint16 ValdB,
                                  qint16 ValClip, qint16 valLim) {
    const auto device = MeterScale::DeviceScaleOf(idx);
    if (!device) return;
    if (m_face.ShowMeterLevel(*device, ch, modeMeter, ValdB, ValClip, valLim)) update();
}

void ChannelMeter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    m_face.Paint(p, m_geometry, width());
}
