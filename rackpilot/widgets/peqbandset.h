// rackpilot/widgets/peqbandset.h — PeqBandSet: the bands of one PEQ editor and its EQ bypass,
// without any widget. The editors show it and report edits through it.
#pragma once
#include <QtGlobal>
#include <span>
#include <vector>

#include "rackpilot/widgets/peqband.h"

class PeqBandSet {
public:
    explicit PeqBandSet(int bandCount) : m_bands(std::size_t(bandCount)) {}

    int Count() const { return int(m_bands.size()); }
    bool IsBand(int b) const { return b >= 0 && b < Count(); }
    // Band b as the device and the events carry it (gain byte with the band bypass in bit 7).
    // Precondition for every per-band member: IsBand(b).
    const PeqBand& Band(int b) const { return m_bands[std::size_t(b)]; }
    int Type(int b) const { return Band(b).Type; }
    int GainIndex(int b) const { return Band(b).Gain & kGainMask; }
    qint16 Bypass(int b) const { return (Band(b).Gain & kBypassBit) ? 1 : 0; }
    int QIndex(int b) const { return Band(b).QIndex; }

    // Stores band b, a gain index above 60 as 60 and a Q index above 100 as 100; false, and
    // nothing stored, for b outside the set.
    bool Store(int b, const PeqBand& band);
    // Stores whole 5-byte bands from bytes as Store does, band 0 first, at most Count(); a
    // trailing partial band is ignored. Returns the number of bands stored.
    int StoreBytes(std::span<const quint8> bytes);
    // The bytes of bands first..first+count−1, 5 per band.
    std::vector<quint8> Bytes(int first, int count) const;

    // Flat: gain to 0 dB; the low-pass, high-pass, band-pass, notch and all-pass types are
    // bypassed as well, as they have no gain to flatten.
    void Flat(int b);
    // Flattens bands first..first+count−1 and returns their bytes.
    std::vector<quint8> Flatten(int first, int count);

    // The edits of a band row. SetType gives false, changing nothing, for the current type;
    // a new type starts at 0 dB.
    bool SetType(int b, int type);
    void ToggleBypass(int b);
    void SetGainIndex(int b, int index);  // 0..60
    void SetFrequency(int b, quint8 high, quint8 low);
    void SetQIndex(int b, int index);
    // One Q step up or down; false, changing nothing, at the end of the range.
    bool StepQ(int b, bool up);
    // The stored frequency limited to 20..20000 Hz; a stored value outside is corrected.
    PeqModel::Frequency LimitFrequency(int b);

    // EQ bypass of the whole editor: 1 bypassed, 0 active.
    qint16 EqBypass() const { return m_eqBypass; }
    void SetEqBypass(qint16 bypass) { m_eqBypass = bypass; }
    void ToggleEqBypass() { m_eqBypass = qint16(1 - m_eqBypass); }

private:
    static constexpr quint8 kGainMask = 0x7F;
    static constexpr quint8 kBypassBit = 0x80;
    PeqBand& At(int b) { return m_bands[std::size_t(b)]; }
    static PeqBand InRange(const PeqBand& band);

    std::vector<PeqBand> m_bands;
    qint16 m_eqBypass = 0;
};
