// rackpilot/blockcmd/blockcommands.h — module BlockCommands: one device command per processing
// block, built from the slot's ProgramImage or SettingsBlock, its repetition on linked channels,
// its take-over of values the device reports, and its display on the edit window.
//
// Conventions of every routine here:
// - device is a slot 0..32 (others: nothing happens); channel 0..3 the inputs, 4..7 the
//   outputs, o = channel - 4. A channel outside a routine's range is ignored.
// - Send*: one DeviceLink::SendCommand; they return its result, or -1 when they send nothing
//   (an argument out of range, a value they refuse). They check no link mode or connection
//   (SendCommand drops commands while CommDisabled is -1 or the slot is off-line) and leave the
//   image alone.
// - Apply*ToLinkedChannels: for link mode 2 the pair partner (channel Xor 1), for link mode 1
//   the other side members of mode 1 in ascending order; copies the block's bytes, then sends
//   for that channel. A failed send does not stop the loop.
// - Sync*FromDevice: only while the slot is listed (-1) and its edit window open (-1): compares
//   the block with the one read back (received), takes all of its bytes over when any
//   differs and refreshes the window where the channel is shown. Nothing is sent.
// - Show*: push image values into the edit window.
// - views: the edit window (editviews.h), not owned; nullptr: there is none and nothing is shown.
// - services: the hooks into the plot editor and the group windows (editviews.h), owned by the
//   composition root; an empty entry acts as ServiceHooks states.
#pragma once
#include <QtGlobal>
#include <array>

#include "rackpilot/dspmath/outputfir.h"

