/*
 * Builds the factory settings block and factory program as byte images, and reads names, tap
 * counts and latencies back out of a slot's image. The builders start from a zeroed record, so a
 * field they do not mention is 0, and the Load functions copy the result over the slot's image.
 * Simple channel fields are four neighbouring bytes, one per channel, while texts and PEQ bands
 * are placed through TableByte. Sixteen-bit values are split into a high and a low byte.
 * ResetFirToFlat changes the slot's program image and its tap record together, and both must keep
 * agreeing.
 */
#include "rackpilot/link/factorydefaults.h"

#include <QByteArray>
#include <QtGlobal>
#include <algorithm>
#include <span>

#include "common/device/programimage.h"
#include "platform/cp1252.h"
#include "rackpilot/link/blockranges.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/projectslot.h"
#include "rackpilot/link/starttables.h"

namespace DeviceSlots {
namespace {
namespace P = DeviceTables::ProgramField;
namespace S = DeviceTables::SettingsField;
using DeviceTables::kChannelCount;
using DeviceTables::TableByte;

constexpr quint8 kSpace = 32;

bool ValidSlot(qint16 slot) { return slot >= 0 && slot < DeviceTables::kSlotCount; }
bool ValidOutputChannel(qint16 ch) { return ch >= 4 && ch <= 7; }

// Reads the environment on every call. Exactly six digits are accepted; an unset or empty variable
// falls back silently, while another value, such as five digits, falls back with a warning that
// names the variable but not its content.
PasswordBytes PasswordSetting(const char* variable) {
    const QByteArray value = qgetenv(variable);
    const bool valid = value.size() == 6 && std::all_of(value.begin(), value.end(), [](char c) {
                           return c >= '0' && c <= '9';
                       });
    if (!value.isEmpty() && !valid)
        qWarning("%s must be six digits; the default password is used instead", variable);
    const char* text = valid ? value.constData() : kPasswordFallback;
    PasswordBytes bytes{};
    std::copy_n(text, bytes.size(), bytes.begin());
    return bytes;
}

// TextToBytes returns exactly n bytes, so the whole field is overwritten, padding included. The
// caller must make sure that offset + n stays inside the block.
void PutText(std::span<quint8> block, int offset, const QString& text, int n) {
    const auto bytes = TextToBytes(text, n);
    std::copy(bytes.begin(), bytes.end(), block.begin() + offset);
}

// A 4 x n text table (channel names, FIR names): character k of channel ch in memory order.
void PutChannelText(std::span<quint8> block, int base, int ch, const QString& text, int n) {
    const auto bytes = TextToBytes(text, n);
    for (int k = 0; k < n; ++k) block[TableByte(base, ch, k)] = bytes[k];
}

void Fill(std::span<quint8> block, int offset, int count, quint8 value) {
    std::fill_n(block.begin() + offset, count, value);
}

// Per-channel fields of four bytes whose factory value is the same on every channel and not 0.
struct ChannelDefault {
    // Position of channel 0's byte; the other three channels follow directly.
    int Offset;
    quint8 Value;
};
// Halves of a word stand as separate rows: the low-pass frequency is 78 * 256 + 32 = 20000. A half
// with no row stays 0, so the high-pass frequency is 20 and the FIR tap count 1.
constexpr ChannelDefault kChannelDefaults[] = {
    {P::kInputGainHigh, 2},   {P::kInputGainLow, 88},    {P::kGateAttack, 19},
    {P::kGateRelease, 137},   {P::kLoudnessLow, 218},    {P::kLoudnessHigh, 70},
    {P::kLoudnessSpeed, 2},   {P::kLoudnessSpeed2, 2},   {P::kOutputGainHigh, 2},
    {P::kOutputGainLow, 88},  {P::kHighPassFreqLow, 20}, {P::kLowPassFreqHigh, 78},
    {P::kLowPassFreqLow, 32}, {P::kFirTapCountLow, 1},   {P::kFirType, 4},
    {P::kFirAttenuation, 59}, {P::kFirWindow, 1},        {P::kCompAttack, 12},
    {P::kCompRelease, 128},   {P::kCompRatio, 30},       {P::kPeakAttack, 9},
    {P::kPeakRelease, 137},   {P::kHardLimitAttack, 2},
};

void FillInputPeq(std::span<quint8> r) {
    for (int ch = 0; ch < kChannelCount; ++ch)
        for (int k = 0; k < P::kInPeqBands; ++k) {
            // Bands 0 and 11 get types of their own, and the bands between them type 0.
            r[TableByte(P::kInPeqType, ch, k)] = k == 0 ? 6 : (k == 11 ? 3 : 0);
            r[TableByte(P::kInPeqFreqHigh, ch, k)] = InPeqDefaultsHi[k];
            r[TableByte(P::kInPeqFreqLow, ch, k)] = InPeqDefaultsLo[k];
            r[TableByte(P::kInPeqQ, ch, k)] = 21;
            r[TableByte(P::kInPeqGain, ch, k)] = 30;
        }
}

// eqModeBits: the output EQ mode byte before the preset; bit o picks the band layout.
void FillOutputPeq(std::span<quint8> r, quint8 eqModeBits) {
    for (int o = 0; o < kChannelCount; ++o) {
        const int m = (eqModeBits >> o) & 1;
        for (int k = 0; k < P::kOutPeqBands; ++k) {
            // The default tables hold the bands of mode 0 first and those of mode 1 after them.
            // With eqModeBits 4 (binary 0100), output 2 starts at entry kOutPeqBands and the other
            // outputs at entry 0.
            const int entry = k + P::kOutPeqBands * m;
            r[TableByte(P::kOutPeqType, o, k)] = 0;
            r[TableByte(P::kOutPeqFreqHigh, o, k)] = OutPeqDefaultsHi[entry];
            r[TableByte(P::kOutPeqFreqLow, o, k)] = OutPeqDefaultsLo[entry];
            r[TableByte(P::kOutPeqQ, o, k)] = OutPeqDefaultsQ[entry];
            r[TableByte(P::kOutPeqGain, o, k)] = 30;
        }
    }
}

// Trims the end first, then the start only up to that end, so a field of nothing but spaces gives
// an empty text.
QString TrimSpaces(QString text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QChar(' ')) --end;
    qsizetype begin = 0;
    while (begin < end && text[begin] == QChar(' ')) ++begin;
    return text.mid(begin, end - begin);
}
}  // namespace

