// Connections of the hosted controls' change events to the edit handlers.
#include <QLineEdit>

#include "common/widgets/ucbutton.h"
#include "common/widgets/ucupdown.h"
#include "rackpilot/dynamics/ucdlf.h"
#include "rackpilot/dynamics/ucgain.h"
#include "rackpilot/dynamics/ucgate.h"
#include "rackpilot/dynamics/uchlimiter.h"
#include "rackpilot/dynamics/ucmakeup.h"
#include "rackpilot/dynamics/ucpeaklimiter.h"
#include "rackpilot/dynamics/ucrmscmp.h"
#include "rackpilot/editwin/edithandlers.h"
#include "rackpilot/editwin/frmeditdevice.h"
#include "rackpilot/editwin/stripcontrols.h"
#include "rackpilot/editwin/ucblockinput.h"
#include "rackpilot/editwin/ucblockoutput.h"
#include "rackpilot/widgets/uccombo.h"
#include "rackpilot/widgets/ucpeqinp.h"
#include "rackpilot/widgets/ucpeqout.h"

void FrmEditDevice::ConnectEditHandlers() {
    for (qint16 i = 0; i < 4; ++i) {
        connect(UCBlockInp[i], &UCBlockInput::MuteClick, this, [this, i] { UCBlockInp_MuteClick(i); });
        connect(UCBlockOut[i], &UCBlockOutput::MuteClick, this, [this, i] { UCBlockOut_MuteClick(i); });
        connect(UCBlockOut[i], &UCBlockOutput::SpeakerDriveClick, this,
                [this, i](float x, float y, float h) { UCBlockOut_SpeakerDriveClick(i, x, y, h); });
    }
    for (qint16 i = 0; i < qint16(UCBtnMute.size()); ++i)
        connect(UCBtnMute[i], &UCButton::Click, this, [this, i] { UCBtnMute_Click(i); });
    connect(UCBtnPolarity, &UCButton::Click, this, [this] { UCBtnPolarity_Click(); });
    for (qint16 i = 0; i < qint16(UCGains.size()); ++i)
        connect(UCGains[i], &UCGain::UpdateGain, this,
                [this, i](quint8 h, quint8 l) { UCGains_Change(i, h, l); });
    connect(UCInpGate, &UCGate::UpdateGate, this, &FrmEditDevice::UCInpGate_Change);
    connect(UCInpDLF, &UCDLF::UpdateDLF, this, &FrmEditDevice::UCInpDLF_Change);
    for (qint16 i = 0; i < 2; ++i)
        connect(UCBtnDelayUnit[i], &UCButton::Click, this, [this, i] { UCBtnDelayUnit_Click(i); });
    connect(UCUpDownDlyA, &UCUpDown::UpDownClick, this, &FrmEditDevice::UCUpDownDlyA_Change);
    connect(UCUpDownDlyF, &UCUpDown::UpDownClick, this, &FrmEditDevice::UCUpDownDlyF_Change);
    new EditHandlers::NumericKeyFilter(TextDly, true, [this] { TextDly_Enter(); });

    connect(UCInpPeq, &UCPeqInp::PEQOutValueChanged, this, &FrmEditDevice::UCInpPeq_BandChanged);
    connect(UCInpPeq, &UCPeqInp::PEQOutBypValueChanged, this, &FrmEditDevice::UCInpPeq_EqBypass);
    connect(UCInpPeq, &UCPeqInp::PEQOutFlat, this, &FrmEditDevice::UCInpPeq_Flat);
    connect(UCOutPeq, &UCPeqOut::PEQOutValueChanged, this, &FrmEditDevice::UCOutPeq_BandChanged);
    connect(UCOutPeq, &UCPeqOut::PEQOutBypValueChanged, this, &FrmEditDevice::UCOutPeq_EqBypass);
    connect(UCOutPeq, &UCPeqOut::PEQOutTargetBypValueChanged, this,
            &FrmEditDevice::UCOutPeq_TargetBypass);
    connect(UCOutPeq, &UCPeqOut::PEQOutFlat, this, &FrmEditDevice::UCOutPeq_Flat);
    connect(UCOutPeq, &UCPeqOut::PEQTargetOutFlat, this, &FrmEditDevice::UCOutPeq_TargetFlat);
    for (qint16 i = 0; i < 2; ++i)
        connect(UCComboEqMode[i], &UCCombo::Click, this, [this, i] { UCComboEqMode_Click(i); });
    connect(UCBtnOutPEQByp, &UCButton::Click, this, [this] { UCBtnOutPEQByp_Click(); });
    connect(UCBtnOutTargetPEQByp, &UCButton::Click, this,
            [this] { UCBtnOutTargetPEQByp_Click(); });

    connect(UCOutRmsCmp, &UCRmsCmp::UpdateRmsCompressor, this, &FrmEditDevice::UCOutRmsCmp_Change);
    connect(UCOutPeakLimiter, &UCPeakLimiter::UpdatePeakLimiter, this,
            &FrmEditDevice::UCOutPeakLimiter_Change);
    connect(UCHardLimiter, &UCHLimiter::UpdateHardLimiter, this,
            &FrmEditDevice::UCHardLimiter_Change);
    connect(UCOutMakeup, &UCMakeup::UpdateMakeUp, this, &FrmEditDevice::UCOutMakeup_Change);

    for (qint16 i = 0; i < 2; ++i)
        connect(UCComboInpSrc[i], &UCCombo::Click, this, [this, i] { UCComboInpSrc_Click(i); });
    for (qint16 i = 0; i < 4; ++i)
        connect(UCComboSrc[i], &UCCombo::Click, this, [this, i] { UCComboSrc_Click(i); });
    for (qint16 i = 0; i < 8; ++i) {
        connect(UCRout1[i], &UCRout::StatusChanged, this,
                [this, i](qint16 status) { UCRout1_StatusChanged(i, status); });
        connect(UCRout1[i], &UCRout::ValueChanged, this,
                [this, i](qint16 value) { UCRout1_ValueChanged(i, value); });
    }
    connect(UCInpLink, &UCLink::LinkChanged, this, &FrmEditDevice::UCInpLink_Change);
    connect(UCOutLink, &UCLink::LinkChanged, this, &FrmEditDevice::UCOutLink_Change);
    for (qint16 i = 0; i < 2; ++i)
        connect(UCBtnLinkGain[i], &UCButton::Click, this, [this, i] { UCBtnLinkGain_Click(i); });
    connect(UCNoiseGenerator, &UCNoiseGen::LevelChanged, this,
            &FrmEditDevice::UCNoiseGenerator_LevelChanged);
    connect(UCNoiseGenerator, &UCNoiseGen::TypeChanged, this,
            &FrmEditDevice::UCNoiseGenerator_TypeChanged);
    connect(UCNoiseGenerator, &UCNoiseGen::EnableChanged, this,
            &FrmEditDevice::UCNoiseGenerator_EnableChanged);
}
