// enginerun.h — the quality program's runs: the engine as the wizard asks for it, drc on the
// same measurement, the difference of two filters, and the equivalent measurements.
#pragma once
#include <QString>
#include <optional>
#include <vector>

#include "drcrun.h"
#include "eqwizard/engine/aeqpipeline.h"

namespace AeqQuality {

// drc's boost limit (PLMaxGain); the engine then gets the boost drc's filter used.
constexpr double kDrcBoost = 6;
constexpr double kLo = 60, kHi = 16000;
// Equivalent measurements must give the same filter magnitude within kSameDb (dB); more noise
// may move it as far as the same noise moves drc's.
constexpr double kSameDb = 0.1;
// Pre-onset energy below this counts as inaudible: a mixed-phase filter needs to stay below it
// or below drc's, whichever is higher.
constexpr double kPreOnsetFloorDb = -40;
// The playing-band rule: beyond the band the filter rises no more than kBeyondOverDb above its
// mean level in the band, and a driver's passband gets the level its ripple needs within
// kPassbandLevelDb.
constexpr double kBeyondOverDb = 0.5;
constexpr double kPassbandLevelDb = 1;

Platform::AeqInputs BaseInputs(const std::vector<double>& samples, double maxBoostDb);
// The inputs the FIR design below takes: BaseInputs with the range kLo..kHi typed and the taps.
Platform::AeqInputs TypedRangeInputs(const std::vector<double>& samples, int taps,
                                     double maxBoostDb);

struct EngineRun {
    std::vector<double> taps;
    double seconds = 0;
    Platform::AeqEngineResults results;
};
// The correction range of a run: kLo..kHi typed, or the automatic range (the band the
// loudspeaker plays).
enum class RangeMode { Typed, Automatic };
// The FIR design as the wizard asks for it: flat target at the automatic level; mixed: phase
// correction on, automatic latency.
EngineRun RunEngine(const std::vector<double>& samples, int taps, bool mixed, double maxBoostDb,
                    RangeMode rangeMode = RangeMode::Typed);

// drc's filters for one measurement and length.
std::optional<DrcFilters> DrcFor(const std::vector<double>& samples, const QString& job, int taps,
                                 const QString& workDir);

// Largest difference (dB) of two filters' magnitudes between kLo and kHi, 48 points per
// octave; a filter's own delay and sign do not count. shape: the mean difference (a
// broadband level change) taken out first.
double MagnitudeDifferenceDb(const std::vector<double>& a, const std::vector<double>& b,
                             bool shape = false, double* worstHz = nullptr);

// The measurement variants of the invariance table.
struct Variant {
    const char* name;
    std::vector<double> (*make)(const std::vector<double>&);
};
std::vector<double> Inverted(const std::vector<double>& x);
std::vector<double> Quieter(const std::vector<double>& x);
std::vector<double> Louder(const std::vector<double>& x);
std::vector<double> Delayed(const std::vector<double>& x);
// Noise of 0.1 % of the peak (RMS) added.
std::vector<double> Noisier(const std::vector<double>& x);
inline const Variant kVariants[] = {{"inverted", Inverted},
                                    {"x 1e-3", Quieter},
                                    {"x 1e3", Louder},
                                    {"1000 samples later", Delayed},
                                    {"+0.1 % noise", Noisier}};

}  // namespace AeqQuality
