// rackpilot/dspmath/dspengine.h — FIR design and frequency responses for the amplifier outputs: window-
// method filters, crossover FIRs for the slope codes, and the response of a tap set. One engine
// keeps the result of its last design and of its last response; it is not shared between
// threads. It also loads the system data file data/sysdata.bin.
//
// sysdata.bin, little-endian: the 8 bytes "RPSYSDAT", u16 format version (1), u16 table count,
// then per table u16 table id, u32 byte length and the bytes. A file with any other magic or
// version, a length beyond the file's end or trailing bytes is not ours.
#pragma once
#include <QString>
#include <QtGlobal>
#include <map>
#include <span>
#include <vector>

namespace Platform {

// Window codes of DesignWindowedFir.
namespace FirWindow {
enum : qint32 {
    Rect = 0,
    Kaiser,  // shape from the attenuation
    Sinc,    // Lanczos
    Hanning,
    Hamming,
    Blackman,
    BlackmanHarris,  // 4 terms
    BlackmanNuttall,
    Nuttall,
    KaiserBessel,  // 4-term cosine approximation of Kaiser-Bessel, alpha 3
    Sine,
};
inline constexpr qint32 kCount = 11;
}  // namespace FirWindow

inline constexpr int kMaxDesignTaps = 512;
inline constexpr double kDeviceSampleRate = 48000.0;  // the amplifiers' DSP rate

class DspEngine {
public:
    static constexpr quint16 kSysDataVersion = 1;

    explicit DspEngine(double sampleRate = kDeviceSampleRate) : m_sampleRate(sampleRate) {}

    double SampleRate() const { return m_sampleRate; }
    void SetSampleRate(double hz) { m_sampleRate = hz; }

    // Window-method FIR of taps 1..512 at SampleRate(): type 0 low-pass with its cut-off at
    // edge1, 1 high-pass from edge1, 2 band-pass from edge1 to edge2 (edge2 is unused by types
    // 0 and 1). window is a FirWindow code; attenuationDb shapes the Kaiser window. Linear phase,
    // peak at the middle tap; a low-pass has unity gain at 0 Hz. 0 when DesignedTaps() holds the
    // taps; -1 for an argument out of range (an edge outside 0 < f < SampleRate() / 2, edges in
    // the wrong order, a type other than 0..2), leaving the previous taps.
    qint32 DesignWindowedFir(qint32 taps, qint32 type, double edge1, double edge2, qint32 window,
                             double attenuationDb);

    // Crossover FIR of 2 x centre taps (centre 1..256) at sampleRate from a high-pass and a
    // low-pass side, each a slope code, a frequency in Hz and a linear gain. IIR codes 1..12: the
    // FIR undoes the phase of those IIR sections (the device runs them in series), leaving their
    // magnitude. Codes 15..22: the FIR is itself a steep filter cutting at the frequency (-6 dB
    // there) with a stop band of 40, 45, .. 70 dB and, for 22, 80 dB. Other codes: no filter.
    // lowLatency non-zero: the steep parts become minimum phase and the delay a quarter of
    // centre. Returns the delay in samples (centre, or centre / 4 with low latency) with the
    // taps in DesignedTaps(); 0 when there is nothing to design or an argument is out of range,
    // leaving the previous taps.
    qint32 DesignCrossoverFir(qint32 centre, qint32 highPassCode, double highPassFreq,
                              double highPassGain, qint32 lowPassCode, double lowPassFreq,
                              double lowPassGain, qint32 lowLatency, double sampleRate);

    const std::vector<double>& DesignedTaps() const { return m_taps; }

    // Response of samples zero-padded to fftSize (a power of two, 2..2^22, not fewer than the
    // samples) at sampleRate: bins 0..fftSize / 2 at k x sampleRate / fftSize Hz, magnitude in
    // dB (floor -200) and wrapped phase in radians. 0 on success; -1 for bad arguments or
    // non-finite samples, with the three results emptied.
    qint32 ComputeResponse(std::span<const double> samples, qint32 fftSize, double sampleRate);

    const std::vector<double>& ResponseFrequency() const { return m_freq; }
    const std::vector<double>& ResponseMagnitude() const { return m_magDb; }
    const std::vector<double>& ResponsePhase() const { return m_phase; }

    // 0 = loaded; 1 = the file is missing or unreadable; 2 = it is not a system data file of
    // this version. Nothing changes unless it loaded.
    qint32 LoadSysData(const QString& path);

    // The tables of the last file loaded, by table id.
    const std::map<quint16, std::vector<quint8>>& SysTables() const { return m_tables; }

private:
    double m_sampleRate;
    std::map<quint16, std::vector<quint8>> m_tables;
    std::vector<double> m_taps;
    std::vector<double> m_freq, m_magDb, m_phase;
};

// Stop-band attenuation in dB of a steep crossover code 15..22; 0 for any other code.
double SteepSlopeAttenuationDb(qint32 code);

}  // namespace Platform