PasswordBytes DefaultAdminPassword() { return PasswordSetting(kAdminPasswordVariable); }
PasswordBytes DefaultUserPassword() { return PasswordSetting(kUserPasswordVariable); }

// Returns exactly n bytes, or none for a negative n: a longer text is cut and a shorter one
// padded, so "FLAT" with n = 6 ends in two spaces. A character with no single-byte form becomes
// '?' instead of failing, unlike in StoreDeviceName.
std::vector<quint8> TextToBytes(const QString& text, int n) {
    std::vector<quint8> bytes(std::size_t(std::max(n, 0)), kSpace);
    const int used = std::min<int>(int(text.size()), int(bytes.size()));
    for (int k = 0; k < used; ++k) bytes[k] = Platform::CharToCp1252(text[k]).value_or('?');
    return bytes;
}

DeviceTables::SettingsBlock DefaultSettings(quint8 modelCode) {
    DeviceTables::SettingsBlock record{};
    std::span<quint8> r(record);
    r[2] = 1;  // version pair 0, 1
    // The bounds check keeps an unknown model code from indexing past the name table; such a
    // device gets a name of spaces.
    const QString model = modelCode < DeviceTables::ModelNames.size()
                              ? QString::fromLatin1(DeviceTables::ModelNames[modelCode])
                              : QString();
    PutText(r, S::kDeviceName, model, S::kDeviceNameLength);
    r[S::kLanMode] = 1;
    const quint8 network[12] = {192, 168, 0, 100, 255, 255, 255, 0, 192, 168, 0, 1};
    // The twelve bytes go in as one run from kIpAddress, so the three groups of four must stay
    // adjacent and in this order in the block.
    std::copy(std::begin(network), std::end(network), r.begin() + S::kIpAddress);
    const PasswordBytes admin = DefaultAdminPassword();
    const PasswordBytes user = DefaultUserPassword();
    std::copy(admin.begin(), admin.end(), r.begin() + S::kAdminPassword);
    std::copy(user.begin(), user.end(), r.begin() + S::kUserPassword);
    r[S::kRecallOptions] = 240;
    r[S::kNoiseGenerator + 1] = 1;
    r[S::kStandby] = 1;
    Fill(r, S::kGroupGain, kChannelCount, 120);
    return record;
}

