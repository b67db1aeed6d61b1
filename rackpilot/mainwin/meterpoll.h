// rackpilot/mainwin/meterpoll.h — the main window's meter poll: one CmdReadMeters per connected
// device per tick, the MeterStatus record it returns, the hand-off of its change flags to the
// device change follow-up, and the meters and indicators it drives.
//
// MeterStatus (50 bytes, reply bytes 4..53): 0..11 input points (byte 4k + c is point k of
// input c; bits 0-5 level L, bit 6 clip, bit 7 limit), 12..23 output points the same way,
// 24..27 compressor and 28..31 peak limiter of output o (bits 0-6 gain G, (G - 120) / 2 dB;
// bit 7 active), 32 hard-limiter bits, 33..36 temperatures (bits 0-6), 37 protection bits,
// 38 bit 0 auto-sleep / bit 1 auto-standby, 48 change flags (bits 1, 2), 49 FIR change bits.
#pragma once
#include <QtGlobal>
#include <array>

#include "rackpilot/link/devicelink.h"  // kMeterStatusSize
#include "rackpilot/mainwin/autoupdates.h"

class QTimer;

namespace MeterPoll {

inline constexpr int kMeterIntervalMs = 100;

// One tick of TimerVuMeter. Skipped whole while the connect dialog guard is -1. A device that
// is listed but not connected, or whose exchange failed this tick, shows the idle record; a
// failed exchange has marked it not connected, so it is not polled again until reconnected.
// With a timer, restarts it afterwards so the next tick comes kMeterIntervalMs after this one's
// work ends. The changes a device made on its own are followed into curves (the main window's);
// blockServices are the composition root's block routine hooks; views show the meters, the
// indicators and what the changes touched.
void TimerVuMeter_Timer(PlotCurves::CurveStore& curves,
                        const BlockCommands::ServiceHooks& blockServices,
                        AutoUpdates::LiveViews& views, QTimer* timer = nullptr);

// The MeterStatus record of one device, as one poll gave it.
using MeterRecord = std::array<quint8, DeviceLink::kMeterStatusSize>;

// The idle record: all 0 except 24..31 = 120 and 33..36 = 25.
MeterRecord IdleMeterRecord();

// The changes a record reports the device made on its own (bytes 48 and 49).
AutoUpdates::DeviceChanges ReportedChanges(const MeterRecord& meters);

// Meters of device idx from its record meters, shown through views.
void PrintMeterLevels(AutoUpdates::LiveViews& views, qint16 idx, const MeterRecord& meters);
void PrintMeterInput(AutoUpdates::LiveViews& views, qint16 idx, qint16 ch,
                     const MeterRecord& meters);  // ch 0..3
void PrintMeterOutput(AutoUpdates::LiveViews& views, qint16 idx, qint16 ch,
                      const MeterRecord& meters);  // ch 4..7
void PrintMeterInputGroup(AutoUpdates::LiveViews& views, qint16 nD, qint16 nC,
                          const MeterRecord& meters);
void CheckSyncPEQGroup(AutoUpdates::LiveViews& views, qint16 nD);

// Width in twips of a group level bar for L dB (-63..0); -1 = hidden (L <= -50).
qint32 GroupBarWidth(int levelDb);

// Scale code of output ch (4..7) of device idx for output unit unit: 2 Vrms, 3 W @4Ohm,
// 4 W @8Ohm, 5 dBu, 6 W @2Ohm by the output's load; -1 for a unit that sets no scale.
qint16 OutputScaleCode(qint16 idx, qint16 ch, qint16 unit);

// Output scales of a listed device whose edit window is open, for the current output unit: the
// four level meters and, on an output page, the channel meter and the dynamics unit texts.
void SetOutScale(AutoUpdates::LiveViews& views, qint16 idx);

}  // namespace MeterPoll
