// rackpilot/meters/ucmeterlabel.h — UCMeterLabel: one 13-segment bar with clip and limit lamps,
// scale labels and unit caption, one per channel on the level page.
#pragma once
#include <QWidget>

#include "rackpilot/meters/meterface.h"

class UCMeterLabel : public QWidget {
    Q_OBJECT
public:
    explicit UCMeterLabel(QWidget* parent = nullptr);  // 705 x 2475 twips

    void Inizialize(qint16 ch);  // 0..3 hide the limit lamp and caption, 4..7 show them
    void SetLabelScale(qint16 idx, qint16 ch, qint16 ScaleIndex);
    void GestVuMeterLev(qint16 idx, qint16 ch, qint16 ValdB, qint16 ValClip, qint16 valLim);

    const MeterScale::MeterFace& Face() const { return m_face; }
    const MeterScale::MeterFace::Geometry& FaceGeometry() const { return m_geometry; }
    QRect UnitCaptionTwips() const { return m_geometry.Unit; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    MeterScale::MeterFace m_face{MeterScale::Meter::Label, 1};
    MeterScale::MeterFace::Geometry m_geometry;
};