bool LoadDefaultSettings(qint16 slot, quint8 modelCode) {
    if (!ValidSlot(slot)) return false;
    DeviceTables::DeviceSettings[slot] = DefaultSettings(modelCode);
    return true;
}

DeviceTables::ProgramImage FactoryPreset(qint16 slot, quint8 modelCode) {
    // The slot is needed only for this byte, which chooses the band layout in FillOutputPeq. An
    // invalid slot is not refused here but treated as mode 0 for all outputs.
    const quint8 eqModeBefore =
        ValidSlot(slot) ? DeviceTables::ProgramImages[slot][P::kOutputEqMode] : 0;
    DeviceTables::ProgramImage record{};
    std::span<quint8> r(record);

    PutText(r, P::kName, QStringLiteral("FACTORY PRESET"), P::kNameLength);
    const quint8 sources[4] = {0, 1, 4, 5};  // IN-A, IN-B, IN-C, IN-D
    std::copy(std::begin(sources), std::end(sources), r.begin() + P::kOutputSource);
    // Inputs are named CH-A to CH-D and outputs CH-1 to CH-4, by adding ch to the first character
    // code.
    for (int ch = 0; ch < kChannelCount; ++ch) {
        PutChannelText(r, P::kInputNames, ch, QStringLiteral("CH-") + QChar('A' + ch),
                       P::kChannelNameLength);
        PutChannelText(r, P::kOutputNames, ch, QStringLiteral("CH-") + QChar('1' + ch),
                       P::kChannelNameLength);
        PutChannelText(r, P::kFirNames, ch, QStringLiteral("FLAT"), P::kFirNameLength);
    }
    for (const ChannelDefault& d : kChannelDefaults) Fill(r, d.Offset, kChannelCount, d.Value);
    // 15 sets bits 0..3, one per channel. FirLatencyValue, for one, reads a set bit in the FIR
    // byte as bypassed.
    for (int bypass : {P::kInputPeqBypass, P::kFirBypass, P::kOutputPeqBypass, P::kTargetPeqBypass})
        r[bypass] = 15;
    FillInputPeq(r);
    FillOutputPeq(r, eqModeBefore);
    // Mixing cells (output b, source a): source 0 feeds outputs 0 and 2, source 1 outputs 1 and 3.
    const quint8 mix[8] = {158, 30, 158, 30, 30, 158, 30, 158};
    // The first four cells are source 0 across outputs 0..3, the next four source 1. A feeding
    // cell holds 158, which is the 30 of an idle cell plus 128.
    std::copy(std::begin(mix), std::end(mix), r.begin() + P::kMixMatrix);
    // The four high bytes come first and the four low bytes after them: 11 * 256 + 184 = 3000, and
    // below 3 * 256 + 232 = 1000.
    Fill(r, P::kFirFreq1, kChannelCount, 11);  // 3000 Hz
    Fill(r, P::kFirFreq1 + kChannelCount, kChannelCount, 184);
    Fill(r, P::kFirFreq2, kChannelCount, 3);  // 1000 Hz
    Fill(r, P::kFirFreq2 + kChannelCount, kChannelCount, 232);
    // Both thresholds depend on the model code and therefore cannot be rows of kChannelDefaults.
    Fill(r, P::kCompThreshold, kChannelCount, BlockRanges::TopThresholdByte(modelCode));
    Fill(r, P::kPeakThreshold, kChannelCount, BlockRanges::TopThresholdByte(modelCode));

    return record;
}

bool LoadFactoryPreset(qint16 slot, quint8 modelCode) {
    if (!ValidSlot(slot)) return false;
    // The preset is complete before the assignment begins, so FactoryPreset still sees the old
    // image with its EQ mode byte.
    DeviceTables::ProgramImages[slot] = FactoryPreset(slot, modelCode);
    return true;
}

