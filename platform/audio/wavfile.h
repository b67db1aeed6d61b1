// platform/audio/wavfile.h — 48000 Hz WAV files (libsndfile): the sweep files and impulse
// responses. Reads open the file read-only; writes go through a temporary file and a rename.
#pragma once
#include <QString>
#include <cstddef>
#include <span>
#include <vector>

namespace Platform {

// Reads the first channel of a 48000 Hz sound file. Fails with a message naming the file when
// it cannot be read, is a WAVE file cut short, is not at 48000 Hz, holds no samples or more than
// maxFrames, or holds a sample that is not a finite number; `samples` is then left unchanged.
bool ReadWav48k(const QString& path, std::size_t maxFrames, std::vector<double>& samples,
                QString& error);

// Writes a mono 32-bit float WAV at 48000 Hz. False with a message when it cannot be written;
// an existing file at `path` is then left as it was.
bool WriteWav48k(const QString& path, std::span<const double> samples, QString& error);

// Writes our sweep and its inverse as <programFolder>/TS/SW.wav and TS/ISW.wav, creating the
// TS folder when missing. sweepSeconds: 0.1 .. 20.
bool WriteSweepFiles(const QString& programFolder, double sweepSeconds, QString& error);

// Paths of the two sweep files under a program folder.
QString SweepFilePath(const QString& programFolder);
QString InverseSweepFilePath(const QString& programFolder);

}  // namespace Platform
