// eqwizard/store/aequpload.h — sending a correction to the tool's channel through rackpilot:
// the ready and lock queries, the FIR taps (command 34, 512 taps of 3 bytes) and the IIR
// sections (command 33, 5 bytes per band), and what the tool's program image keeps of it.
//
// Every bridge result is checked: a failed query stops the upload as "not ready" / "locked", a
// failed write is reported and marks nothing as stored.
#pragma once
#include <QtGlobal>
#include <functional>
#include <span>
#include <vector>

namespace eqwizard {
class ToolLink;
struct DeviceState;
struct LanguageTable;
}
namespace Platform {
struct AeqEngineResults;
}

namespace CorrectionUpload {

// What is uploaded: taps as the device's 24-bit codes (common/device/tapcode.h) and the
// sections' frequency (Hz), gain code and Q code.
struct UploadData {
    std::vector<qint32> FirTaps;
    std::vector<qint32> IirFreq, IirGainCode, IirQCode;
};

// The codes of a designed tap set, scaled so that the largest magnitude is at most 4.0; empty
// when a tap is not finite (no correction to send).
std::vector<qint32> UploadTapCodes(std::span<const double> taps);
// The engine's correction as it is uploaded; empty without results or before they are ready.
UploadData EngineUploadData(const Platform::AeqEngineResults* results);

enum class UploadResult {
    Done,         // everything asked for was sent (or nothing could be: see FirSkipped)
    NotReady,     // the ready query failed or the device is not connected
    Locked,       // the lock query failed or the channel is locked
    Declined,     // the FIR-crossover warning was answered No
    Invalid,      // the data are not a correction the device takes; nothing sent
    Failed,       // a write was not confirmed
};

// What an IIR upload did to the channel's bands beyond the designed ones (numbers from 0).
struct IirBandsReport {
    bool NoHelp = false;          // every section was 0 dB: no designed band was sent
    std::vector<int> EarlierOff;  // bands of an earlier upload of this tool, switched off
    std::vector<int> KeptActive;  // active bands this tool did not write, left playing
};

struct UploadOutcome {
    UploadResult Result = UploadResult::Done;
    bool FirSkipped = false;  // a FIR part was asked for a channel that cannot take it
    bool FirSent = false;
    bool IirSent = false;  // designed bands were sent
    IirBandsReport Iir;
    // A part sent into a block the channel bypasses: stored, but without effect until the
    // block is switched on (the tool's copy of the program image tells).
    bool FirBypassed = false, IirBypassed = false;
    bool Bypassed() const { return FirBypassed || IirBypassed; }
};

// Whether data holds a correction of kind (0 FIR, 1 IIR, 2 FIR + IIR) worth sending: tap codes
// that are not all zero, sections of 20..20000 Hz with Q code 0..100 and gain code 0..60.
bool UploadDataValid(qint32 kind, const UploadData& data);

// The 1536-byte payload of command 34: the tap codes, three bytes each (MSB first), zero past
// them (only the first 512 are sent).
std::vector<quint8> FirTapPayload(std::span<const qint32> codes);

// Sends tap codes with command 34; true when rackpilot confirmed. They go to the tool's own slot
// and channel, the ones rackpilot launched it for: the frame names no other.
bool SendFirTaps(eqwizard::ToolLink& link, std::span<const qint32> codes);
// Writes the bands into the program image of device and sends them with command 33 (bands past
// the channel's count dropped; sections that are all 0 dB send no designed band). With
// resetUnused the channel's remaining bands follow with bit 7 of the gain byte set; without it
// only the active bands this tool uploaded there before and nobody changed since are switched
// off, the others are sent as they are (or not at all past the last one switched off). Nothing
// is sent when there is nothing to write. The image and the record of the bands this tool wrote
// change only when rackpilot confirmed; the record is kept in aeqFolder (ToolContext::AeqFolder).
// True when confirmed (or nothing was to be sent).
bool SendIirBands(eqwizard::ToolLink& link, eqwizard::DeviceState& device, const QString& aeqFolder,
                  qint16 channel, const std::vector<qint32>& freq,
                  const std::vector<qint32>& gainCode, const std::vector<qint32>& qCode,
                  bool resetUnused, int* bytesSent = nullptr, IirBandsReport* report = nullptr);

// The upload of kind for channel of device: the lock query, the warning (confirmFirOverwrite, asked
// only for a FIR-crossover output; it answers true at once when the user chose not to be asked
// again), then the FIR part and the IIR part (a FIR-only upload switches off the bands an earlier
// upload of this tool left in the PEQ).
// Sets byte 1048 of the program image only when every part sent was confirmed. Shows no message:
// the caller tells the outcome.
UploadOutcome UploadAeq(eqwizard::ToolLink& link, eqwizard::DeviceState& device,
                        const QString& aeqFolder, qint16 channel, qint32 kind,
                        const UploadData& data, bool resetUnused,
                        const std::function<bool()>& confirmFirOverwrite);

// The ready query (command 32): true when rackpilot answered that its link to the device is up;
// the device's connected flag follows the answer (not connected when there was none).
bool QueryDeviceReady(eqwizard::ToolLink& link, eqwizard::DeviceState& device);

// The toolbar's upload: ready query, then UploadAeq, then the message of the outcome (the
// completion message only when listenPage is false). Sets designInDevice (the current design
// went into the device) only after a complete upload. The message's texts come from language.
UploadOutcome UploadFromToolbar(eqwizard::ToolLink& link, eqwizard::DeviceState& device,
                                const QString& aeqFolder, qint16 channel, qint32 kind,
                                const UploadData& data, bool resetUnused, bool listenPage,
                                bool& designInDevice,
                                const std::function<bool()>& confirmFirOverwrite,
                                const eqwizard::LanguageTable& language);

// The message of an outcome (none for a declined warning, none for Done on the listen page);
// a part stored into a bypassed block is said on either page, with the block and where it is
// switched on.
void ShowUploadOutcome(const UploadOutcome& outcome, bool listenPage,
                       const eqwizard::LanguageTable& language);

}  // namespace CorrectionUpload
