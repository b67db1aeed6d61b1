// sessionseed — writes rackpilot session files that list LAN devices, for demos and screenshots.
//   sessionseed FOLDER LANGUAGE ADDRESS=NAME [ADDRESS=NAME ...]
// LANGUAGE is 0 (English) or 1 (Chinese). Devices take slots 1, 2, ... and the first free cells.
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/sessionfiles.h"
#include "rackpilot/link/tilegrid.h"

// Builds the device tables in memory from the command line and hands them to SaveSession. All
// slots from 1 up are cleared first, then each ADDRESS=NAME argument fills the next one and takes
// a tile cell, in argument order. A bad command line or an unusable name returns 2 before anything
// is saved; a failed write returns 1.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 3 || args.size() > 2 + 32 || (args[1] != "0" && args[1] != "1")) {
        std::fprintf(stderr,
                     "usage: sessionseed FOLDER LANGUAGE ADDRESS=NAME [ADDRESS=NAME ...]\n");
        return 2;
    }
    const QString folder = args[0];
    const qint16 language = qint16(args[1].toInt());
    for (qint16 slot = 1; slot < DeviceTables::kSlotCount; ++slot) {
        DeviceSlots::ClearDeviceSlot(slot);
        for (QString& name : DeviceTables::ProgramLists[slot].ProgramNames) name = "FACTORY PRESET";
    }
    for (int i = 2; i < args.size(); ++i) {
        const qint16 slot = qint16(i - 1);
        // Only the first '=' separates: "X=A=B" gives address X and name "A=B". Without any '='
        // the whole argument is the address and the name is empty.
        const QString address = args[i].section('=', 0, 0);
        const QString name = args[i].section('=', 1);
        DeviceEntry& e = DeviceTables::DeviceTable[slot];
        e.Listed = -1;
        e.Link = 2;
        e.Address = address;
        // Twelve hex digits ending in the slot number, so each device gets a different id: slot 10
        // gives 00000000000A.
        e.UniqueId = QString("0000000000%1").arg(slot, 2, 16, QChar('0')).toUpper();
        TileGrid::AssignFreeCell(slot);
        if (!DeviceSlots::StoreDeviceName(slot, name)) {
            std::fprintf(stderr, "sessionseed: the name of %s has no single-byte form\n",
                         qPrintable(address));
            return 2;
        }
    }
    const DeviceSlots::CurveStoreHooks noCurves;  // no plots: each curve is one zero point
    const QStringList failed = DeviceSlots::SaveSession(folder, Grouping::GroupState{}, noCurves,
                                                        folder + "/Preset/", language);
    if (!failed.isEmpty()) {
        std::fprintf(stderr, "sessionseed: cannot write %s\n", qPrintable(failed.join(", ")));
        return 1;
    }
    return 0;
}
