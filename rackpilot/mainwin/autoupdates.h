// rackpilot/mainwin/autoupdates.h — module AutoUpdates: follows changes an amplifier made on
// its own (program recall, locks, FIR loads, dropped group members) into the slot's images and
// views after the meter poll reported them.
#pragma once
#include <QtGlobal>

#include "rackpilot/blockcmd/editviews.h"
#include "rackpilot/mainwin/liveviews.h"

namespace PlotCurves {
class CurveStore;
}

namespace AutoUpdates {

// What one meter poll says a device changed on its own (MeterStatus bytes 48 and 49).
struct DeviceChanges {
    bool SettingsChanged = false;  // byte 48 bit 1: settings and program changed
    bool TapsChanged = false;      // byte 48 bit 2
    quint8 TapBits = 0;            // byte 49: bit k = taps of output k changed

    bool Any() const { return SettingsChanged || TapsChanged; }
    bool operator==(const DeviceChanges&) const = default;
};

// Reads back what changes name on device dev and takes it over. Blocks are taken over only when
// this call read both of them from this device; after a failed read the images stay as they
// were. Leaves DeviceLink::CommDisabled at 0.
// The curves of what changed are recomputed in curves (the main window's); blockServices: the
// block routines' hooks (the composition root's); views show the rest.
void CheckDeviceChanges(PlotCurves::CurveStore& curves,
                        const BlockCommands::ServiceHooks& blockServices, LiveViews& views,
                        qint16 dev, const DeviceChanges& changes);

// Re-applies group 0..7 to input 0..3 of device 1..32: gain, mute, group PEQ bands and mask,
// and the device group bit.
void SyncGroupChannel(LiveViews& views, qint16& group, qint16& device, qint16& channel);

// Field-by-field take-over of the settings / program block read back from the device into its
// images with only the changed views refreshed; each ends with a copy of the whole block. The
// caller read the block from this device and holds DeviceLink::CommDisabled at -1.
void SyncSettingsFromDevice(const BlockCommands::ServiceHooks& blockServices, LiveViews& views,
                            qint16& device, const DeviceTables::SettingsBlock& received);
void SyncProgramFromDevice(PlotCurves::CurveStore& curves,
                           const BlockCommands::ServiceHooks& blockServices, LiveViews& views,
                           qint16& device, const DeviceTables::ProgramImage& received);

}  // namespace AutoUpdates
