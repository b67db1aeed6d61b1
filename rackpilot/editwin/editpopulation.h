// rackpilot/editwin/editpopulation.h — the edit window's population, page layout, captions and lock
// state (module BlockCommands): routines that load the edit window's controls from a device's
// images and set what the model and the locks allow. They show state only; every caller holds
// a DeviceLink::NoSend around them, so nothing reaches the device.
#pragma once
#include <QtGlobal>

struct EditWindowControls;

namespace BlockCommands {

// Everything that does not depend on the selected channel: level page, noise generator,
// sources, routing cells, speaker drive, links, channel names, page layout, latency strip;
// clears the device's band-curve caches.
void RefreshDeviceView(EditWindowControls& w, qint16 device);
// The eight channel names into the device's record and the strip and routing captions.
void ShowChannelNames(EditWindowControls& w, qint16 device);
// The channel page of the device's selected channel (SlotState::SelChannel): every block
// editor, curves, locks, latency strip and meter scales. Out-of-range dynamics thresholds are
// pinned into the model's range in the image (not sent).
void FillEditWindow(EditWindowControls& w, qint16 device);
// Crossover section of output channel 4..7: mode caption, visible mode panel, slopes, FIR
// bypass and low latency.
void ShowCrossover(EditWindowControls& w, qint16 device, qint16 channel);

// Output pairs laid out unbridged, page bar, output link selector, speaker drive, then the
// model and lock state and the meter scales.
void RefreshPageLayout(EditWindowControls& w, qint16 device);
void SetInputMeterScales(EditWindowControls& w, qint16 device);
void RefreshMeterScales(EditWindowControls& w, qint16 device);
// Four-output models show every channel at its design place; two-output models hide inputs C, D
// and outputs 3, 4 and move the second input and output into the fourth column.
void ArrangeModelLayout(EditWindowControls& w, qint16 device);

// Captions and tool tips by the interface language and the device's state.
void RefreshLanguageGUI(EditWindowControls& w, qint16 device);
// The tool tips of the panel lock, login and GUI lock: what a click does now.
void ShowLockToolTips(EditWindowControls& w, qint16 device);

// Model and lock state (function locks of settings 46/47 and program 1046/1047, hide mode,
// GUI lock, admin) of the whole window, of a channel page, of the level and routing pages.
void ApplyModelAndLockState(EditWindowControls& w, qint16 device);
void LockBlockControls(EditWindowControls& w, qint16 device, qint16 channel);
void LockPageControls(EditWindowControls& w, qint16 device);
void ShowPageControls(EditWindowControls& w, qint16 device);
void LockOutputPage(EditWindowControls& w, qint16 device, bool show);
void ShowSpeakerDriveLink(EditWindowControls& w, qint16 pair, bool visible);
void ApplySpeakerDriveLinks(EditWindowControls& w, qint16 device);

}  // namespace BlockCommands
