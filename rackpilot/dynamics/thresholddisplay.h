// rackpilot/dynamics/thresholddisplay.h — the threshold level of the output dynamics editors:
// the threshold scale of each amplifier model, the output's effective load, the shown unit
// (dBu, volts rms or watts into the load), typed thresholds back to a step, and the
// gain-reduction meter.
#pragma once
#include <QString>
#include <QWidget>
#include <optional>

class QLabel;

namespace Dynamics {

// Threshold steps 0..TopIndex of 0.2 dB from Bottom dBu.
struct ThresholdScale {
    double Bottom = 0;
    double Top = 0;
    qint16 TopIndex = 0;
};
// The scale of models 0..8; nullopt for any other code.
std::optional<ThresholdScale> ScaleForModel(qint16 model);
// Level of step index in dBu (exactly Bottom + index / 5).
double ThresholdLevel(const ThresholdScale& s, int index);

// Load code of an output as the model counts it: codes the model has no watts figure for count
// as 0 (8 ohm). A model outside 0..8 keeps previous.
qint16 EffectiveLoadCode(qint16 model, qint16 mode, qint16 previous);

// Shown units: 2 volts rms, 3 watts into 4 ohm, 4 watts into 8 ohm, 5 dBu, 6 watts into 2 ohm.
int ShownUnitCode(qint16 outputUnit, qint16 loadCode);
double ConvertLevel(double dbu, int unitCode);
QString UnitCaption(int unitCode);  // "[Vrms]", "[W@4]", "[W@8]", "[dBu]", "[W@2]"

// Step of a typed threshold x in the shown unit: limited to the scale's ends in that unit,
// then the nearest step by the shown (rounded) values; equal values give the lowest step.
qint16 TypedThresholdIndex(double x, const ThresholdScale& s, int unitCode);

// Gain-reduction meter: a yellow bar hanging from 375 twips, 1930 twips at 45 dB, a read-out
// in dB, a lamp and the "[dB]" caption. Every write is guarded by a comparison.
class GainReductionMeter : public QWidget {
    Q_OBJECT
public:
    explicit GainReductionMeter(QWidget* parent);
    // valMeterdB: reduction in dB (0 or negative); nLed: lamp picture 0..4.
    void VuMeter(double valMeterdB, qint16 nLed);

    bool BarVisible() const;
    double BarHeight() const;  // twips
    QString Readout() const;
    int Lamp() const;

private:
    QWidget* m_bar = nullptr;
    QLabel* m_readout = nullptr;
    class LedPicture* m_lamp = nullptr;
};

}  // namespace Dynamics
