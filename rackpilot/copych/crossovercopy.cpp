// Copy of an output's crossover section to another output: three block writes of the program
// block, the taps, then the commands of the crossover mode.
#include <array>
#include <span>

#include "rackpilot/blockcmd/blockcommands.h"
#include "rackpilot/blockcmd/blockpattern.h"
#include "rackpilot/copych/channelcopy.h"
#include "rackpilot/copych/copystep.h"
#include "rackpilot/dspmath/filtermath.h"
#include "rackpilot/dspmath/outputfir.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/devicememory.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/memorymap.h"

namespace BlockCommands {
namespace {
namespace PF = DeviceTables::ProgramField;
using CopyCh::CopyRun;

// Offsets for output 0. The image keeps a field's bytes for the four outputs side by side, so an
// output's index is added to reach its own.
constexpr std::array<int, 8> kFilterBytes = {PF::kHighPassFreqHigh, PF::kHighPassFreqLow,
                                             PF::kHighPassSlope,    PF::kLowPassFreqHigh,
                                             PF::kLowPassFreqLow,   PF::kLowPassSlope,
                                             PF::kFirHighPassSlope, PF::kFirLowPassSlope};
constexpr std::array<int, 2> kTapCount = {PF::kFirTapCountHigh, PF::kFirTapCountLow};
// The two edge frequencies are listed twice because their bytes lie in two groups of four, the
// second 4 further on.
constexpr std::array<int, 9> kDesignBytes = {
    PF::kFirLatencyHigh, PF::kFirLatencyLow, PF::kFirType,         PF::kFirFreq1,  PF::kFirFreq1 + 4,
    PF::kFirFreq2,       PF::kFirFreq2 + 4,  PF::kFirAttenuation, PF::kFirWindow};
constexpr int kSectionLength = 42;  // image 382..423: filters, bits, tap counts of all outputs
constexpr int kDesignLength = 36;   // image 488..523 in device order
constexpr int kOutputs = 4;

// Image and device differ by a fixed base: image offset 382 is device address 574 and 488 is 680,
// so the base is 192.
qint32 DeviceAddress(int imageOffset) { return DeviceSlots::kLiveProgramAddress + imageOffset; }

bool Write(qint16 device, int imageOffset, std::span<const quint8> payload) {
    return DeviceSlots::WriteBlock(device, DeviceAddress(imageOffset), qint32(payload.size()),
                                   payload);
}

// The device keeps each output's 16-bit FIR edges as consecutive bytes: 500 + e, 504 + e.
std::array<quint8, kDesignLength> DesignPayload(const DeviceTables::ProgramImage& image) {
    // For output 1 the first edge goes to p[14] and p[15], taken from image offsets kFirFreq1 + 1
    // and kFirFreq1 + 5. The groups fill 12 + 16 + 8 = 36 bytes.
    std::array<quint8, kDesignLength> p{};
    for (int e = 0; e < kOutputs; ++e) {
        p[e] = image[PF::kFirLatencyHigh + e];
        p[4 + e] = image[PF::kFirLatencyLow + e];
        p[8 + e] = image[PF::kFirType + e];
        p[12 + 2 * e] = image[PF::kFirFreq1 + e];
        p[13 + 2 * e] = image[PF::kFirFreq1 + 4 + e];
        p[20 + 2 * e] = image[PF::kFirFreq2 + e];
        p[21 + 2 * e] = image[PF::kFirFreq2 + 4 + e];
        p[28 + e] = image[PF::kFirAttenuation + e];
        p[32 + e] = image[PF::kFirWindow + e];
    }
    return p;
}

// Filter 0 is the high-pass and 1 the low-pass. The values come from the destination's image
// entries, so those must be copied before this is called.
qint16 SendFilter(qint16 device, int od, quint8 filter, const std::array<int, 3>& bytes) {
    const auto& image = Image(device);
    return Send(
        device, DeviceLink::CmdHpLpFilter,
        {quint8(od), filter, image[bytes[0] + od], image[bytes[1] + od], image[bytes[2] + od]});
}

// The commands of an unchanged mode: each must go through before the next is sent.
bool SendModeCommands(CopyRun& run, qint16 destination, int m) {
    const qint16 device = run.Device();
    const int od = OutputIndex(destination);
    // Mode 2 needs the FIR load alone. Mode 1 sends high-pass, low-pass and FIR load; mode 0 sends
    // these and then the bypass state.
    if (m == 2) return run.Acknowledged(SendFirLoad(device, destination) == 0);
    const qint16 high = SendFilter(
        device, od, 0, {PF::kHighPassFreqHigh, PF::kHighPassFreqLow, PF::kHighPassSlope});
    if (!run.Acknowledged(high == 0)) return false;
    const qint16 low =
        SendFilter(device, od, 1, {PF::kLowPassFreqHigh, PF::kLowPassFreqLow, PF::kLowPassSlope});
    if (!run.Acknowledged(low == 0)) return false;
    const bool loaded = run.Acknowledged(SendFirLoad(device, destination) == 0);
    if (!loaded || m != 0) return loaded;
    const qint16 bypass =
        Send(device, DeviceLink::CmdFirBypass,
             {quint8(od), quint8(BitBytes::GetBit(od, Image(device)[PF::kFirBypass]))});
    return run.Acknowledged(bypass == 0);
}
}  // namespace

bool CopyOutputCrossover(PlotCurves::CurveStore& curves, qint16 device, qint16 source,
                         qint16 destination) {
    // An unusable pair counts as nothing to do, not as a failed exchange.
    if (!IsSlot(device) || !IsOutput(source) || !IsOutput(destination) || source == destination)
        return true;
    // One run spans all the steps: after a failure the later ones do nothing, which is why their
    // results are not checked one by one.
    CopyRun run(device, curves);
    auto& image = Image(device);
    const int o = OutputIndex(source), od = OutputIndex(destination);

    // No tap record or curve changes here, hence -1. The destination's bytes lie scattered among
    // those of the other outputs, so the whole 42-byte section is written, with the others' values
    // as the image holds them.
    run.Step(
        -1,
        [&] {
            CopyBytes(image, od, image, o, kFilterBytes);
            // Low latency and FIR bypass hold one bit per output in a shared byte, so a plain byte
            // copy would overwrite the other outputs.
            CopyBit(image[PF::kLowLatency], o, od);
            CopyBit(image[PF::kFirBypass], o, od);
            CopyBytes(image, od, image, o, kTapCount);
        },
        [&] {
            return run.Acknowledged(Write(
                device, PF::kHighPassSlope,
                std::span<const quint8>(image.data() + PF::kHighPassSlope, kSectionLength)));
        });

    auto& fromTaps = DeviceTables::FirTaps[DeviceTables::FirTapIndex(device, o)];
    auto& toTaps = DeviceTables::FirTaps[DeviceTables::FirTapIndex(device, od)];
    run.Step(
        od,
        [&] {
            // Characters are interleaved by output in the image: character 3 of output 2 lies at
            // kFirNames + 2 + 4 x 3 = kFirNames + 14.
            for (int k = 0; k < PF::kFirNameLength; ++k)
                image[PF::kFirNames + od + 4 * k] = image[PF::kFirNames + o + 4 * k];
            toTaps.Name = fromTaps.Name;
        },
        [&] {
            // The device wants the name in one piece, so the characters are gathered first; output
            // 2's go to device address 616 + 16 x 2 = 648.
            std::array<quint8, PF::kFirNameLength> name{};
            for (int k = 0; k < PF::kFirNameLength; ++k)
                name[k] = image[PF::kFirNames + od + 4 * k];
            return run.Acknowledged(Write(device, PF::kFirNames + PF::kFirNameLength * od, name));
        });

    // The payload is built inside the send part, after the copy, so that it carries the
    // destination's new values.
    run.Step(
        -1, [&] { CopyBytes(image, od, image, o, kDesignBytes); },
        [&] { return run.Acknowledged(Write(device, PF::kFirLatencyHigh, DesignPayload(image))); });

    // Passing od puts the tap record and FIR curve into the snapshot, so a failed tap write brings
    // back both.
    run.Step(
        od,
        [&] {
            curves.Fir(device, od) = curves.Fir(device, o);
            toTaps.Taps = fromTaps.Taps;
        },
        [&] { return run.Acknowledged(DeviceSlots::WriteFirTaps(device, destination)); });

    const int m = image[PF::kXoverMode + o];
    // Must be read before a step below stores the new mode; afterwards the two would be equal and
    // the mode change would never be sent.
    const bool changed = image[PF::kXoverMode + od] != m;
    if (m == 0 || m == 1) {
        if (!run.Failed()) {
            FilterMath::CalcCrossoverResponse(curves, device, destination, 0);
            FilterMath::CalcCrossoverResponse(curves, device, destination, 1);
        }
        run.Step(
            -1, [&] { image[PF::kXoverMode + od] = quint8(m); },
            [&] {
                // From mode 1 to an output already in mode 1 the separate filter and FIR commands
                // go out; to one in mode 0 SendCrossoverMode is used instead.
                if (!changed) return SendModeCommands(run, destination, m);
                return run.Acknowledged(SendCrossoverMode(device, destination) == 0);
            });
    } else if (m == 2) {
        // The design writes its own fields and taps; a write that failed leaves the slot off-line.
        run.Step(
            od,
            [&] {
                image[PF::kXoverMode + od] = quint8(m);
                OutputFir::CalcCrossoverFir(curves, device, destination);
            },
            [&] {
                // The design call hands back no result here, so this tests the connection alone: a
                // slot that was connected at the start and has dropped fails the step, and its
                // mode, taps and curve are restored.
                if (!run.Acknowledged(true)) return false;
                if (!changed) return SendModeCommands(run, destination, m);
                return run.Acknowledged(SendCrossoverMode(device, destination) == 0);
            });
    } else {
        // Any other mode value is copied into the image without a command, so this step fails only
        // if an earlier one did.
        run.Step(-1, [&] { image[PF::kXoverMode + od] = quint8(m); }, [] { return true; });
    }
    return !run.Failed();
}

}  // namespace BlockCommands