namespace BlockCommands {

class EditViews;
struct ServiceHooks;

// Device level and input blocks.
qint16 SendLinkSettings(qint16 device);  // block write of image bytes 1027..1030
qint16 SendNoiseGenerator(qint16 device);
void SyncNoiseGeneratorFromDevice(EditViews* views, qint16 device,
                                  const DeviceTables::SettingsBlock& received);
qint16 SendInputSource(qint16 device, qint16 input);
void ShowInputSource(EditViews* views, qint16 device, qint16 input);  // inputs 0 and 1 have a combo
qint16 SendOutputSources(qint16 device);
void ShowOutputSources(EditViews* views, qint16 device);
qint16 SendRoutingPoint(qint16 device, qint16 a, qint16 b);  // mixer entry a 0..1, output b 0..3
void ShowRoutingPoint(EditViews* views, qint16 device, qint16 a, qint16 b);

// Mute of channels 0..7; channels 9 and 10 are the master mute (settings byte 60).
qint16 SendMute(const ServiceHooks& services, EditViews* views, qint16 device,
                qint16 channel);  // shows it first
void ApplyMuteToLinkedChannels(const ServiceHooks& services, EditViews* views, qint16 device,
                               qint16 channel);
void SyncMuteFromDevice(const ServiceHooks& services, EditViews* views, qint16 device,
                        const DeviceTables::ProgramImage& received, qint16 channel);
// Tile, window, and the group windows of an input (services).
void ShowMuteState(const ServiceHooks& services, EditViews* views, qint16 device, qint16 channel,
                   qint16 value);

qint16 SendPolarity(EditViews* views, qint16 device,
                    qint16 channel);  // sets the page's button first
void ApplyPolarityToLinkedChannels(qint16 device, qint16 channel);
void SyncPolarityFromDevice(PlotCurves::CurveStore& curves, EditViews* views, qint16 device,
                            const DeviceTables::ProgramImage& received, qint16 channel);

qint16 SendGain(qint16 device, qint16 channel);
void ApplyGainToLinkedChannels(EditViews* views, qint16 device,
                               qint16 channel);  // also the linked faders
void SyncGainFromDevice(PlotCurves::CurveStore& curves, EditViews* views, qint16 device,
                        const DeviceTables::ProgramImage& received, qint16 channel);
void ShowGroupGain(EditViews* views, qint16 device, qint16 channel);

qint16 SendGate(qint16 device, qint16 input);
void ApplyGateToLinkedChannels(qint16 device, qint16 input);
void SyncGateFromDevice(EditViews* views, qint16 device, const DeviceTables::ProgramImage& received,
                        qint16 input);
void ShowGate(EditViews* views, qint16 device, qint16 input);

qint16 SendDlf(qint16 device, qint16 input);
void ApplyDlfToLinkedChannels(qint16 device, qint16 input);
void SyncDlfFromDevice(EditViews* views, qint16 device, const DeviceTables::ProgramImage& received,
                       qint16 input);
void ShowDlf(EditViews* views, qint16 device, qint16 input);

// Input PEQ (bands 0..11) and group-band masks.
qint16 SendInputPeqBypass(qint16 device, qint16 input);
void ApplyInputPeqBypassToLinkedChannels(qint16 device, qint16 input);
void SyncInputPeqBypassFromDevice(PlotCurves::CurveStore& curves, EditViews* views, qint16 device,
                                  const DeviceTables::ProgramImage& received, qint16 input);
qint16 SendInputPeqBand(qint16 device, qint16 input, qint16 band);
// The same command with the band's five bytes (type, frequency high, low, Q index, gain) as
// given; the image is not read.
qint16 SendInputPeqBandBytes(qint16 device, qint16 input, qint16 band,
                             const std::array<quint8, 5>& bytes);
// Also recomputes each linked input's band curve; the plot is not redrawn.
void ApplyInputPeqBandToLinkedChannels(PlotCurves::CurveStore& curves, qint16 device, qint16 input,
                                       qint16 band);
void SyncInputPeqBandsFromDevice(PlotCurves::CurveStore& curves, EditViews* views, qint16 device,
                                 const DeviceTables::ProgramImage& received, qint16 input,
                                 qint16 band);
void ShowInputPeqBand(EditViews* views, qint16 device, qint16 input, qint16 band);
void MarkInputPeqBand(EditViews* views, qint16 device, qint16 channel, qint16 band, bool mark);
void RefreshGroupPeqMask(const ServiceHooks& services, qint16 device, qint16 channel);
// Sets (flag 1) or clears bits 0..n-1 of the input's group-band mask for each group that holds
// it and has n > 0 filters, and writes the mask to the device once per such group.
void MarkGroupPeqBands(const ServiceHooks& services, qint16 device, qint16 input, qint16 flag);
// The inputs linked with input.
void RefreshPairGroupPeqMask(const ServiceHooks& services, qint16 device, qint16 input);

// Output PEQ (bands 0..21), target PEQ and EQ mode; channels 4..7.
qint16 SendOutputPeqBypass(qint16 device, qint16 channel);
// CmdFirBypass p1 output, p2 its bit of the FIR bypass byte; then the latency alignment.
void SendFirBypass(EditViews* views, qint16 device, qint16 channel);
// SendFirBypass without the latency alignment: the shown output's button, the frame and its
// FIR latency. Returns the frame's own result, -1 for an invalid call.
qint16 SendFirBypassFrame(EditViews* views, qint16 device, qint16 channel);
// The shown output's FIR bypass button and FIR latency as the image holds them; sends nothing.
void ShowFirBypass(EditViews* views, qint16 device, qint16 channel);
void ApplyFirBypassToLinkedChannels(EditViews* views, qint16 device, qint16 channel);
qint16 SendTargetPeqBypass(qint16 device, qint16 channel);
void ApplyOutputPeqBypassToLinkedChannels(qint16 device, qint16 channel);
void ApplyTargetPeqBypassToLinkedChannels(qint16 device, qint16 channel);
void SyncOutputPeqBypassFromDevice(PlotCurves::CurveStore& curves, EditViews* views, qint16 device,
                                   const DeviceTables::ProgramImage& received, qint16 channel);
void SyncTargetPeqBypassFromDevice(PlotCurves::CurveStore& curves, EditViews* views, qint16 device,
                                   const DeviceTables::ProgramImage& received, qint16 channel);
qint16 SendOutputPeqBand(qint16 device, qint16 channel, qint16 band);
qint16 SendOutputPeqBandBytes(qint16 device, qint16 channel, qint16 band,
                              const std::array<quint8, 5>& bytes);  // as SendInputPeqBandBytes
// Only outputs in the source's EQ mode take the band.
void ApplyOutputPeqBandToLinkedChannels(PlotCurves::CurveStore& curves, qint16 device,
                                        qint16 channel, qint16 band);
void SyncOutputPeqBandsFromDevice(PlotCurves::CurveStore& curves, EditViews* views, qint16 device,
                                  const DeviceTables::ProgramImage& received, qint16 channel,
                                  qint16 band);
void ShowOutputPeqBand(EditViews* views, qint16 device, qint16 channel, qint16 band);
void MarkOutputPeqBand(EditViews* views, qint16 device, qint16 channel, qint16 handle,
                       bool mark);  // 12..33
qint16 SendEqMode(qint16 device, qint16 channel);
// Mode bit sent; bypass bits and all 22 bands copied (not sent), band curves recomputed.
void ApplyEqModeToLinkedChannels(PlotCurves::CurveStore& curves, qint16 device, qint16 channel);
// Stores the reported mode bit; with the window open also bypasses both EQs and resets the 22
// bands to the mode's defaults. Sends nothing.
void SyncEqModeFromDevice(PlotCurves::CurveStore& curves, const ServiceHooks& services,
                          EditViews* views, qint16 device, qint16 channel, qint16 mode);

// Output dynamics; channels 4..7. Hard limiter and makeup act only when limiterFlag (the edit
// window's SlotState::LimiterFlag) is non-zero.
qint16 SendCompressor(qint16 device, qint16 channel);
void ApplyCompressorToLinkedChannels(qint16 device, qint16 channel);
void SyncCompressorFromDevice(EditViews* views, qint16 device,
                              const DeviceTables::ProgramImage& received, qint16 channel);
qint16 SendPeakLimiter(qint16 device, qint16 channel);
void ApplyPeakLimiterToLinkedChannels(qint16 device, qint16 channel);
void SyncPeakLimiterFromDevice(EditViews* views, qint16 device,
                               const DeviceTables::ProgramImage& received, qint16 channel);
qint16 SendHardLimiter(qint16 device, qint16 channel, qint16 limiterFlag);
void ApplyHardLimiterToLinkedChannels(qint16 device, qint16 channel, qint16 limiterFlag);
qint16 SendMakeup(qint16 device, qint16 channel, qint16 limiterFlag);
void ApplyMakeupToLinkedChannels(qint16 device, qint16 channel, qint16 limiterFlag);

// Load mode (speaker drive) of output 0..3: a nibble of image byte 1023 (outputs 0, 1) or 1024
// (outputs 2, 3), low nibble for the even output. Values 0..15 are stored; others are not.
qint16 GetOutputMode(qint16 device, qint16 output);              // 0 outside 0..3
qint16 GetReceivedOutputMode(const DeviceTables::ProgramImage& received, qint16 output);
void SetOutputMode(qint16 device, qint16 output, qint16 value);  // by the model's pair rule
void SetOutputModeShared(qint16 device, qint16 output, qint16 value);  // both nibbles
void SetOutputModeSingle(qint16 device, qint16 output, qint16 value);  // own nibble only
qint16 SendSpeakerDrive(qint16 device, qint16 output);
// Captions and load shapes of the output's pair; a load the model does not offer shows as
// "8 Ohm", a code without a name as the unknown-code text with no shape lit.
void ShowSpeakerDrive(EditViews* views, qint16 device, qint16 output);
void SyncSpeakerDriveFromDevice(EditViews* views, qint16 device,
                                const DeviceTables::ProgramImage& received, qint16 output);

// Output delay and latency alignment; channels 4..7.
void ShowDelay(EditViews* views, qint16 device, qint16 channel);
// Shows the delay on the page's controls and sends it. A whole-millisecond value beyond the
// controls' 16-bit range is reported as a wrong delay and nothing is shown or sent.
qint16 SendDelay(EditViews* views, qint16 device, qint16 channel);
void ApplyDelayToLinkedChannels(qint16 device, qint16 channel);
// Takes the delay over; on the shown page a value beyond the controls is reported the same way.
void SyncDelayFromDevice(EditViews* views, qint16 device,
                         const DeviceTables::ProgramImage& received, qint16 channel);
// Computes the alignment delays of the outputs in the latency link (image byte 1031) and, while
// CommDisabled is 0, stores and sends each one that changed, clamped to 912 samples; an
// alignment beyond that is reported once, when its clamped value is stored. Always refreshes
// the latency strip.
void UpdateLatencyAlignment(EditViews* views, qint16 device);

// Standby (settings byte 61) and the plot editor's handles.
qint16 SendStandby(qint16 device);
void ShowStandbyState(EditViews* views, qint16 device);
void SyncStandbyFromDevice(EditViews* views, qint16 device,
                           const DeviceTables::SettingsBlock& received);
// The plot editor's handle flag, then its handle positions (services).
void RefreshPlotCursors(const ServiceHooks& services, qint16 device, qint16 channel);
void PlaceAllPlotCursors(const ServiceHooks& services, qint16 device, qint16 channel);

// Crossover section of outputs 4..7 (image bytes 378..523, the FIR tap records). Copy* of a
// part (HP/LP, FIR, bypass, FIR-mode filters) do nothing between outputs of different crossover
// modes; only CopyCrossoverToChannel copies the mode itself. filter 0 high-pass, 1 low-pass.
qint16 SendCrossoverMode(qint16 device, qint16 channel);  // CmdXoverMode p1 o, p2 byte 378 + o
void ApplyCrossoverModeToLinkedChannels(PlotCurves::CurveStore& curves, EditViews* views,
                                        qint16 device, qint16 channel);
void CopyCrossoverToChannel(PlotCurves::CurveStore& curves, qint16 device, qint16 source,
                            qint16 target);
// Shows the filter's frequency and slope (IIR modes only) and sends CmdHpLpFilter.
qint16 SendHpLp(EditViews* views, qint16 device, qint16 channel, qint16 filter);
void ApplyHpLpToLinkedChannels(PlotCurves::CurveStore& curves, qint16 device, qint16 channel,
                               qint16 filter);
void CopyHpLpToChannel(PlotCurves::CurveStore& curves, qint16 device, qint16 source, qint16 target,
                       qint16 filter);
qint16 SendFirLoad(qint16 device, qint16 channel);  // CmdFirLoad p1 o
// The FIR of an output computed by its type and written (OutputFir::CalcOutputFir with before),
// then loaded, repeated on the linked outputs, its curve redrawn and the latency alignment
// updated. False when the design was refused or, with before, a write was not acknowledged:
// nothing is loaded and nothing goes to the linked outputs.
bool SendOutputFir(PlotCurves::CurveStore& curves, EditViews* views, qint16 device, qint16 channel,
                   const OutputFir::FirFieldsBefore* before = nullptr);
// What follows the writes of SendOutputFir: the FIR loaded, repeated on the linked outputs, its
// curve redrawn and the latency alignment updated.
void LoadOutputFir(PlotCurves::CurveStore& curves, EditViews* views, qint16 device, qint16 channel);
void ApplyFirToLinkedChannels(PlotCurves::CurveStore& curves, qint16 device, qint16 channel);
void CopyFirToChannel(PlotCurves::CurveStore& curves, qint16 device, qint16 source, qint16 target);
void CopyFirBypassToChannel(EditViews* views, qint16 device, qint16 source, qint16 target);
// Shows the FIR-mode filters and the low-latency button, then sends CmdFirLoad.
void ShowFirHpLp(EditViews* views, qint16 device, qint16 channel);
void ApplyFirHpLpToLinkedChannels(PlotCurves::CurveStore& curves, qint16 device, qint16 channel);
void CopyFirHpLpToChannel(PlotCurves::CurveStore& curves, qint16 device, qint16 source,
                          qint16 target);
// The latency-link byte (image 1031) as a one-byte block write at device address 1223.
qint16 SendLatencyLink(qint16 device);

}  // namespace BlockCommands
