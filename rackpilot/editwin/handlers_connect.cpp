// Connections of the hosted controls' change events to the edit handlers.
#include <QLineEdit>

#include "common/widgets/flatpushbutton.h"
#include "common/widgets/numerickeyfilter.h"
#include "common/widgets/updownstepper.h"
#include "rackpilot/dynamics/gainfader.h"
#include "rackpilot/dynamics/hardlimiterpanel.h"
#include "rackpilot/dynamics/loudnessfilterpanel.h"
#include "rackpilot/dynamics/makeupfader.h"
#include "rackpilot/dynamics/noisegatepanel.h"
#include "rackpilot/dynamics/peaklimiterpanel.h"
#include "rackpilot/dynamics/rmscompressorpanel.h"
#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/editwin/edithandlers.h"
#include "rackpilot/editwin/inputstrip.h"
#include "rackpilot/editwin/outputstrip.h"
#include "rackpilot/editwin/stripcontrols.h"
#include "rackpilot/link/localefacts.h"
#include "rackpilot/widgets/choicebox.h"
#include "rackpilot/widgets/inputpeqeditor.h"
#include "rackpilot/widgets/outputpeqeditor.h"

// Ties the change signals of the window's controls to its edit handlers. Where controls sit in an
// array, a lambda captures the element number and passes it first, so one handler serves the whole
// row; single controls are mostly connected straight to a member whose parameters match the
// signal. The window is the context object, so Qt drops the connections when it is destroyed. Call
// it once, after the controls have been created: a second call would connect everything again, and
// a toggle handler run twice per click would cancel itself.
void DeviceEditWindow::ConnectEditHandlers() {
    // The index is captured by value. A reference to the loop variable would dangle as soon as the
    // loop ends, long before the first click.
    for (qint16 i = 0; i < 4; ++i) {
        connect(BlockInp[i], &InputStrip::MuteClick, this, [this, i] { BlockInp_MuteClick(i); });
        connect(BlockOut[i], &OutputStrip::MuteClick, this, [this, i] { BlockOut_MuteClick(i); });
        // The three floats of the signal are passed on behind the output number.
        connect(BlockOut[i], &OutputStrip::SpeakerDriveClick, this,
                [this, i](float x, float y, float h) { BlockOut_SpeakerDriveClick(i, x, y, h); });
    }
    // The bound comes from the array, so an added button is connected without a change here; its
    // handler still has to accept the new number.
    for (qint16 i = 0; i < qint16(BtnMute.size()); ++i)
        connect(BtnMute[i], &FlatPushButton::Click, this, [this, i] { BtnMute_Click(i); });
    connect(BtnPolarity, &FlatPushButton::Click, this, [this] { BtnPolarity_Click(); });
    for (qint16 i = 0; i < qint16(GainFaders.size()); ++i)
        connect(GainFaders[i], &GainFader::UpdateGain, this,
                [this, i](quint8 h, quint8 l) { GainFaders_Change(i, h, l); });
    // No lambda is needed for a panel that exists once: the signal's arguments go directly into
    // the handler's parameters.
    connect(InpGate, &NoiseGatePanel::UpdateGate, this, &DeviceEditWindow::InpGate_Change);
    connect(InpDLF, &LoudnessFilterPanel::UpdateDLF, this, &DeviceEditWindow::InpDLF_Change);
    for (qint16 i = 0; i < 2; ++i)
        connect(BtnDelayUnit[i], &FlatPushButton::Click, this,
                [this, i] { BtnDelayUnit_Click(i); });
    // The whole and the fine part of the delay have a handler each, since they are stored in
    // different bytes.
    connect(UpDownDlyA, &UpDownStepper::UpDownClick, this, &DeviceEditWindow::UpDownDlyA_Change);
    connect(UpDownDlyF, &UpDownStepper::UpDownClick, this, &DeviceEditWindow::UpDownDlyF_Change);
    // The text is taken over on the filter's Enter signal, not on each keystroke, so a half-typed
    // number is not parsed. The filter is not kept in a member.
    connect(new NumericKeyFilter(TextDly, true, true, LocaleFacts::DecimalSeparator),
            &NumericKeyFilter::Enter, this, [this] { TextDly_Enter(); });

    connect(InpPeq, &InputPeqEditor::PEQOutValueChanged, this,
            &DeviceEditWindow::InpPeq_BandChanged);
    connect(InpPeq, &InputPeqEditor::PEQOutBypValueChanged, this,
            &DeviceEditWindow::InpPeq_EqBypass);
    connect(InpPeq, &InputPeqEditor::PEQOutFlat, this, &DeviceEditWindow::InpPeq_Flat);
    // The output editor reports its target bands' bypass and flat set by signals of their own, so
    // the output side needs two connections more than the input side.
    connect(OutPeq, &OutputPeqEditor::PEQOutValueChanged, this,
            &DeviceEditWindow::OutPeq_BandChanged);
    connect(OutPeq, &OutputPeqEditor::PEQOutBypValueChanged, this,
            &DeviceEditWindow::OutPeq_EqBypass);
    connect(OutPeq, &OutputPeqEditor::PEQOutTargetBypValueChanged, this,
            &DeviceEditWindow::OutPeq_TargetBypass);
    connect(OutPeq, &OutputPeqEditor::PEQOutFlat, this, &DeviceEditWindow::OutPeq_Flat);
    connect(OutPeq, &OutputPeqEditor::PEQTargetOutFlat, this, &DeviceEditWindow::OutPeq_TargetFlat);
    for (qint16 i = 0; i < 2; ++i)
        connect(ComboEqMode[i], &ChoiceBox::Click, this, [this, i] { ComboEqMode_Click(i); });
    connect(BtnOutPEQByp, &FlatPushButton::Click, this, [this] { BtnOutPEQByp_Click(); });
    connect(BtnOutTargetPEQByp, &FlatPushButton::Click, this,
            [this] { BtnOutTargetPEQByp_Click(); });

    connect(OutRmsCmp, &RmsCompressorPanel::UpdateRmsCompressor, this,
            &DeviceEditWindow::OutRmsCmp_Change);
    connect(OutPeakLimiter, &PeakLimiterPanel::UpdatePeakLimiter, this,
            &DeviceEditWindow::OutPeakLimiter_Change);
    connect(HardLimiter, &HardLimiterPanel::UpdateHardLimiter, this,
            &DeviceEditWindow::HardLimiter_Change);
    connect(OutMakeup, &MakeupFader::UpdateMakeUp, this, &DeviceEditWindow::OutMakeup_Change);

    for (qint16 i = 0; i < 2; ++i)
        connect(ComboInpSrc[i], &ChoiceBox::Click, this, [this, i] { ComboInpSrc_Click(i); });
    for (qint16 i = 0; i < 4; ++i)
        connect(ComboSrc[i], &ChoiceBox::Click, this, [this, i] { ComboSrc_Click(i); });
    // A cell reports its status and its value separately. Both handlers get the flat cell number
    // 0..7 and have to work out the position from it.
    for (qint16 i = 0; i < 8; ++i) {
        connect(MixerCells[i], &RoutingCell::StatusChanged, this,
                [this, i](qint16 status) { MixerCell_StatusChanged(i, status); });
        connect(MixerCells[i], &RoutingCell::ValueChanged, this,
                [this, i](qint16 value) { MixerCell_ValueChanged(i, value); });
    }
    connect(InpLink, &LinkSelector::LinkChanged, this, &DeviceEditWindow::InpLink_Change);
    connect(OutLink, &LinkSelector::LinkChanged, this, &DeviceEditWindow::OutLink_Change);
    for (qint16 i = 0; i < 2; ++i)
        connect(BtnLinkGain[i], &FlatPushButton::Click, this, [this, i] { BtnLinkGain_Click(i); });
    // Level, type and enable arrive as three signals, so a handler learns of one changed value at
    // a time.
    connect(SignalGenerator, &SignalGeneratorPanel::LevelChanged, this,
            &DeviceEditWindow::SignalGenerator_LevelChanged);
    connect(SignalGenerator, &SignalGeneratorPanel::TypeChanged, this,
            &DeviceEditWindow::SignalGenerator_TypeChanged);
    connect(SignalGenerator, &SignalGeneratorPanel::EnableChanged, this,
            &DeviceEditWindow::SignalGenerator_EnableChanged);
}
