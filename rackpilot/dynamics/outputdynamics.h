// rackpilot/dynamics/outputdynamics.h — what the peak limiter and RMS compressor editors share:
// the model's threshold scale on column 0, the output's effective load, the threshold shown in
// the output unit, the gain-reduction meter and the lock picture.
#pragma once
#include "rackpilot/dynamics/faderblock.h"
#include "rackpilot/dynamics/thresholddisplay.h"

namespace Dynamics {

class OutputDynamicsBlock : public FaderBlock {
    Q_OBJECT
public:
    qint16 ThresholdIndex() const { return m_thr; }
    qint16 EffectiveLoad() const { return m_load; }
    const ThresholdScale& Scale() const { return m_scale; }
    GainReductionMeter* Meter() const { return m_meter; }
    QWidget* ImageLocked() const { return m_locked; }
    // The gain-reduction meter: reduction in dB (0 or negative), lamp picture 0..4.
    void VuMeter(double valMeterdB, qint16 nLed) { m_meter->VuMeter(valMeterdB, nLed); }

protected:
    // outputUnit: the unit output levels are shown in (2 Vrms, 3 watts, 5 dBu), read at each
    // refresh; it outlives the block.
    OutputDynamicsBlock(const qint16& outputUnit, QWidget* parent);

    // Scale of model 0..8 and the threshold slider's limit; another model keeps zeros.
    void SetModel(qint16 model);
    // Effective load code of output ch - 4 of device idx.
    void UpdateLoad(qint16 idx, qint16 ch);
    // Threshold index of a device byte (index + 15), pinned to 0..top index.
    qint16 ThresholdFromByte(quint8 tThr) const;
    int ShownUnit() const;
    // Column 0 refresh: index from the slider, thumb, box text in the shown unit.
    void ShowThresholdFader();
    // Unit caption and threshold text for device idx, channel ch (4..7).
    void RefreshUnit(qint16 idx, qint16 ch);
    qint16 TypedThreshold(double x) const { return TypedThresholdIndex(x, m_scale, ShownUnit()); }
    void SetLockedWidgets(bool tvisible, bool tEnabled);

    qint16 m_model = 0;
    ThresholdScale m_scale;
    qint16 m_thr = 0;
    qint16 m_load = 0;
    const qint16& m_outputUnit;
    GainReductionMeter* m_meter = nullptr;
    QWidget* m_locked = nullptr;
};

}  // namespace Dynamics
