/*
 * Packs a correction into the fixed-size device block and unpacks it again. Build starts from
 * zeros, so a part it skips reads back with a count of 0. Parse returns the codes as stored and
 * does not turn them back into tap values. Both work from the header's offsets, so a change of
 * layout has to suit both.
 */
#include "eqwizard/store/aeqdeviceblock.h"

#include <algorithm>

#include "common/device/tapcode.h"

namespace AeqDeviceBlock {

namespace {
// Keeps the low 16 bits, high byte first: 4096 becomes 16, 0.
void PutBe16(std::vector<quint8>& b, int at, quint32 v) {
    b[std::size_t(at)] = quint8((v >> 8) & 0xFF);
    b[std::size_t(at) + 1] = quint8(v & 0xFF);
}
int Be16(std::span<const quint8> b, int at) { return b[std::size_t(at)] * 256 + b[std::size_t(at) + 1]; }
}  // namespace

std::vector<quint8> Build(quint8 model, const QDateTime& when, qint32 corrType,
                          const Correction& c) {
    std::vector<quint8> b(kSize, 0);
    const QDate d = when.date();
    const QTime t = when.time();
    b[0] = kMarker;
    b[1] = model;
    b[2] = quint8(d.day());
    b[3] = quint8(d.month());
    PutBe16(b, 4, quint32(d.year()));
    b[6] = quint8(t.hour());
    b[7] = quint8(t.minute());
    if (corrType == 0 || corrType == 2) {
        // The count written and the taps coded share this n. At 4096 taps the last byte is 10 +
        // 12288 - 1 = 12297, just before the section count.
        const std::size_t n = std::min(c.FirTaps.size(), kMaxTaps);
        const std::span<const double> taps(c.FirTaps.data(), n);
        PutBe16(b, kTapCountAt, quint32(n));
        const std::vector<qint32> codes = TapCode::FromValues(taps);
        for (std::size_t i = 0; i < n; ++i)
            std::ranges::copy(TapCode::ToBytes(codes[i]), b.begin() + kTapsAt + 3 * i);
    }
    if (corrType == 1 || corrType == 2) {
        // The shortest list sets m, so no index runs past a list if the lengths differ.
        const std::size_t m = std::min({c.IirFreq.size(), c.IirQCode.size(),
                                        c.IirGainCode.size(), kMaxSections});
        PutBe16(b, kSectionCountAt, quint32(m));
        for (std::size_t i = 0; i < m; ++i) {
            // 1000 Hz is 3 * 256 + 232: 3 goes to the high-byte table, 232 to the low-byte table.
            const quint32 f = quint32(c.IirFreq[i]) & 0xFFFF;
            b[kFreqHighAt + i] = quint8(f >> 8);
            b[kFreqLowAt + i] = quint8(f);
            b[kQAt + i] = quint8(c.IirQCode[i]);
            b[kGainAt + i] = quint8(c.IirGainCode[i]);
        }
    }
    return b;
}

std::optional<Decoded> Parse(std::span<const quint8> b) {
    if (b.size() != kSize) return std::nullopt;
    const std::size_t n = std::size_t(Be16(b, kTapCountAt));
    const std::size_t m = std::size_t(Be16(b, kSectionCountAt));
    // A 16-bit count can reach 65535; these limits keep the indices below inside the block.
    if (n > kMaxTaps || m > kMaxSections) return std::nullopt;
    Decoded d;
    d.Model = b[1];
    d.Day = b[2];
    d.Month = b[3];
    d.Year = qint16(Be16(b, 4));
    d.Hour = b[6];
    d.Minute = b[7];
    d.TapCodes.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t at = kTapsAt + 3 * i;
        d.TapCodes[i] = TapCode::FromBytes({b[at], b[at + 1], b[at + 2]});
    }
    d.IirFreq.resize(m);
    d.IirQCode.resize(m);
    d.IirGainCode.resize(m);
    for (std::size_t i = 0; i < m; ++i) {
        d.IirFreq[i] = b[kFreqHighAt + i] * 256 + b[kFreqLowAt + i];
        d.IirQCode[i] = b[kQAt + i];
        d.IirGainCode[i] = b[kGainAt + i];
    }
    return d;
}

}  // namespace AeqDeviceBlock
