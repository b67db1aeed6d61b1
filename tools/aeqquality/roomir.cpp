/*
 * Turns a recorded impulse response into a Speaker at 48 kHz. LoadRoom hands its fixed description
 * to LoadMeasuredIr, which reads the first channel and passes it through ResampleSpectrum when the
 * file has another rate. A failure returns an empty optional with the reason in error.
 */
#include "roomir.h"

#include <sndfile.h>

#include <cmath>

#include "platform/fft.h"

namespace AeqQuality {

// The duration stays the same while the number of bins changes: 44100 samples at 44.1 kHz become
// 48000, and the 22051 bins are padded with zeros to 24001. Going down, the bins above the new
// Nyquist frequency are cut off.
std::vector<double> ResampleSpectrum(const std::vector<double>& x, double fromHz, double toHz) {
    const std::size_t n = x.size();
    const std::size_t m = std::size_t(std::lround(double(n) * toHz / fromHz));
    if (n < 2 || m < 2) return {};
    auto bins = Platform::RealFft(x, n);
    const std::size_t keep = std::min(bins.size(), m / 2 + 1);
    bins.resize(m / 2 + 1, 0.0);
    for (std::size_t k = keep; k < bins.size(); ++k) bins[k] = 0.0;
    // A bin at the lower of the two Nyquist frequencies is shared by both sides: halve it.
    if (keep == n / 2 + 1 && n % 2 == 0 && keep < bins.size()) bins[keep - 1] *= 0.5;
    std::vector<double> y = Platform::InverseRealFft(bins, m);
    for (double& v : y) v *= double(m) / double(n);
    return y;
}

std::optional<Speaker> LoadMeasuredIr(const QString& path, const std::string& name,
                                      const std::string& about, QString& error) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.toLocal8Bit().constData(), SFM_READ, &info);
    if (!f) {
        error = QStringLiteral("cannot read %1: %2")
                    .arg(path, QString::fromLocal8Bit(sf_strerror(nullptr)));
        return std::nullopt;
    }
    std::vector<double> frames;
    // A file with no channels, no frames or more than 4194304 frames leaves frames empty and is
    // refused by the length check below.
    if (info.channels > 0 && info.frames > 0 && info.frames <= (1 << 22)) {
        frames.resize(std::size_t(info.frames) * std::size_t(info.channels));
        // Cuts the buffer to the frames actually read.
        frames.resize(std::size_t(sf_readf_double(f, frames.data(), info.frames)) *
                      std::size_t(info.channels));
    }
    sf_close(f);
    std::vector<double> x;
    for (std::size_t i = 0; i < frames.size(); i += std::size_t(info.channels))
        x.push_back(frames[i]);
    if (x.size() < 1024) {
        error = QStringLiteral("%1 holds too few samples").arg(path);
        return std::nullopt;
    }
    if (info.samplerate != 48000) x = ResampleSpectrum(x, info.samplerate, 48000);
    // x fills both sample vectors, as there is no separate noise-free response.
    Speaker s{name, about, x, x, 0};
    return s;
}

QString DefaultRoomPath() { return QStringLiteral(AEQ_SHARED_DATA_DIR "/room-clap-ir.wav"); }

std::optional<Speaker> LoadRoom(const QString& path, QString& error) {
    return LoadMeasuredIr(
        path, "room (real measurement)",
        "a seminar room excited by a clap of two boards, 44.1 kHz resampled to 48 kHz; its "
        "loudest arrival is not its first",
        error);
}

}  // namespace AeqQuality
