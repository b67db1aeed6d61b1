/*
 * Turns typed text, clicks and stored bytes into new values for the settings pages, without
 * touching widgets or the device. The bit functions work on copies and return the result, so the
 * caller decides when to store it. RetryDelay is the exception: it keeps a count of wrong tries
 * between calls.
 */
#include "rackpilot/settings/settingsrules.h"

#include "platform/cp1252.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/mainwin/ipoctetfilter.h"

namespace SettingsRules {

// Text without a number gives an empty string. Mask entries are held to 0 to 255, so 300 becomes
// 255; the other rows use IpOctetFilter for indexes below 4 and pass the rest through.
QString LanBoxText(LanRow row, int index, const QString& text) {
    const auto v = IpOctetValue(text);
    if (!v) return QString();
    if (row != LanRow::Mask) return index < 4 ? IpOctetFilter(index, text) : text;
    if (*v < 0) return QStringLiteral("0");
    if (*v > 255) return QStringLiteral("255");
    return text;
}

std::optional<quint8> LanBoxByte(const QString& text) {
    const auto v = IpOctetValue(text);
    if (!v) return std::nullopt;
    // Limited before the conversion, because a larger value would not fit a quint8.
    return quint8(qBound(0.0, *v, 255.0));
}

bool IsPlainAscii(const QString& name) {
    for (QChar c : name)
        if (c.unicode() > 127) return false;
    return true;
}

// Returns 0 for a usable name, 1 for an empty or all-blank one and 2 when a character lies above
// 127.
int CheckLabelName(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' ')) ++i;
    const QString name = text.mid(i);
    if (name.isEmpty()) return 1;
    return IsPlainAscii(name) ? 0 : 2;
}

AmpGainSel ClickAmpGain(AmpGainSel s, int index) {
    if (index == 0 || index == 1) {
        s.MaxInput = qint16(index);
    } else if (index == 2 || index == 3) {
        // Choosing a gain leaves low gain. Option 4 toggles LowGain without touching Gain, so
        // switching it off brings the earlier gain back.
        s.LowGain = 0;
        s.Gain = qint16(index - 2);
    } else if (index == 4) {
        s.LowGain = qint16(1 - s.LowGain);
    }
    return s;
}

quint8 AmpGainByte(quint8 byte, const AmpGainSel& s) {
    BitBytes::SetBit(0, s.MaxInput, byte);
    BitBytes::SetBit(1, s.Gain, byte);
    BitBytes::SetBit(2, s.LowGain, byte);
    return byte;
}

std::array<QString, 3> AmpGainCaptions(qint16 model) {
    int low = 17;  // model 0
    switch (model) {
        case 1: case 4: low = 12; break;
        case 2: case 5: low = 15; break;
        case 3: low = 21; break;
        case 6: low = 23; break;
        case 7: low = 25; break;
        case 8: low = 20; break;
        default: break;
    }
    auto db = [](int v) { return QString::number(v) + QStringLiteral("dB"); };
    // The captions are 6 dB apart: model 3 starts at 21 and gives 21dB, 27dB and 33dB.
    return {db(low), db(low + 6), db(low + 12)};
}

quint8 ClickRecallOption(quint8 options, int n) {
    if (n < 0 || n > 7) return options;
    // While bit 3 is set, option 2 looks off whatever its own bit says. A click on it must
    // therefore turn it on, where a plain flip could clear it.
    if (n == 2 && BitBytes::GetBit(3, options) == 1) {
        BitBytes::SetBit(3, 0, options);
        BitBytes::SetBit(2, 1, options);
        return options;
    }
    BitBytes::SetBit(n, qint16(1 - BitBytes::GetBit(n, options)), options);
    return options;
}

bool RecallMarkOn(quint8 options, int n) {
    if (n == 2 && BitBytes::GetBit(3, options) == 1) return false;
    return BitBytes::GetBit(n, options) == 1;
}

std::array<quint8, 2> FlipLockBit(std::array<quint8, 2> bits, int n) {
    if (n < 0 || n > 15) return bits;
    // Function 11 is bit 3 of bits[0]; function 3 is bit 3 of bits[1].
    quint8& byte = n >= 8 ? bits[0] : bits[1];
    const int bit = n % 8;
    BitBytes::SetBit(bit, qint16(1 - BitBytes::GetBit(bit, byte)), byte);
    return bits;
}

bool LockBitSet(const std::array<quint8, 2>& bits, int n) {
    return BitBytes::GetBit32(n, 0, 0, bits[0], bits[1]) == 1;
}

// Trailing blanks are dropped before the length check and then filled up again to six, so abc
// comes back as abc and three blanks.
PasswordCheck VerifyNewPassword(const QString& typed) {
    QString p = typed;
    while (!p.isEmpty() && p.back() == QLatin1Char(' ')) p.chop(1);
    if (p.isEmpty() || p.size() > 6) return {1, {}};
    p = p.leftJustified(6, QLatin1Char(' '));
    for (QChar c : p)
        if (c.unicode() < 32 || c.unicode() > 127) return {2, {}};
    return {0, p};
}

std::array<quint8, 6> PasswordBytes(const QString& padded) {
    std::array<quint8, 6> out{};
    for (int i = 0; i < 6; ++i)
        out[std::size_t(i)] = i < padded.size() ? quint8(padded[i].unicode()) : quint8(' ');
    return out;
}

// Reads exactly six bytes and does not stop at a zero, so the pointer must have six bytes behind
// it.
QString StoredPasswordText(const quint8* bytes) {
    QString s;
    for (int i = 0; i < 6; ++i) s += Platform::Cp1252ToChar(bytes[i]);
    return s;
}

void RetryDelay::Wrong() {
    ++m_wrong;
    // The wait doubles with each wrong try: 1000 ms, 2000, 4000 and so on. The shift stops at 5,
    // which holds it at 32000 ms from the sixth try.
    m_remainingMs = 1000 << qMin(m_wrong - 1, 5);
}

}  // namespace SettingsRules
