// Output pair layout of the level page and the meter scales.
#include "common/widgets/ucbutton.h"
#include "rackpilot/blockcmd/modeditdevice.h"
#include "rackpilot/dynamics/ucgain.h"
#include "rackpilot/editwin/designparts.h"
#include "rackpilot/editwin/editpopulation.h"
#include "rackpilot/editwin/frmeditdevice.h"
#include "rackpilot/editwin/stripcontrols.h"
#include "rackpilot/editwin/ucblockoutput.h"
#include "rackpilot/link/modcommon.h"
#include "rackpilot/link/moddevice.h"
#include "rackpilot/link/modvar.h"
#include "rackpilot/mainwin/meterpoll.h"
#include "rackpilot/meters/ucmeterchn.h"
#include "rackpilot/meters/ucmeterlabel.h"
#include "rackpilot/widgets/ucbtnpage.h"

namespace ModEditDevice {

void RefreshPageLayout(FrmEditDevice& w, qint16 device) {
    if (!ModVar::IsValidSlot(device)) return;
    const int last = ModDevice::IsFourChannelModel(device);
    const quint8 outLinks = ModVar::ProgramImages[device][ModVar::ProgramField::kOutputLink];
    const qint16 model = ModVar::DeviceTable[device].ModelCode;
    for (int k = 0; k <= last; ++k) {
        w.UCBlockOut[2 * k + 1]->BridgeGUI(0);
        w.LineBridge[k]->setVisible(false);
        w.UCButtonPage->Upload(ModDevice::EditChannel[device], 0);
        w.UCOutLink->Upload(outLinks, 0, model);
        w.UCBtnMute[2 * k + 5]->setVisible(true);
        w.UCGains[2 * k + 5]->setVisible(true);
        w.UCMeterLevel[2 * k + 5]->setVisible(true);
        w.Label15[2 * k + 4]->setText(k == 0 ? QStringLiteral("1") : QStringLiteral("3"));
        w.Label15[2 * k + 5]->setVisible(true);
        ShowSpeakerDrive(device, qint16(2 * k));
        ShowSpeakerDrive(device, qint16(2 * k + 1));
        for (int i : {2 * k, 2 * k + 1})
            EditDesign::SetShapeColors(w.ShapeBridge[i], QColor(64, 64, 64), QColor(128, 128, 128));
        ShowSpeakerDrive(device, qint16(2 * k));
        ApplySpeakerDriveLinks(w, device);
    }
    ApplyModelAndLockState(w, device);
    RefreshMeterScales(w, device);
}

void SetInputMeterScales(FrmEditDevice& w, qint16 device) {
    if (!ModVar::IsValidSlot(device)) return;
    const qint16 scale =
        ModCommon::GetBit(0, ModVar::ProgramImages[device][ModVar::ProgramField::kAmpGain]);
    for (int i = 0; i < 4; ++i) w.UCMeterLevel[i]->SetLabelScale(device, qint16(i), scale);
    const qint16 page = ModDevice::EditChannel[device];
    if (page >= 0 && page < 4) {
        w.UCMeterChannel->SetLabelScale(device, page, scale);
        ShowGate(device, page);
    }
}

void RefreshMeterScales(FrmEditDevice& w, qint16 device) {
    SetInputMeterScales(w, device);
    MeterPoll::SetOutScale(device);
}

}  // namespace ModEditDevice
