/*
 * Keeps the threshold index, the model's scale and the effective load, which together with the
 * referenced output unit decide the threshold text. SetModel has to run before threshold bytes are
 * converted, because the scale's top index bounds them. UpdateLoad has to run before a redraw,
 * because ShownUnit reads the load.
 */
#include "rackpilot/dynamics/outputdynamics.h"

#include <QLabel>
#include <QLineEdit>

#include "rackpilot/blockcmd/blockcommands.h"
#include "rackpilot/dynamics/pictures.h"

namespace Dynamics {

OutputDynamicsBlock::OutputDynamicsBlock(const qint16& outputUnit, QWidget* parent)
    : FaderBlock(parent), m_outputUnit(outputUnit) {
    m_meter = new GainReductionMeter(this);
    m_locked = MakeLockPicture(this, 90, 390);
}

void OutputDynamicsBlock::SetModel(qint16 model) {
    m_model = model;
    if (const std::optional<ThresholdScale> s = ScaleForModel(model)) {
        m_scale = *s;
        // Indexes run from 0 to TopIndex, so the column needs one step more.
        SetColumnN(0, m_scale.TopIndex + 1);
    }
}

void OutputDynamicsBlock::UpdateLoad(qint16 idx, qint16 ch) {
    m_load = EffectiveLoadCode(m_model, BlockCommands::GetOutputMode(idx, qint16(ch - 4)), m_load);
}

qint16 OutputDynamicsBlock::ThresholdFromByte(quint8 tThr) const {
    // Byte 20 gives index 5; a byte under 15 goes negative in int and pins to 0.
    return qint16(qBound(0, tThr - 15, int(m_scale.TopIndex)));
}

int OutputDynamicsBlock::ShownUnit() const { return ShownUnitCode(m_outputUnit, m_load); }

void OutputDynamicsBlock::ShowThresholdFader() {
    m_thr = qint16(RefreshColumn(0));
    SetBoxText(0, ValueText(ConvertLevel(ThresholdLevel(m_scale, m_thr), ShownUnit())));
}

void OutputDynamicsBlock::RefreshUnit(qint16 idx, qint16 ch) {
    UpdateLoad(idx, ch);
    LabelCmpParFix(0)->setText(UnitCaption(ShownUnit()));
    // Uses the stored index, not the slider, so a unit change rewrites the text without altering
    // the threshold.
    ValueBox(0)->setText(ValueText(ConvertLevel(ThresholdLevel(m_scale, m_thr), ShownUnit())));
}

void OutputDynamicsBlock::SetLockedWidgets(bool tvisible, bool tEnabled) {
    ShowEditing(tvisible);
    m_meter->setVisible(tvisible);
    m_locked->setVisible(tvisible && !tEnabled);
    setEnabled(tEnabled);
}

}  // namespace Dynamics
