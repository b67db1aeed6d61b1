/*
 * Turns the start-up inputs into typed values and answers nullopt for input it refuses. Command
 * line items go through WholeNumber, which checks the range before narrowing. The hand-over file
 * is decoded, checked and unpacked first and deleted last, so a refused file stays on disk.
 */
#include "eqwizard/shell/toolstartup.h"

#include <QFile>
#include <cmath>
#include <limits>

#include "common/bridge/bridgeframe.h"
#include "common/handover/handoverfile.h"
#include "platform/savefile.h"
#include "platform/vbnum.h"

namespace ToolStartup {

namespace {

constexpr int kMaxDevice = 32;
constexpr int kMaxChannel = 7;

// A whole number within [lo, hi] after rounding half to even; nullopt for anything else.
std::optional<qint64> WholeNumber(const QString& item, qint64 lo, qint64 hi) {
    const auto v = Platform::ParseNumber(item, QLatin1Char('.'), false);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    // The range applies to the rounded value: with an upper limit of 32767, 32767.4 becomes 32767
    // and passes, while 32767.5 rounds to the even 32768 and is refused. Testing before the cast
    // also keeps the conversion to an integer defined.
    const double r = Platform::RoundHalfEven(*v);
    if (r < double(lo) || r > double(hi)) return std::nullopt;
    return qint64(r);
}

}  // namespace

std::optional<eqwizard::BridgeAddress> ParseCommandLine(const QString& text) {
    const QStringList items = text.split(QLatin1Char(' '));
    if (items.size() != 2) return std::nullopt;
    const auto slot = WholeNumber(items[0], std::numeric_limits<qint16>::min(),
                                  std::numeric_limits<qint16>::max());
    const auto port = WholeNumber(items[1], std::numeric_limits<qint32>::min(),
                                  std::numeric_limits<qint32>::max());
    if (!slot || !port) return std::nullopt;
    return eqwizard::BridgeAddress{qint16(*slot), qint32(*port)};
}

QString CommandLineText(const QStringList& arguments) {
    return arguments.mid(1).join(QLatin1Char(' '));
}

std::optional<QString> BaseFolderOf(const QString& programFolder) {
    // The slash belongs to the suffix, so "/opt/MyBin" does not match.
    const QString bin = QStringLiteral("/Bin");
    if (!programFolder.endsWith(bin)) return std::nullopt;
    const QString base = programFolder.left(programFolder.size() - bin.size());
    // "/opt/Bin" gives "/opt"; "/Bin" leaves nothing, which stands for the root folder.
    return base.isEmpty() ? QStringLiteral("/") : base;
}

std::optional<HandOver> ReadBinIni(const QString& path) {
    namespace DT = eqwizard::DeviceTables;
    const auto file = Platform::ReadWholeFile(path, HandoverFile::kMaxBytes);
    if (!file) return std::nullopt;
    auto c = HandoverFile::Decode(*file);
    // The test of c comes first because the others dereference it.
    if (!c || c->Slot < 1 || c->Slot > kMaxDevice || c->Channel < 0 || c->Channel > kMaxChannel ||
        c->IdByte != Platform::kBridgeIdByte)
        return std::nullopt;

    const std::span<const quint8> block(c->RawBlock);
    eqwizard::DeviceState device;
    device.AeqChannel = c->Channel;
    device.DeviceInfo = std::move(c->Device);
    device.SettingsImage = DT::UnpackSettings(block.first(DT::kSettingsBytes));
    // The program bytes follow the settings bytes directly in the block, so the offset here must
    // stay equal to the length taken for the settings.
    device.ProgramImage = DT::UnpackProgram(block.subspan(DT::kSettingsBytes, DT::kProgramBytes));
    device.ProgramList = std::move(c->ProgramList);

    // The file is taken only once it can be deleted, so a kept file is never read twice.
    if (!QFile::remove(path)) return std::nullopt;
    // Slot, port and language are still valid here, since only Device and ProgramList were moved
    // out of c.
    return HandOver{std::move(device), eqwizard::BridgeAddress{c->Slot, c->BridgePort},
                    c->Language};
}

}  // namespace ToolStartup
