// rackpilot/mainwin/wizardrequests.h — module WizardRequests: what eqwizard's requests change on
// the device (bypasses, PEQ bands, FIR taps, the tool flag) and its lock question.
//
// Tool guard of every routine that changes something: the slot is listed, its edit window is
// open and it is the AeqDevice of the tool session; otherwise nothing happens.
//
// The device commands, their repetition on linked channels and what the edit window shows are
// BlockCommands's block routines, called directly; they reach the window through editViews
// (nullptr: none, and nothing is shown) and the plot editor through blockServices (the
// composition root's block routine hooks).
#pragma once
#include <QtGlobal>
#include <span>

#include "rackpilot/blockcmd/editviews.h"
#include "rackpilot/dspmath/outputfir.h"
#include "rackpilot/link/slotstate.h"
#include "rackpilot/link/toolsession.h"

namespace WizardRequests {

inline constexpr int kBandBytes = 5;

// The tool guard: the slot is listed, its edit window is open and it is tool's AeqDevice.
bool ToolGuard(const ToolSession& tool, qint16 slot);

// 0 for inputs; for outputs bit 0 = function 3 locked, bit 1 = function 7 locked, each only
// without the administrator's edit right.
qint16 GetAeqLockState(qint16 slot, qint16 channel);

// The bypass bit of the channel, sent, then repeated on linked channels and shown. False when
// the guard refuses or the device does not acknowledge the channel's own frame: its bit is then
// back to the old value, the window shows that value, and nothing more is sent for it.
bool SetAeqPeqBypass(const ToolSession& tool, PlotCurves::CurveStore& curves,
                     const BlockCommands::ServiceHooks& blockServices,
                     BlockCommands::EditViews* editViews, qint16 slot, qint16 channel,
                     qint16 value);
bool SetAeqInputPeqBypass(PlotCurves::CurveStore& curves,
                          const BlockCommands::ServiceHooks& blockServices,
                          BlockCommands::EditViews* editViews, qint16 slot, qint16 channel,
                          qint16 value);
bool SetAeqOutputPeqBypass(PlotCurves::CurveStore& curves,
                           const BlockCommands::ServiceHooks& blockServices,
                           BlockCommands::EditViews* editViews, qint16 slot, qint16 channel,
                           qint16 value);
bool SetAeqFirBypass(const ToolSession& tool, PlotCurves::CurveStore& curves,
                     BlockCommands::EditViews* editViews, qint16 slot, qint16 channel,
                     qint16 value);
// Crossover mode 0 only; in the other modes nothing changes and the result is true.
bool ApplyAeqFirBypass(PlotCurves::CurveStore& curves, BlockCommands::EditViews* editViews,
                       qint16 slot, qint16 channel, qint16 value);

// Up to 512 tap codes (TapCode; more are ignored) for the output, as the tool coded
// them; kept as unsigned 24-bit taps named "EQWIZARD OUT" and uploaded. False when the guard
// refuses or the upload stops part-way: the image and tap record then hold what the device
// acknowledged, the old values for every write it did not, and the channel is not marked as
// corrected. The channel's plot is redrawn when slotState has the slot show the channel's page.
bool LoadAeqFir(const ToolSession& tool, PlotCurves::CurveStore& curves,
                BlockCommands::EditViews* editViews, qint16 slot, qint16 channel,
                std::span<const qint32> codes, const DeviceSlots::SlotState& slotState);
bool StoreAeqFirTaps(PlotCurves::CurveStore& curves, BlockCommands::EditViews* editViews,
                     qint16 slot, qint16 channel, std::span<const qint32> codes);

// 5 bytes per band from band 0; bands beyond the channel's PEQ are ignored. The caller
// validates the band values (BlockCommands::ValidPeqBand). False when the guard refuses or a
// band is not acknowledged: that band keeps its old bytes, later bands are not sent, and the
// channel is not marked as corrected.
// notTaken (when given) gets the band that was not acknowledged.
bool LoadAeqPeq(const ToolSession& tool, PlotCurves::CurveStore& curves,
                BlockCommands::EditViews* editViews, qint16 slot, qint16 channel,
                std::span<const quint8> bands, int* notTaken = nullptr);

// For an upload that was not acknowledged, once the amplifier was found again and read back:
// true when the program's copy (the amplifier's) holds the whole upload, which is then finished
// as an acknowledged one (the FIR loaded and repeated on the linked outputs; the bands from
// notTaken on repeated on the linked channels; the tool mark written). False, and nothing sent,
// otherwise.
bool FinishAeqFir(const ToolSession& tool, PlotCurves::CurveStore& curves,
                  BlockCommands::EditViews* editViews, qint16 slot, qint16 channel,
                  std::span<const qint32> codes);
bool FinishAeqPeq(const ToolSession& tool, PlotCurves::CurveStore& curves, qint16 slot,
                  qint16 channel, std::span<const quint8> bands, int notTaken);

}  // namespace WizardRequests
