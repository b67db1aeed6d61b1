// rackpilot/settings/settingsrules.h — the plain rules of the settings dialog's pages: entry
// filters, option clicks on bit fields, password checks and the wait after a wrong password.
// Nothing here touches a widget or the device.
#pragma once
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

namespace SettingsRules {

// LAN entry rows.
enum class LanRow { Ip = 0, Mask = 1, Gateway = 2 };

// The text a LAN box shows after a change: "" for a non-number; the violated bound for a value
// outside the box's range (IP and gateway parts 1..223, 0..255, 0..255, 1..254; every mask
// part 0..255); otherwise the text as typed. Display boxes (index 4..7) of the IP and gateway
// rows only drop non-numbers.
QString LanBoxText(LanRow row, int index, const QString& text);
// Value of an entry box as a byte (nearest integer, halves to even, clamped to 0..255);
// nullopt for a non-number.
std::optional<quint8> LanBoxByte(const QString& text);

// True when every character of name has a code 0..127.
bool IsPlainAscii(const QString& name);
// Name check of Apply on the labels page: the text without leading spaces must be non-empty
// and plain ASCII. 0 = accepted, 1 = empty, 2 = a character outside 0..127.
int CheckLabelName(const QString& text);

// Amplifier-gain option click (index 0..4) on the three selections (bits 0, 1, 2).
struct AmpGainSel {
    qint16 MaxInput = 0, Gain = 0, LowGain = 0;
};
AmpGainSel ClickAmpGain(AmpGainSel s, int index);
// The byte with bits 0..2 from the selections, bits 3..7 kept.
quint8 AmpGainByte(quint8 byte, const AmpGainSel& s);
// Gain captions "low", "middle", "high" of a model code 0..8 (model 0's for another code).
std::array<QString, 3> AmpGainCaptions(qint16 model);

// Recall option click on option n (0..6): option 2 with bit 3 set swaps bit 3 for bit 2;
// every other click flips bit n.
quint8 ClickRecallOption(quint8 options, int n);
// Whether mark n (0..6) shows on: mark 2 is off while bit 3 is set.
bool RecallMarkOn(quint8 options, int n);

// The lock word with bit n (0..15) flipped; hi is settings byte 46 (bits 8..15).
std::array<quint8, 2> FlipLockBit(std::array<quint8, 2> bits, int n);
bool LockBitSet(const std::array<quint8, 2>& bits, int n);

// New-password check: trailing blanks removed, then 1..6 characters, each 32..127. On success
// the password padded with spaces to 6 characters; otherwise which message: 1 the length
// message, 2 the character message.
struct PasswordCheck {
    int Error = 0;
    QString Padded;
};
PasswordCheck VerifyNewPassword(const QString& typed);
// The 6 device bytes of a checked password (the characters' codes).
std::array<quint8, 6> PasswordBytes(const QString& padded);
// The stored form as text, one character per byte.
QString StoredPasswordText(const quint8* bytes);

// The growing wait after wrong passwords: after the k-th wrong try in a row the next try is
// taken only after 1 s x 2^(k-1), at most 32 s. Time passes only through Elapse, so the
// dialog's tick drives it.
class RetryDelay {
public:
    void Wrong();
    void Right() {
        m_wrong = 0;
        m_remainingMs = 0;
    }
    void Elapse(int ms) { m_remainingMs = qMax(0, m_remainingMs - ms); }
    bool Waiting() const { return m_remainingMs > 0; }
    int RemainingMs() const { return m_remainingMs; }

private:
    int m_wrong = 0;
    int m_remainingMs = 0;
};

}  // namespace SettingsRules