// Turns the output's filter into a single unit tap. A bad slot or channel is refused before
// anything changes.
bool ResetFirToFlat(const CurveStoreHooks& curves, qint16 slot, qint16 ch) {
    if (!ValidSlot(slot) || !ValidOutputChannel(ch)) return false;
    const int o = ch - 4;
    DeviceTables::FirTapRecord& record = DeviceTables::FirTaps[DeviceTables::FirTapIndex(slot, o)];
    record.Taps.fill(0);
    // 2097152 is 2 to the power 21, so a tap has 21 fraction bits. With the other taps 0, the
    // signal passes unchanged.
    record.Taps[0] = 2097152;  // 1.0
    DeviceTables::ProgramImage& image = DeviceTables::ProgramImages[slot];
    // Only type 4, which is also the factory type, has its tap count cut to 1; other types keep
    // their count, and the taps beyond the first are simply 0.
    if (image[P::kFirType + o] == 4) {
        image[P::kFirTapCountHigh + o] = 0;
        image[P::kFirTapCountLow + o] = 1;
    }
    // The only tap that is not 0 is the first one, so the filter adds no delay.
    image[P::kFirLatencyHigh + o] = 0;
    image[P::kFirLatencyLow + o] = 0;
    // The hook is optional and takes the output index 0..3, not the channel number 4..7.
    if (curves.FlatFirCurves) curves.FlatFirCurves(slot, qint16(o));
    PutChannelText(image, P::kFirNames, o, QStringLiteral("FLAT"), P::kFirNameLength);
    // The name is kept in the image and in the tap record; both are set so that they do not
    // disagree.
    record.Name = QStringLiteral("FLAT");
    return true;
}

QString GetFirName(qint16 slot, qint16 ch) {
    if (!ValidSlot(slot) || !ValidOutputChannel(ch)) return {};
    const DeviceTables::ProgramImage& image = DeviceTables::ProgramImages[slot];
    std::array<quint8, P::kFirNameLength> name{};
    // Collects the characters through TableByte, undoing what PutChannelText did, because decoding
    // needs them in one row.
    for (int k = 0; k < P::kFirNameLength; ++k) name[k] = image[TableByte(P::kFirNames, ch - 4, k)];
    return TrimSpaces(Platform::DecodeCp1252Name(name));
}

QString GetProgramName(qint16 slot) {
    if (!ValidSlot(slot)) return {};
    return TrimSpaces(Platform::DecodeCp1252Name(
        std::span(DeviceTables::ProgramImages[slot]).subspan(P::kName, P::kNameLength)));
}

double FirLatencyValue(qint16 slot, qint16 ch, qint16 labelIndex) {
    if (!ValidSlot(slot) || !ValidOutputChannel(ch)) return 0.0;
    const int o = ch - 4;
    const DeviceTables::ProgramImage& image = DeviceTables::ProgramImages[slot];
    // High byte 1 and low byte 0 make 256 samples, shown as 256 * 0.0208 = 5.3248 ms.
    const int samples = image[P::kFirLatencyHigh + o] * 256 + image[P::kFirLatencyLow + o];
    const double ms = samples * 0.0208;  // the device's figure, not 1/48
    // Label 2 gives the latency unconditionally, label 1 only for FIR types 0..2, and label 0 only
    // while the output's FIR is not bypassed; otherwise the answer is 0.
    switch (labelIndex) {
        case 2:
            return ms;
        case 1:
            return image[P::kFirType + o] < 3 ? ms : 0.0;
        case 0:
            return (image[P::kFirBypass] >> o) & 1 ? 0.0 : ms;
        default:
            return 0.0;
    }
}

// Reads the count from the program image, not from the tap record. After ResetFirToFlat on a type
// 4 filter it is 0 * 256 + 1 = 1; a refused argument gives 0.
int FirTapCount(qint16 slot, qint16 ch) {
    if (!ValidSlot(slot) || !ValidOutputChannel(ch)) return 0;
    const int o = ch - 4;
    const DeviceTables::ProgramImage& image = DeviceTables::ProgramImages[slot];
    return image[P::kFirTapCountHigh + o] * 256 + image[P::kFirTapCountLow + o];
}
}  // namespace DeviceSlots
