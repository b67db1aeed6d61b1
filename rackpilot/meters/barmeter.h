// rackpilot/meters/barmeter.h — BarMeter: one 13-segment bar with clip and limit lamps,
// scale labels and unit caption, one per channel on the level page.
#pragma once
#include <QWidget>

#include "rackpilot/meters/meterface.h"

class BarMeter : public QWidget {
    Q_OBJECT
public:
    explicit BarMeter(QWidget* parent = nullptr);  // 705 x 2475 twips

    void Initialize(qint16 ch);  // 0..3 hide the limit lamp and caption, 4..7 show them
    void SetLabelScale(qint16 idx, qint16 ch, qint16 ScaleIndex);
    void ShowMeterLevel(qint16 idx, qint16 ch, qint16 ValdB, qint16 ValClip, qint16 valLim);

    const MeterScale::MeterFace& Face() const { return m_face; }
    const MeterScale::MeterFace::Geometry& FaceGeometry() const { return m_geometry; }
    QRect UnitCaptionTwips() const { return m_geometry.Unit; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    MeterScale::MeterFace m_face{MeterScale::Meter::Label, 1};
    MeterScale::MeterFace::Geometry m_geometry;
};
