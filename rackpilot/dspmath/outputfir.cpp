/*
 * Rebuilds the FIR of one output, 4 to 7, from the device's program image and sends it to the
 * device. CalcOutputFir uses a window design or stored taps, CalcCrossoverFir a crossover design;
 * both pass the coefficients through QuantiseInto, which fills the tap record and returns the
 * values those taps really stand for. Image and record are the shared tables, changed in place,
 * and they must be up to date before the sends because the write helpers read from them. Only
 * CalcOutputFir can check its writes and put fields back.
 */
#include "rackpilot/dspmath/outputfir.h"

#include <QString>
#include <array>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "common/device/tapcode.h"
#include "platform/cp1252.h"
#include "platform/dspmath.h"
#include "platform/msgbox.h"
#include "rackpilot/dspmath/dspengine.h"
#include "rackpilot/dspmath/filtermath.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/devicememory.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/firresponse.h"
#include "rackpilot/link/impulsepeak.h"
#include "rackpilot/link/slotstate.h"

namespace OutputFir {

namespace {

namespace F = DeviceTables::ProgramField;

constexpr int kTaps = DeviceTables::kFirTapCount;
constexpr qint32 kCrossoverCentre = 256;  // crossover FIRs: 512 taps around this one
constexpr double kPi = 3.14159265358979;

// Device addresses of the FIR fields in the live program block.
constexpr int kNameAddress = 616;  // + 16 o
// These device fields lie end to end: counts 608..615, four names of 16 bytes 616..679, latencies
// 680..687, types 688..691, edges 692..707, attenuations 708..711, then the windows.
constexpr int kTapCountsAddress = 608;
constexpr int kTypeAddress = 688;         // + o
constexpr int kHighEdgeAddress = 692;     // + 2 o
constexpr int kLowEdgeAddress = 700;      // + 2 o
constexpr int kAttenuationAddress = 708;  // + o
constexpr int kWindowAddress = 712;       // + o
constexpr int kLatenciesAddress = 680;
constexpr int kLowLatencyAddress = 606;
constexpr int kFirHighPassAddress = 578;  // image 386..393
constexpr int kFirLowPassAddress = 590;   // image 398..413

// A byte of 39 therefore asks for 39 + 21 = 60 dB.
constexpr int kAttenuationOffsetDb = 21;  // attenuation byte 0 is 21 dB

// Keeps o = output - 4 within 0..3, the offset that picks an output's byte in the image fields.
bool ValidArguments(qint16 device, qint16 output) {
    return device >= 0 && device < DeviceTables::kSlotCount && output >= 4 && output <= 7;
}

// The two bytes need not be adjacent, so both indexes are given. Bytes 9 and 196 make 9 * 256 +
// 196 = 2500.
int Word(const DeviceTables::ProgramImage& img, int highByte, int lowByte) {
    return img[highByte] * 256 + img[lowByte];
}

// One block write of bytes to a device address: 0, or -1 when it failed.
qint16 WriteBytes(qint16 device, int address, std::span<const quint8> bytes) {
    return DeviceSlots::WriteBlock(device, address, qint32(bytes.size()), bytes) ? 0 : -1;
}

// Image bytes first..first + count - 1 to their device address.
qint16 WriteImageRange(qint16 device, int address, int first, int count) {
    // Sends what the image holds at this moment, so a field has to be stored there before its
    // write.
    const DeviceTables::ProgramImage& img = DeviceTables::ProgramImages[device];
    return WriteBytes(device, address, std::span<const quint8>(img.data() + first, count));
}

// Quantises coefficients into the tap record as 24-bit patterns (taps beyond them 0) and returns
// the coefficients the stored taps stand for.
std::vector<double> QuantiseInto(DeviceTables::FirTapRecord& record,
                                 std::span<const double> coefs) {
    // Sized to the design, not to kTaps: the zeros that pad the record stay out of the result. A
    // coefficient past the last tap is not stored and reads 0 here.
    std::vector<double> requantised(coefs.size());
    for (std::size_t i = 0; i < std::size_t(kTaps); ++i) {
        const qint32 tap =
            i < coefs.size()
                ? qint32(TapCode::Pattern(TapCode::FromValue(coefs[i])))
                : 0;
        record.Taps[i] = tap;
        // Decoded from the stored pattern, so the rounding of the 24-bit format shows up in
        // whatever is computed from the result.
        if (i < coefs.size()) requantised[i] = TapCode::ValueOf(tap);
    }
    return requantised;
}

// Keeps the low 16 bits: 300 samples become high byte 1 and low byte 44.
void StoreLatency(DeviceTables::ProgramImage& img, int o, int samples) {
    img[F::kFirLatencyHigh + o] = quint8((samples >> 8) & 0xFF);
    img[F::kFirLatencyLow + o] = quint8(samples & 0xFF);
}

// Guards the loops that index a curve up to kPoints; a curve of another size is left alone.
bool CurveSized(const PlotCurves::CurvePair& c) {
    return int(c.Magnitude.size()) == PlotCurves::kPoints &&
           int(c.Phase.size()) == PlotCurves::kPoints;
}

// The name check shared by the refusal and the write: at most 16 single-byte characters.
std::optional<std::vector<quint8>> NameBytes(const QString& name) {
    if (name.size() > F::kFirNameLength) return std::nullopt;
    auto bytes = Platform::EncodeCp1252(name);
    if (!bytes) return std::nullopt;
    // Padding to the full 16 bytes overwrites all of a longer earlier name: a 3-letter name gets
    // 13 spaces.
    bytes->resize(F::kFirNameLength, quint8(' '));
    return bytes;
}

}  // namespace

// Works in three stages: check and design with nothing changed, store the result in image and
// record, then send field by field with the taps last. A refusal in the first stage needs no
// undoing; a failed write in the last is undone by step.
bool CalcOutputFir(PlotCurves::CurveStore& curves, DeviceSlots::DeviceViews* views, qint16 device,
                   qint16 output, const FirFieldsBefore* before) {
    if (!ValidArguments(device, output)) return false;
    const int o = output - 4;
    DeviceTables::ProgramImage& img = DeviceTables::ProgramImages[device];
    DeviceTables::FirTapRecord& record =
        DeviceTables::FirTaps[DeviceTables::FirTapIndex(device, o)];
    const int type = img[F::kFirType + o];
    const int countField = Word(img, F::kFirTapCountHigh + o, F::kFirTapCountLow + o);

    // Checked before the first write: a half-written FIR would leave the device inconsistent.
    if (type != 3 && (countField < 1 || countField > kTaps)) {
        Platform::MsgBox(
            QStringLiteral("FIR tap count %1 is out of range (1..512).").arg(countField),
            Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation);
        return false;
    }
    const auto name = NameBytes(record.Name);
    if (!name) {
        Platform::MsgBox(QStringLiteral("FIR name \"%1\" is longer than 16 characters or has "
                                        "characters the amplifier cannot store.")
                             .arg(record.Name),
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation);
        return false;
    }

    std::vector<double> coefs;
    if (type == 3 || type == 4) {
        const auto stored = DeviceSlots::FirCoefficients(record);
        // Copied out because QuantiseInto below rewrites the record they come from.
        coefs.assign(stored.begin(), stored.end());
        // Cuts the stored taps to the count in use; with type 4 and a count of 100, taps 100..511
        // become 0 in the record.
        coefs.resize(type == 3 ? 1 : countField);
    } else {
        // Each edge has its low byte 4 places after its high byte, as the image groups the four
        // outputs' high bytes before their low bytes.
        const double highEdge = Word(img, F::kFirFreq1 + o, F::kFirFreq1 + 4 + o);
        const double lowEdge = Word(img, F::kFirFreq2 + o, F::kFirFreq2 + 4 + o);
        double first = 0.0, second = 0.0;  // a type above 4 designs with both edges 0
        // Types 0 and 1 take one edge from the image and a fixed 20000 as the second; type 2 takes
        // both, the low one first.
        if (type == 0) first = highEdge, second = 20000.0;
        if (type == 1) first = lowEdge, second = 20000.0;
        if (type == 2) first = lowEdge, second = highEdge;
        Platform::DspEngine engine;
        const qint32 status =
            engine.DesignWindowedFir(countField, type, first, second, img[F::kFirWindow + o],
                                     double(img[F::kFirAttenuation + o]) + kAttenuationOffsetDb);
        // Image, record and device are still untouched here, so the call can simply return.
        if (status != 0) {
            Platform::MsgBox(QStringLiteral("Wrong XOver paramaters"), Platform::MsgButtons::Ok);
            return false;
        }
        coefs = engine.DesignedTaps();
    }

    const std::vector<double> requantised = QuantiseInto(record, coefs);
    // The peak is searched in the requantised taps, so the latency fits what is stored rather than
    // the ideal design.
    StoreLatency(img, o, ImpulsePeak::FindPeakIndex(requantised));
    // The image interleaves the four names: character k of output o is at o + 4 * k, so the third
    // character for output 5 is at 1 + 8 = 9. The device keeps each name in one piece, so the
    // write below sends the name bytes, not an image range.
    for (int k = 0; k < F::kFirNameLength; ++k) img[F::kFirNames + o + 4 * k] = (*name)[k];

    // Each write, and how its fields go back when it is not acknowledged. Writes are checked
    // only with `before`: after the first failed one nothing more is sent, and the fields of
    // the failed and the unsent writes take back their former values.
    bool taken = true;
    // Once taken is false it stays false, so later steps only put back. If the type write fails,
    // name and counts keep their new values and the type and all later fields revert. Without
    // before, taken stays true and no putBack runs, which matters because they all read through
    // that pointer.
    const auto step = [&](auto write, auto putBack) {
        if (taken) taken = write() == 0 || !before;
        if (!taken) putBack();
    };
    const auto back = [&](std::initializer_list<int> fields) {
        for (int f : fields) img[f] = before->Image[f];
    };
    step([&] { return WriteBytes(device, kNameAddress + 16 * o, *name); },
         [&] {
             for (int k = 0; k < F::kFirNameLength; ++k) back({F::kFirNames + o + 4 * k});
             // The name lives both in the image and as text in the record, so both go back
             // together.
             record.Name = before->Taps.Name;
         });
    step([&] { return WriteImageRange(device, kTapCountsAddress, F::kFirTapCountHigh, 8); },
         [&] {
             // The block carries the counts of all four outputs, but only this output's two bytes
             // are put back.
             back({F::kFirTapCountHigh + o, F::kFirTapCountLow + o});
         });
    step([&] { return WriteImageRange(device, kTypeAddress + o, F::kFirType + o, 1); },
         [&] { back({F::kFirType + o}); });
    // Edges, attenuation and window feed only the window design, so they are not sent for types 3
    // and up.
    if (type < 3) {
        // Gathers bytes that are 4 apart in the image into the adjacent pair the device expects at
        // 2 * o.
        const std::array<quint8, 2> high{img[F::kFirFreq1 + o], img[F::kFirFreq1 + 4 + o]};
        const std::array<quint8, 2> low{img[F::kFirFreq2 + o], img[F::kFirFreq2 + 4 + o]};
        step([&] { return WriteBytes(device, kHighEdgeAddress + 2 * o, high); },
             [&] {
                 back({F::kFirFreq1 + o, F::kFirFreq1 + 4 + o});
             });
        step([&] { return WriteBytes(device, kLowEdgeAddress + 2 * o, low); },
             [&] {
                 back({F::kFirFreq2 + o, F::kFirFreq2 + 4 + o});
             });
        step(
            [&] {
                return WriteImageRange(device, kAttenuationAddress + o, F::kFirAttenuation + o, 1);
            },
            [&] { back({F::kFirAttenuation + o}); });
        step([&] { return WriteImageRange(device, kWindowAddress + o, F::kFirWindow + o, 1); },
             [&] { back({F::kFirWindow + o}); });
    }
    step([&] { return WriteImageRange(device, kLatenciesAddress, F::kFirLatencyHigh, 8); },
         [&] {
             // StoreLatency has already put the new latency into the image, so a write that fails
             // or is skipped has to bring the old one back.
             back({F::kFirLatencyHigh + o, F::kFirLatencyLow + o});
         });
    qint32 tapsTaken = 0;
    step([&] { return DeviceSlots::WriteFirTaps(device, output, &tapsTaken) ? 0 : -1; },
         [&] {
             // Taps the device took keep their new values: with tapsTaken at 128, taps 128..511 go
             // back. If an earlier write failed, tapsTaken is still 0 and all of them do.
             for (int i = tapsTaken; i < kTaps; ++i) record.Taps[i] = before->Taps.Taps[i];
         });

    // Runs after the writes, also after a failed one, so the response follows the record as it
    // stands once fields were put back.
    DeviceSlots::ComputeFirResponse(curves.DeviceHooks, device, output);
    const DeviceEntry& entry = DeviceTables::DeviceTable[device];
    // The null test comes first, so without views nothing is looked up or shown.
    const bool shown = views && views->Slots().EditChannel[device] == output;
    if (shown && entry.Connected != 0 && entry.EditOpen != 0 && img[F::kXoverMode + o] == 1)
        DeviceSlots::ShowFirLatency(views, device, output, 1);
    return taken;
}

// Computes taps, curve and latency first and sends them at the end. True means that the arguments
// were in range and the writes were issued, not that the device acknowledged them.
bool CalcCrossoverFir(PlotCurves::CurveStore& curves, qint16 device, qint16 output) {
    if (!ValidArguments(device, output)) return false;
    const int o = output - 4;
    DeviceTables::ProgramImage& img = DeviceTables::ProgramImages[device];
    DeviceTables::FirTapRecord& record =
        DeviceTables::FirTaps[DeviceTables::FirTapIndex(device, o)];

    const qint32 hpCode = img[F::kFirHighPassSlope + o];
    const qint32 lpCode = img[F::kFirLowPassSlope + o];
    const double hpFreq = Word(img, F::kHighPassFreqHigh + o, F::kHighPassFreqLow + o);
    const double lpFreq = Word(img, F::kLowPassFreqHigh + o, F::kLowPassFreqLow + o);
    FilterMath::CalcCrossoverResponseFir(curves, device, output, 0);
    FilterMath::CalcCrossoverResponseFir(curves, device, output, 1);
    // One byte holds the low-latency bits of all four outputs, bit o for this one; the engine gets
    // -1 for set.
    const qint32 lowLatency = BitBytes::GetBit(o, img[F::kLowLatency]) == 1 ? -1 : 0;

    Platform::DspEngine crossover;
    qint32 latency =
        crossover.DesignCrossoverFir(kCrossoverCentre, hpCode, hpFreq, 1.0, lpCode, lpFreq, 1.0,
                                     lowLatency, Platform::kDeviceSampleRate);
    std::vector<double> requantised;
    // A latency of 0 from the engine counts as no design, as does having both slope codes 0.
    if (latency != 0 && (hpCode != 0 || lpCode != 0)) {
        requantised = QuantiseInto(record, crossover.DesignedTaps());
    } else {
        // Unit impulse: no delay anywhere, whatever the engine returned.
        std::vector<double> impulse(kTaps, 0.0);
        impulse[0] = 1.0;
        requantised = QuantiseInto(record, impulse);
        latency = 0;
    }

    PlotCurves::CurvePair& fir = curves.Fir(device, o);
    // An output's two crossover curves sit side by side: output 6 has o = 2 and uses indexes 4 and
    // 5.
    const PlotCurves::CurvePair& hp = curves.Crossover(device, 2 * o);
    const PlotCurves::CurvePair& lp = curves.Crossover(device, 2 * o + 1);
    Platform::DspEngine response;
    // When a curve has the wrong size or the response fails, only the curve update is skipped;
    // taps and latency are still stored and sent.
    if (CurveSized(fir) && CurveSized(hp) && CurveSized(lp) &&
        response.ComputeResponse(requantised, DeviceSlots::kFirResponseLength,
                                 Platform::kDeviceSampleRate) == 0) {
        const std::vector<double>& m = response.ResponseMagnitude();
        std::vector<double> u(PlotCurves::kPoints);
        // Unwrapped first, so that the sums below start from a phase without jumps of a full turn.
        Platform::fdUnwrapPhase(response.ResponsePhase(), u, 0, PlotCurves::kPoints);
        const auto& freq = PlotCurves::FreqAxis();
        for (int i = 0; i < PlotCurves::kPoints; ++i) {
            // The term equals 2 pi f times latency / 48000: with 256 samples at 1000 Hz it is 256
            // * 1000 / 24000 = 10.67 pi, about 33.5 rad. For the unit impulse it is 0.
            u[i] += kPi * latency * freq[i] / 24000.0;  // the delay's linear phase
            fir.Magnitude[i] = float(hp.Magnitude[i] + m[i] + lp.Magnitude[i]);
            fir.Phase[i] = float(u[i] + hp.Phase[i] + lp.Phase[i]);
        }
    }

    // Stored before the writes because WriteImageRange takes the latency bytes from the image.
    StoreLatency(img, o, latency);
    WriteImageRange(device, kLatenciesAddress, F::kFirLatencyHigh, 8);
    WriteImageRange(device, kLowLatencyAddress, F::kLowLatency, 1);
    WriteImageRange(device, kFirHighPassAddress, F::kHighPassFreqHigh, 8);
    WriteImageRange(device, kFirLowPassAddress, F::kLowPassFreqHigh, 16);
    // The taps go last, after the latencies, frequencies and codes that belong to them.
    DeviceSlots::WriteFirTaps(device, output);
    return true;
}

}  // namespace OutputFir
