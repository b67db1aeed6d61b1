// Output pair layout of the level page and the meter scales.
#include "common/widgets/flatpushbutton.h"
#include "rackpilot/blockcmd/blockcommands.h"
#include "rackpilot/dynamics/gainfader.h"
#include "rackpilot/editwin/designparts.h"
#include "rackpilot/editwin/editpopulation.h"
#include "rackpilot/editwin/editwindowcontrols.h"
#include "rackpilot/editwin/outputstrip.h"
#include "rackpilot/editwin/stripcontrols.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/mainwin/meterpoll.h"
#include "rackpilot/meters/barmeter.h"
#include "rackpilot/meters/channelmeter.h"
#include "rackpilot/widgets/editpagebar.h"

namespace BlockCommands {

// Brings the output pairs and the meter scales in line with a device's stored program.
// RefreshPageLayout returns each pair to its unbridged look, then applies the model and lock state
// and finally calls RefreshMeterScales, which sets the input scales before the output ones. An
// invalid slot stops the layout and the input scales before any table is read.
void RefreshPageLayout(EditWindowControls& w, qint16 device) {
    if (!DeviceTables::IsValidSlot(device)) return;
    // The result serves as the last pair index: 0 runs the loop for the first pair only, 1 for
    // both.
    const int last = DeviceSlots::IsFourChannelModel(device);
    const quint8 outLinks =
        DeviceTables::ProgramImages[device][DeviceTables::ProgramField::kOutputLink];
    const qint16 model = DeviceTables::DeviceTable[device].ModelCode;
    for (int k = 0; k <= last; ++k) {
        w.BlockOut[2 * k + 1]->BridgeGUI(0);
        w.LineBridge[k]->setVisible(false);
        w.PageBar->Upload(w.Slots.EditChannel[device], 0);
        w.OutLink->Upload(outLinks, 0, model);
        // Outputs start at index 4 in these arrays, so 2 * k + 5 is the pair's second output: 5
        // for k = 0 and 7 for k = 1.
        w.BtnMute[2 * k + 5]->setVisible(true);
        w.GainFaders[2 * k + 5]->setVisible(true);
        w.LevelMeters[2 * k + 5]->setVisible(true);
        w.ChannelCaptions[2 * k + 4]->setText(k == 0 ? QStringLiteral("1") : QStringLiteral("3"));
        w.ChannelCaptions[2 * k + 5]->setVisible(true);
        ShowSpeakerDrive(w.BlockViews, device, qint16(2 * k));
        ShowSpeakerDrive(w.BlockViews, device, qint16(2 * k + 1));
        for (int i : {2 * k, 2 * k + 1})
            EditDesign::SetShapeColors(w.ShapeBridge[i], QColor(64, 64, 64), QColor(128, 128, 128));
        ShowSpeakerDrive(w.BlockViews, device, qint16(2 * k));
        ApplySpeakerDriveLinks(w, device);
    }
    ApplyModelAndLockState(w, device);
    RefreshMeterScales(w, device);
}

void SetInputMeterScales(EditWindowControls& w, qint16 device) {
    if (!DeviceTables::IsValidSlot(device)) return;
    const qint16 scale = BitBytes::GetBit(
        0, DeviceTables::ProgramImages[device][DeviceTables::ProgramField::kAmpGain]);
    for (int i = 0; i < 4; ++i) w.LevelMeters[i]->SetLabelScale(device, qint16(i), scale);
    const qint16 page = w.Slots.EditChannel[device];
    // Only input pages 0 to 3 rescale the panel meter and redraw the gate; on other pages both are
    // left alone.
    if (page >= 0 && page < 4) {
        w.MeterPanel->SetLabelScale(device, page, scale);
        ShowGate(w.BlockViews, device, page);
    }
}

void RefreshMeterScales(EditWindowControls& w, qint16 device) {
    SetInputMeterScales(w, device);
    // An empty set of views stands in when w.Live is null, so the dereference happens only on a
    // real pointer.
    AutoUpdates::LiveViews none;
    MeterPoll::SetOutScale(w.Live ? *w.Live : none, device);
}

}  // namespace BlockCommands
