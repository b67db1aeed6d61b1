// tools/aeqquality/drcrun.h — runs the open reference correction program `drc` (Debian
// package drc) on a measurement, with a flat target and the given boost limit and length.
#pragma once
#include <QString>
#include <optional>
#include <vector>

namespace AeqQuality {

// The normal configuration's excess-phase window (taps). For a shorter filter it and the
// pre-echo windows of the inversion are scaled down to the filter's length.
inline constexpr int kExcessPhaseWindow = 2044;

struct DrcFilters {
    std::vector<double> minimumPhase;  // taps
    std::vector<double> mixedPhase;    // taps
    double seconds = 0;                // CPU time of the run
};

// True when the drc program and its 48 kHz configuration are installed.
bool DrcAvailable();

// Runs drc in workDir (created when missing) on the measurement (48 kHz samples), maxBoostDb
// as its PLMaxGain; a run of the same job left in workDir is read back. Returns nothing when drc
// fails or leaves no filters; error says why.
std::optional<DrcFilters> RunDrc(const std::vector<double>& samples, int taps, double maxBoostDb,
                                 const QString& workDir, QString& error);

}  // namespace AeqQuality
