// eqwizard/app/stateranges.h — the value ranges of the design state files: every stored value
// is held to the range its control takes when typed, so a damaged or hand-edited file cannot
// hand the page or the engine a value no user could have entered.
#pragma once
#include <QStringList>
#include <QtGlobal>
#include <array>

namespace AeqProjectFile {
struct DesignState;
}

namespace eqwizard {

struct SavedDesignState;

// The ten default band frequencies of the target and post EQ, Hz.
inline constexpr std::array<double, 10> kDefaultBandFrequencies = {
    31, 63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};

// Replaces each stored value outside its control's range (NaN and infinities included) by the
// value the start uses when the file is missing, with one log line per replaced value. The FIR
// taps may reach the most any device takes (the channel's own limit applies on the design
// page). Returns how many values were replaced.
int LimitSavedRanges(SavedDesignState& saved);

// The design values of a stored correction outside the same ranges, named as the log names
// them ("maximum boost", "FIR taps", ...); empty when every value is one a user could have
// entered. Nothing is logged or changed.
QStringList StoredOutOfRange(const AeqProjectFile::DesignState& design);

}  // namespace eqwizard
