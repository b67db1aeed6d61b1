#include "eqwizard/shell/toolstartup.h"

#include <QFile>
#include <cmath>
#include <limits>

#include "common/device/devicerecords.h"
#include "eqwizard/shell/devicelinkbuffers.h"
#include "eqwizard/shell/devicestate.h"
#include "eqwizard/shell/wizardlanguagetable.h"
#include "platform/blockcodec.h"
#include "platform/bytes.h"
#include "platform/savefile.h"
#include "platform/vbnum.h"

namespace ToolStartup {

qint16 DeviceSlot = 0;
qint32 BridgePort = 0;
QString HandOverPath;
qint16 BridgeConnected = 0;
qint16 LockState = 0;

void ResetState() {
    DeviceSlot = 0;
    BridgePort = 0;
    HandOverPath.clear();
    BridgeConnected = 0;
    LockState = 0;
}

namespace {

constexpr int kRawBlockSize = 4096;
constexpr int kMaxDevice = 32;
constexpr int kMaxChannel = 7;

// A whole number within [lo, hi] after rounding half to even; nullopt for anything else.
std::optional<qint64> WholeNumber(const QString& item, qint64 lo, qint64 hi) {
    const auto v = Platform::ParseNumber(item, QLatin1Char('.'), false);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    const double r = Platform::RoundHalfEven(*v);
    if (r < double(lo) || r > double(hi)) return std::nullopt;
    return qint64(r);
}

}  // namespace

std::optional<CommandLine> ParseCommandLine(const QString& text) {
    const QStringList items = text.split(QLatin1Char(' '));
    if (items.size() != 2) return std::nullopt;
    const auto slot = WholeNumber(items[0], std::numeric_limits<qint16>::min(),
                                  std::numeric_limits<qint16>::max());
    const auto port = WholeNumber(items[1], std::numeric_limits<qint32>::min(),
                                  std::numeric_limits<qint32>::max());
    if (!slot || !port) return std::nullopt;
    return CommandLine{qint16(*slot), qint32(*port)};
}

QString CommandLineText(const QStringList& arguments) {
    return arguments.mid(1).join(QLatin1Char(' '));
}

std::optional<QString> BaseFolderOf(const QString& programFolder) {
    const QString bin = QStringLiteral("/Bin");
    if (!programFolder.endsWith(bin)) return std::nullopt;
    const QString base = programFolder.left(programFolder.size() - bin.size());
    return base.isEmpty() ? QStringLiteral("/") : base;
}

const qint64 kMaxHandOverBytes =
    13 + MaxDeviceEntryBytes() + 2 + 2 + 32768 + MaxProgramListRecordBytes() + 2;

bool ReadBinIni() {
    const auto file = Platform::ReadWholeFile(HandOverPath, kMaxHandOverBytes);
    if (!file) return false;
    Platform::ByteReader r(*file);

    qint16 slot = 0, channel = 0, encodedBound = 0, plainBound = 0, language = 0;
    quint8 id2 = 0;
    qint32 port = 0, window = 0;
    if (!r.I16LE(slot) || slot < 1 || slot > kMaxDevice) return false;
    if (!r.I16LE(channel) || channel < 0 || channel > kMaxChannel) return false;
    DeviceEntry entry;
    if (!r.U8(id2) || !r.I32LE(port) || !r.I32LE(window) || !DecodeDeviceEntry(r, entry) ||
        !r.I16LE(encodedBound) || !r.I16LE(plainBound) || encodedBound < 0)
        return false;
    std::vector<quint8> encoded;
    if (!r.Take(std::size_t(encodedBound) + 1, encoded)) return false;
    const auto plain = Platform::BlockCodec().Decode(encoded, kRawBlockSize);
    if (!plain || plain->size() != std::size_t(kRawBlockSize)) return false;
    ProgramListRecord list;
    if (!DecodeProgramListRecord(r, list) || !r.I16LE(language) || r.Remaining() != 0) return false;

    const std::span<const quint8> block(*plain);
    const auto settings =
        eqwizard::DeviceTables::UnpackSettings(block.first(eqwizard::DeviceTables::kSettingsBytes));
    auto program = eqwizard::DeviceTables::UnpackProgram(block.subspan(
        eqwizard::DeviceTables::kSettingsBytes, eqwizard::DeviceTables::kProgramBytes));

    // The file is taken only once it can be deleted, so a kept file is never read twice.
    if (!QFile::remove(HandOverPath)) return false;
    eqwizard::LanguageTable::LanguageIndex = language;
    eqwizard::DeviceLink::Id2 = id2;
    DeviceSlot = slot;
    HandoverDevice::DeviceSlot = slot;
    BridgePort = port;
    HandoverDevice::AeqChannel = channel;
    eqwizard::DeviceTables::DeviceInfo = std::move(entry);
    eqwizard::DeviceTables::SettingsImage = settings;
    eqwizard::DeviceTables::ProgramImage = std::move(program);
    eqwizard::DeviceTables::ProgramList = std::move(list);
    return true;
}

}  // namespace ToolStartup
