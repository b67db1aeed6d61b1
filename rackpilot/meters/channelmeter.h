// rackpilot/meters/channelmeter.h — ChannelMeter: three 13-segment bars (the three meter points of
// one channel), clip and limit lamps, scale labels and unit caption. Values are pushed in by the
// meter poll; each call paints the current state only.
#pragma once
#include <QWidget>

#include "rackpilot/meters/meterface.h"

class ChannelMeter : public QWidget {
    Q_OBJECT
public:
    explicit ChannelMeter(QWidget* parent = nullptr);  // 1605 x 2805 twips

    // Channel 0..3: captions "BG", "AG", "AP", limit lamp hidden; 4..7: "BG", "BC", "AP",
    // "Limit" / "Over", limit lamp shown; other values change nothing.
    void ChangeLabelMeterType(qint16 InpOut);
    void SetLabelScale(qint16 idx, qint16 ch, qint16 ScaleIndex);  // scale 0..6
    void ShowMeterLevel(qint16 idx, qint16 ch, qint16 modeMeter, qint16 ValdB, qint16 ValClip,
                        qint16 valLim);  // modeMeter 0..2

    const MeterScale::MeterFace& Face() const { return m_face; }
    const MeterScale::MeterFace::Geometry& FaceGeometry() const { return m_geometry; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    MeterScale::MeterFace m_face{MeterScale::Meter::Chn, 3};
    MeterScale::MeterFace::Geometry m_geometry;
};
