// rackpilot/meters/meterface.h — the state and drawing shared by ChannelMeter and BarMeter:
// LED segments, the clip and limit lamps, the 16 captions (ScaleCaptions) and the scale index. The
// controls push values in; each write happens only when the value differs, and Writes counts
// them so a steady display can be seen to write nothing.
#pragma once
#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QtGlobal>
#include <array>
#include <vector>

#include "rackpilot/meters/meterscale.h"

class QPainter;

namespace MeterScale {

inline const QColor kOff{64, 64, 64};
inline const QColor kGreen{0, 255, 0};
inline const QColor kOrange{255, 128, 0};
inline const QColor kRed{255, 0, 0};
inline const QColor kYellow{255, 255, 0};

// What a face needs of the device it shows: the model group (ModelGroup of its model code) and
// the dB thresholds of its output segments (LevelUnits::GetAmpGainDb).
struct DeviceScale {
    int Group = 0;
    std::array<qint16, kSegments> GainDb{};
};

class MeterFace {
public:
    MeterFace(Meter meter, int bars);

    // Paints bar 0..bars-1 of the device, channel ch (4 and above: output). False when
    // nothing changed.
    bool ShowMeterLevel(const DeviceScale& device, qint16 ch, int bar, qint16 db, qint16 clip,
                        qint16 limit);
    // Writes the scale texts of the device; false when nothing was written.
    bool SetLabelScale(const DeviceScale& device, qint16 scale);
    void SetLimitVisible(bool visible) { LimitVisible = visible; }

    // Twips geometry of the elements; set by the control before painting.
    struct Geometry {
        std::array<int, 3> BarLeft{};
        int SegmentTop = 0;
        QPoint RedLamp, YellowLamp;
        int LabelLeft = 0;
        std::array<int, 16> LabelTop{};
        QRect Unit;
        std::array<int, 3> CaptionLeft{};
        int CaptionTop = 0;
    };
    // Paints the face on a control width pixels wide.
    void Paint(QPainter& p, const Geometry& g, int width) const;
    // Pixels label i (0..14) takes on a control width pixels wide: from its left edge to the
    // control's right edge, at least its own width, so that no scale text is cut.
    QRect LabelRect(const Geometry& g, int i, int width) const;
    // The font text is drawn with in a rectangle px pixels wide: base, made smaller only where
    // the text would not fit.
    static QFont FittedFont(QFont base, const QString& text, int px);
    static QFont LabelFont();  // the small font of the scale labels
    // Pixels of the unit caption on a control width pixels wide: the part of its design
    // rectangle that lies on the control (the label's design width reaches past the control).
    static QRect UnitRect(const Geometry& g, int width);

    Meter Kind;
    int Bars;
    std::vector<QColor> Segments;  // bar m, position j at m x 13 + j
    QColor Red = kOff, Yellow = kOff;
    std::array<QString, 16> ScaleCaptions;
    std::array<int, 16> LabelWidth{};
    std::array<QString, 3> BarCaptions;
    bool LimitVisible = true;
    qint16 CurrentScaleIndex = 0;
    int Writes = 0;

private:
    void Write(QColor& element, const QColor& wanted);
    void WriteText(QString& element, const QString& wanted);
};

}  // namespace MeterScale
