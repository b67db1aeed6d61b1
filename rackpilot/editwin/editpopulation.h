// rackpilot/editwin/editpopulation.h — the edit window's population, page layout and lock state
// (module BlockCommands): routines that load the one edit window from a device's images and set
// what the model and the locks allow. They show state only; every caller holds
// DeviceLink::CommDisabled at -1 around them, so nothing reaches the device.
#pragma once
#include <QtGlobal>

class DeviceEditWindow;

namespace BlockCommands {

// Everything that does not depend on the selected channel: level page, noise generator,
// sources, routing cells, speaker drive, links, channel names, page layout, latency strip;
// clears the device's band-curve caches.
void RefreshDeviceView(DeviceEditWindow& w, qint16 device);
// The eight channel names into the device's record and the strip and routing captions.
void ShowChannelNames(DeviceEditWindow& w, qint16 device);
// The channel page of DeviceSlots::SelChannel(device): every block editor, curves, locks,
// latency strip and meter scales. Out-of-range dynamics thresholds are pinned into the
// model's range in the image (not sent).
void FillEditWindow(DeviceEditWindow& w, qint16 device);
// Crossover section of output channel 4..7: mode caption, visible mode panel, slopes, FIR
// bypass and low latency.
void ShowCrossover(DeviceEditWindow& w, qint16 device, qint16 channel);

// Output pairs laid out unbridged, page bar, output link selector, speaker drive, then the
// model and lock state and the meter scales.
void RefreshPageLayout(DeviceEditWindow& w, qint16 device);
void SetInputMeterScales(DeviceEditWindow& w, qint16 device);
void RefreshMeterScales(DeviceEditWindow& w, qint16 device);

// Model and lock state (function locks of settings 46/47 and program 1046/1047, hide mode,
// GUI lock, admin) of the whole window, of a channel page, of the level and routing pages.
void ApplyModelAndLockState(DeviceEditWindow& w, qint16 device);
void LockBlockControls(DeviceEditWindow& w, qint16 device, qint16 channel);
void LockPageControls(DeviceEditWindow& w, qint16 device);
void ShowPageControls(DeviceEditWindow& w, qint16 device);
void LockOutputPage(DeviceEditWindow& w, qint16 device, bool show);
void ShowSpeakerDriveLink(DeviceEditWindow& w, qint16 pair, bool visible);
void ApplySpeakerDriveLinks(DeviceEditWindow& w, qint16 device);

}  // namespace BlockCommands
