// tools/aeqquality/roomir.h — a real measured impulse response (any sample rate, first
// channel), brought to 48 kHz for the quality program.
#pragma once
#include <QString>
#include <optional>

#include "synthspeaker.h"

namespace AeqQuality {

// The file as a loudspeaker whose measurement and score response are the same samples
// (resampled to 48 kHz by zero-padding its spectrum). Nothing when the file cannot be read;
// error says why.
std::optional<Speaker> LoadMeasuredIr(const QString& path, const std::string& name,
                                      const std::string& about, QString& error);

// The shared room measurement (default: the shared data folder) as the quality set's room.
QString DefaultRoomPath();
std::optional<Speaker> LoadRoom(const QString& path, QString& error);

// Band-limited resampling of a whole signal from one rate to another (its spectrum cut or
// zero-padded); the length scales with the rates.
std::vector<double> ResampleSpectrum(const std::vector<double>& x, double fromHz, double toHz);

}  // namespace AeqQuality
