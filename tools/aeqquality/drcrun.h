// tools/aeqquality/drcrun.h — runs the open reference correction program `drc` (Debian
// package drc) on a measurement, with a flat target and the given boost limit and length.
#pragma once
#include <QString>

#include <optional>
#include <vector>

namespace AeqQuality {

// The shortest mixed-phase filter the normal configuration makes (its excess-phase window
// is 2044 taps).
inline constexpr int kMinMixedTaps = 2048;

struct DrcFilters {
    std::vector<double> minimumPhase;  // taps
    std::vector<double> mixedPhase;    // taps; empty below kMinMixedTaps
    double seconds = 0;                // CPU time of the run
};

// True when the drc program and its 48 kHz configuration are installed.
bool DrcAvailable();

// Runs drc in workDir (created when missing) on the measurement (48 kHz samples); a run of
// the same job left in workDir is read back. Returns nothing when drc fails or leaves no
// filters; error says why.
std::optional<DrcFilters> RunDrc(const std::vector<double>& samples, int taps, double maxBoostDb,
                                 const QString& workDir, QString& error);

}  // namespace AeqQuality
