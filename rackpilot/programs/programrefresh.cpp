/*
 * Brings tile, edit window and title into line with the device tables after a program change.
 * Every function here tests the slot number before it touches a table: an invalid one ends the
 * call, or yields false or an empty string.
 */
#include "rackpilot/programs/programrefresh.h"

#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/mainwin/liveviews.h"

namespace Programs {

bool IsConnected(qint16 device) {
    return DeviceTables::IsValidSlot(device) && DeviceTables::DeviceTable[device].Connected == -1;
}

void RefreshAfterProgramChange(PlotCurves::CurveStore& curves, qint16 device,
                               AutoUpdates::LiveViews& views) {
    if (!DeviceTables::IsValidSlot(device)) return;
    {
        // Sending is held off until this block closes, so ApplyModelAndLockState below runs
        // outside the hold.
        const DeviceLink::NoSend quiet;
        DeviceSlots::RefreshTileStatus(device);
        views.RefreshDeviceView(device);
        if (views.ShownChannel(device) < 8) {
            views.FillEditWindow(device);
            PlotCurves::RefreshChannelPlot(curves, device, views.SelectedChannel(device));
        }
    }
    views.ApplyModelAndLockState(device);
}

void SetProgramTitle(qint16 device, const QString& programCaption, AutoUpdates::LiveViews& views) {
    if (!DeviceTables::IsValidSlot(device)) return;
    views.SetProgramCaption(device, programCaption);
    views.SetEditCaption(device, DeviceTables::DeviceTable[device].Name + QStringLiteral(" - ") +
                                     views.LinkCaption(device) + programCaption);
}

QString MemoryProgramCaption(qint16 device) {
    if (!DeviceTables::IsValidSlot(device)) return QString();
    const int n =
        DeviceTables::DeviceSettings[device][DeviceTables::SettingsField::kCurrentProgram] & 127;
    // The mask leaves 0 to 127, which may lie beyond the list; such a number gets an empty name
    // instead of a read past the end. Settings byte 130 gives n = 2 and a caption that starts with
    // " - P3: ".
    QString name = n < ProgramListRecord::kPrograms
                       ? DeviceTables::ProgramLists[device].ProgramNames[n]
                       : QString();
    while (name.endsWith(QLatin1Char(' '))) name.chop(1);
    return QStringLiteral(" - P") + QString::number(n + 1) + QStringLiteral(": ") + name;
}

}  // namespace Programs
