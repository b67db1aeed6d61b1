/*
 * Turns a stored AEQ file into a decoded record that has been checked against one channel.
 * LoadAEQFromPrj drives the steps: ReadStoredAeq refuses a bad head early, decodes the rest and
 * fills the summary, then CheckForChannel compares that summary with the channel's limits. Each
 * step answers with a Result, and the key functions turn a refusal into the texts of one message
 * box.
 */
#include "eqwizard/store/aeqloader.h"

#include <QFileInfo>

#include "eqwizard/shell/devicestate.h"
#include "eqwizard/shell/wizardlanguagetable.h"
#include "platform/blockcodec.h"
#include "platform/bytes.h"
#include "platform/msgbox.h"
#include "platform/savefile.h"

namespace AeqLoader {
namespace {

// The device block a head checked by CheckHead holds (items 2 and 3), decoded.
std::optional<AeqDeviceBlock::Decoded> BlockOfHead(std::span<const quint8> head) {
    Platform::ByteReader r(head);
    qint32 upper = 0;
    std::vector<quint8> encoded;
    // The version is skipped because CheckHead has already compared it. The length is stored as an
    // upper bound, so 999 means 1000 encoded bytes.
    if (!r.Skip(2) || !r.I32LE(upper) || upper < 0 || !r.Take(std::size_t(upper) + 1, encoded))
        return std::nullopt;
    const auto raw = Platform::BlockCodec().Decode(encoded, AeqDeviceBlock::kSize);
    if (!raw) return std::nullopt;
    return AeqDeviceBlock::Parse(*raw);
}

}  // namespace

qint32 GetChannelAeqCapability(const eqwizard::DeviceState& device, qint16 channel) {
    if (channel >= 0 && channel <= 3) return 1;
    if (channel < 4 || channel > 7) return 0;
    // Channel 4 reads byte 378 and channel 7 byte 381; a mode above 2 gives 0.
    const quint8 mode = device.ProgramImage.ByteAt(378 + channel - 4);
    if (mode == 1 || mode == 2) return 1;
    return mode == 0 ? 2 : 0;
}

Result ReadStoredAeq(const QString& path, StoredAeq& out) {
    using AeqProjectFile::DecodeError;
    const QFileInfo info(path);
    if (!info.isFile()) return Result::Unreadable;
    if (info.size() > AeqProjectFile::kMaxFileBytes) return Result::Damaged;
    // The head decides before the rest is read: its version and lengths, and its device block,
    // which a damaged file seldom holds intact.
    DecodeError head = DecodeError::None;
    std::optional<AeqDeviceBlock::Decoded> block;
    // Leaves two results behind for the code after the read: the reason of a refusal in head, and
    // the parsed block, which later fills the summary.
    const auto headOk = [&](std::span<const quint8> h, qint64 size) {
        head = AeqProjectFile::CheckHead(h, size);
        if (head == DecodeError::None && !(block = BlockOfHead(h))) head = DecodeError::Damaged;
        return head == DecodeError::None;
    };
    const auto bytes = Platform::ReadWholeFile(path, AeqProjectFile::kMaxFileBytes,
                                               AeqProjectFile::kHeadBytes, headOk);
    // The head's verdict is tested before bytes, so that a refused head is reported by its own
    // reason and not as Unreadable.
    if (head == DecodeError::WrongVersion) return Result::WrongFormat;
    if (head == DecodeError::Damaged) return Result::Damaged;
    if (!bytes) return Result::Unreadable;
    DecodeError error = DecodeError::None;
    auto file = AeqProjectFile::Decode(*bytes, &error);
    if (!file) return error == DecodeError::WrongVersion ? Result::WrongFormat : Result::Damaged;

    StoredAeq aeq;
    aeq.Path = path;
    aeq.Info.CorrectionType = qint16(file->Design.Mode.CorrectionType);
    aeq.Info.MagnCorrOn = file->Design.MagnCorr.Enabled != 0 ? 1 : 0;
    // An IIR design corrects no phase, whatever its kept phase option says; nor does a FIR that
    // fell back to minimum phase.
    const bool fellBack = file->Design.View.Words[AeqProjectFile::kPhaseFellBackWord] == -1;
    aeq.Info.PhaseCorrOn =
        file->Design.PhaseCorr.Enabled != 0 && file->Design.Mode.CorrectionType != 1 && !fellBack
            ? 1
            : 0;
    // The counts and the date come from the block that headOk parsed, not from the design items.
    // Parse has capped the counts at 4096 and 50, so 16 bits hold them.
    aeq.Info.TapCount = qint16(block->TapCodes.size());
    aeq.Info.IirCount = qint16(block->IirFreq.size());
    aeq.Info.Year = block->Year;
    aeq.Info.Month = block->Month;
    aeq.Info.Day = block->Day;
    aeq.Info.Hour = block->Hour;
    aeq.Info.Minute = block->Minute;
    // The moves come last because the summary above still reads from file and block.
    aeq.File = std::move(*file);
    aeq.Block = std::move(*block);
    out = std::move(aeq);
    return Result::Loaded;
}

Result CheckForChannel(const StoredAeq& aeq, qint32 cap, qint32 firTapsMax, qint32 peqBands) {
    // The type is tested before the sizes: a FIR file with too many taps for an IIR-only channel
    // gives FirNotPossible, not TooManyTaps.
    const qint16 type = aeq.Info.CorrectionType;
    if (type == 0 && cap == 1) return Result::FirNotPossible;
    if (type == 1 && cap == 0) return Result::IirNotPossible;
    if (type == 2 && cap != 2) return Result::FirIirNotPossible;
    if (aeq.Info.TapCount > firTapsMax) return Result::TooManyTaps;
    if (aeq.Info.IirCount > peqBands) return Result::TooManySections;
    return Result::Loaded;
}

QString MessageKey(Result r) {
    switch (r) {
    case Result::Loaded: return {};
    case Result::Unreadable:
    case Result::WrongFormat:
    case Result::Damaged: return QStringLiteral("StrWrongFileFormat");
    case Result::FirNotPossible: return QStringLiteral("StrMsgBox_11");
    case Result::IirNotPossible: return QStringLiteral("StrMsgBox_12");
    case Result::FirIirNotPossible: return QStringLiteral("StrMsgBox_13");
    case Result::TooManyTaps: return QStringLiteral("StrMsgBox_15");
    case Result::TooManySections: return QStringLiteral("StrMsgBox_16");
    }
    // The switch has no default, so a compiler can warn when a new Result has no key; this line
    // serves only values outside the enumeration.
    return {};
}

QString TitleKey(Result r) {
    switch (r) {
    case Result::Loaded: return {};
    case Result::Unreadable:
    case Result::WrongFormat:
    case Result::Damaged: return QStringLiteral("StrCantloadFile");
    // Covers the channel refusals. A new kind of file failure needs its own case above, or it gets
    // this title.
    default: return QStringLiteral("StrMsgBox_14");
    }
}

bool SectionsAreSendable(const std::vector<qint32>& freq, const std::vector<qint32>& qCode,
                         const std::vector<qint32>& gainCode, qint32 maxSections) {
    // Equal lengths are required first because the loop indexes all three lists by the count of
    // freq. The cast to qint64 keeps the comparison signed, so a negative maxSections refuses even
    // empty lists instead of becoming a huge limit.
    if (qCode.size() != freq.size() || gainCode.size() != freq.size() ||
        qint64(freq.size()) > maxSections)
        return false;
    // Nothing is clamped: one value out of range, such as 19 Hz, refuses the whole set, while 20
    // and 20000 Hz themselves pass.
    for (std::size_t i = 0; i < freq.size(); ++i)
        if (freq[i] < 20 || freq[i] > 20000 || qCode[i] < 0 || qCode[i] > 100 || gainCode[i] < 0 ||
            gainCode[i] > 60)
            return false;
    return true;
}

}  // namespace AeqLoader

namespace StateFileStore {

std::optional<StoredAeq> LoadAEQFromPrj(const eqwizard::LanguageTable& language,
                                        const eqwizard::DeviceState& device, qint16 ch,
                                        const QString& newFile) {
    using AeqLoader::Result;
    StoredAeq aeq;
    Result r = AeqLoader::ReadStoredAeq(newFile, aeq);
    // Runs only after a successful read; otherwise aeq still holds its defaults, and its type and
    // zero counts would be judged as if they came from the file.
    if (r == Result::Loaded)
        r = AeqLoader::CheckForChannel(aeq, AeqLoader::GetChannelAeqCapability(device, ch),
                                       device.FirTapsMax(ch), device.GetPeqBandCount(ch));
    if (r != Result::Loaded) {
        Platform::MsgBox(language.GetLangText(AeqLoader::MessageKey(r)), Platform::MsgButtons::Ok,
                         Platform::MsgIcon::Exclamation,
                         language.GetLangText(AeqLoader::TitleKey(r)));
        return std::nullopt;
    }
    return aeq;
}

}  // namespace StateFileStore
