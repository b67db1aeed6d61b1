// rackpilot/mainwin/modaeqtorack.h — module ModAeqToRack: what eqwizard's requests change on
// the device (bypasses, PEQ bands, FIR taps, the tool flag) and its lock question.
//
// Tool guard of every routine that changes something: the slot is listed, its edit window is
// open and it is ModDevice::AeqDevice; otherwise nothing happens.
#pragma once
#include <QtGlobal>
#include <functional>
#include <span>

#include "rackpilot/dspmath/modmirfir.h"

namespace ModAeqToRack {

// Block senders, linked-channel copies and edit-window displays this module drives; each is
// filled by the subsystem that owns it. An empty entry does nothing.
struct ServiceHooks {
    std::function<void(qint16 slot, qint16 channel)> SendInputPeqBypass;
    std::function<void(qint16 slot, qint16 channel)> ApplyInputPeqBypassToLinkedChannels;
    std::function<void(qint16 slot, qint16 channel)> SendOutputPeqBypass;
    std::function<void(qint16 slot, qint16 channel)> ApplyOutputPeqBypassToLinkedChannels;
    std::function<void(qint16 slot, qint16 channel)> SendFirBypass;
    std::function<void(qint16 slot, qint16 channel)> ApplyFirBypassToLinkedChannels;
    std::function<void(qint16 slot)> UpdateLatencyAlignment;
    std::function<void(qint16 slot, qint16 channel, qint16 band)> ShowInputPeqBand;
    std::function<void(qint16 slot, qint16 channel, qint16 band)> SendInputPeqBand;
    std::function<void(qint16 slot, qint16 channel, qint16 band)> ApplyInputPeqBandToLinkedChannels;
    std::function<void(qint16 slot, qint16 channel, qint16 band)> ShowOutputPeqBand;
    std::function<void(qint16 slot, qint16 channel, qint16 band)> SendOutputPeqBand;
    std::function<void(qint16 slot, qint16 channel, qint16 band)>
        ApplyOutputPeqBandToLinkedChannels;
    std::function<void(qint16 slot, qint16 channel)> SetAllPosCursor;
    std::function<void(qint16 bit)> InpPeqUploadEQByp;
    std::function<void(qint16 bit)> OutPeqUploadEQByp;
    std::function<void(qint16 state, qint16 entry)> OutPeqBypassStatus;  // UCBtnOutPEQByp.eStatus
};
extern ServiceHooks Services;

// Empty hooks.
void ResetState();

// Every entry of ServiceHooks by name; the composition root's test checks each is filled.
template <class Visit>
void ForEachHook(const ServiceHooks& h, Visit&& v) {
    v("ModAeqToRack::Services.SendInputPeqBypass", h.SendInputPeqBypass);
    v("ModAeqToRack::Services.ApplyInputPeqBypassToLinkedChannels",
      h.ApplyInputPeqBypassToLinkedChannels);
    v("ModAeqToRack::Services.SendOutputPeqBypass", h.SendOutputPeqBypass);
    v("ModAeqToRack::Services.ApplyOutputPeqBypassToLinkedChannels",
      h.ApplyOutputPeqBypassToLinkedChannels);
    v("ModAeqToRack::Services.SendFirBypass", h.SendFirBypass);
    v("ModAeqToRack::Services.ApplyFirBypassToLinkedChannels", h.ApplyFirBypassToLinkedChannels);
    v("ModAeqToRack::Services.UpdateLatencyAlignment", h.UpdateLatencyAlignment);
    v("ModAeqToRack::Services.ShowInputPeqBand", h.ShowInputPeqBand);
    v("ModAeqToRack::Services.SendInputPeqBand", h.SendInputPeqBand);
    v("ModAeqToRack::Services.ApplyInputPeqBandToLinkedChannels",
      h.ApplyInputPeqBandToLinkedChannels);
    v("ModAeqToRack::Services.ShowOutputPeqBand", h.ShowOutputPeqBand);
    v("ModAeqToRack::Services.SendOutputPeqBand", h.SendOutputPeqBand);
    v("ModAeqToRack::Services.ApplyOutputPeqBandToLinkedChannels",
      h.ApplyOutputPeqBandToLinkedChannels);
    v("ModAeqToRack::Services.SetAllPosCursor", h.SetAllPosCursor);
    v("ModAeqToRack::Services.InpPeqUploadEQByp", h.InpPeqUploadEQByp);
    v("ModAeqToRack::Services.OutPeqUploadEQByp", h.OutPeqUploadEQByp);
    v("ModAeqToRack::Services.OutPeqBypassStatus", h.OutPeqBypassStatus);
}
static_assert(sizeof(ServiceHooks) == 17 * sizeof(std::function<void()>),
              "a new entry of ServiceHooks belongs in ForEachHook too");

inline constexpr int kBandBytes = 5;

// The tool guard: the slot is listed, its edit window is open and it is ModDevice::AeqDevice.
bool ToolGuard(qint16 slot);

// 0 for inputs; for outputs bit 0 = function 3 locked, bit 1 = function 7 locked, each only
// without the administrator's edit right.
qint16 GetAeqLockState(qint16 slot, qint16 channel);

void SetAeqPeqBypass(qint16 slot, qint16 channel, qint16 value);
void SetAeqInputPeqBypass(qint16 slot, qint16 channel, qint16 value);
void SetAeqOutputPeqBypass(qint16 slot, qint16 channel, qint16 value);
void SetAeqFirBypass(qint16 slot, qint16 channel, qint16 value);
void ApplyAeqFirBypass(qint16 slot, qint16 channel, qint16 value);  // crossover mode 0 only

// Up to 512 coefficients (more are ignored) for the output, scaled so the largest magnitude
// stays below 4.0, the 24-bit limit; kept as unsigned 24-bit taps named "EQWIZARD OUT" and
// uploaded. False when the guard refuses or the upload stops part-way: the image and tap
// record then hold what the device acknowledged, the old values for every write it did not,
// and the channel is not marked as corrected.
bool LoadAeqFir(qint16 slot, qint16 channel, std::span<const double> coefficients);
bool StoreAeqFirTaps(qint16 slot, qint16 channel, std::span<const double> coefficients);

// 5 bytes per band from band 0; bands beyond the channel's PEQ are ignored. The caller
// validates the band values (ModEditDevice::ValidPeqBand). False when the guard refuses or a
// band is not acknowledged: that band keeps its old bytes, later bands are not sent, and the
// channel is not marked as corrected.
bool LoadAeqPeq(qint16 slot, qint16 channel, std::span<const quint8> bands);

}  // namespace ModAeqToRack
