#include "rackpilot/programs/programrefresh.h"

#include "rackpilot/dspmath/modgraph.h"
#include "rackpilot/link/modcommon.h"
#include "rackpilot/link/moddevice.h"
#include "rackpilot/link/modrxtx.h"
#include "rackpilot/link/modvar.h"
#include "rackpilot/mainwin/liveviews.h"

namespace Programs {

bool IsConnected(qint16 device) {
    return ModVar::IsValidSlot(device) && ModVar::DeviceTable[device].Connected == -1;
}

void RefreshAfterProgramChange(qint16 device, ModAutoUpdate::LiveViews& views) {
    if (!ModVar::IsValidSlot(device)) return;
    const qint16 before = ModRxTx::CommDisabled;
    ModRxTx::CommDisabled = -1;
    ModDevice::RefreshTileStatus(device);
    views.RefreshDeviceView(device);
    if (ModDevice::EditChannel[device] < 8) {
        views.FillEditWindow(device);
        ModGraph::RefreshChannelPlot(device, ModDevice::SelChannel[device]);
    }
    ModRxTx::CommDisabled = before;
    views.ApplyModelAndLockState(device);
}

void SetProgramTitle(qint16 device, const QString& programCaption,
                     ModAutoUpdate::LiveViews& views) {
    if (!ModVar::IsValidSlot(device)) return;
    views.SetProgramCaption(device, programCaption);
    views.SetEditCaption(device, ModVar::DeviceTable[device].Name + QStringLiteral(" - ") +
                                     views.LinkCaption(device) + programCaption);
}

QString MemoryProgramCaption(qint16 device) {
    if (!ModVar::IsValidSlot(device)) return QString();
    const int n = ModVar::DeviceSettings[device][ModVar::SettingsField::kCurrentProgram] & 127;
    QString name =
        n < ProgramListRecord::kPrograms ? ModVar::ProgramLists[device].ProgramNames[n]
                                                 : QString();
    while (name.endsWith(QLatin1Char(' '))) name.chop(1);
    return QStringLiteral(" - P") + QString::number(n + 1) + QStringLiteral(": ") + name;
}

}  // namespace Programs
