/*
 * Turns the 51 entries of a backup into file bytes and back, reads and writes the file, and asks
 * the user which file to use. SaveBackup or RestoreBackup puts the path into the BackupChoice, and
 * WriteChosenBackup or ReadChosenBackup then works on that path. RestoreBackup already decodes the
 * whole file as a check; ReadBackupFile keeps the result in g_lastRead, so the restore that
 * follows can take the entries from there. A failure at any entry refuses the whole file.
 */
#include "rackpilot/link/backupfile.h"

#include <QDateTime>
#include <QFileInfo>

#include "platform/blockcodec.h"
#include "platform/filedialog.h"
#include "platform/msgbox.h"
#include "platform/savefile.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/filenamecheck.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/projectslot.h"

namespace DeviceSlots {

namespace {
// The file stores lengths as upper bounds, so a block of 8192 bytes is written as 8191.
constexpr quint32 kRawUpperBound = DeviceTables::kProgramFileBlockSize - 1;
// An encoded block is a little longer than its raw block at worst; anything far larger is not one.
constexpr quint32 kMaxEncodedBytes = kMaxBackupEncodedBytes;
// The header spells this limit out as 4 * 8192; a change of the block size alone stops the build
// here.
static_assert(kMaxBackupEncodedBytes == 4 * DeviceTables::kProgramFileBlockSize);

const QString kFilter = QStringLiteral("file Backup (*.bck *.Bck)");

QString BackupFolder(const QString& userFolder) { return userFolder + QStringLiteral("/Backup"); }

// The chosen file's title without its 4-character extension must pass the name check.
// The title loses its last four characters (the extension); one shorter than that ends the
// routine as a cancel, without a message.
bool TitlePassesCheck(const QString& path, bool saving, const LanguageTable::Table& table) {
    const QString title = QFileInfo(path).fileName();
    if (title.size() < 4) return false;
    // "Hall.bck" is checked as "Hall". The last four characters are cut whatever they are.
    return BlockCommands::CheckFileNameChars(title.left(title.size() - 4), saving, table);
}

// The file ReadBackupFile decoded last, and how it was when read.
struct ReadBackup {
    QString Path;
    qint16 ModelCode = 0;
    qint64 Size = -1;
    QDateTime Changed;
    std::vector<BackupEntry> Entries;
};
// Empty while nothing is kept. A read that fails and every write leave it empty.
std::optional<ReadBackup> g_lastRead;
}  // namespace

// Everything that can fail comes before the first byte is put, which is how a refused entry leaves
// the writer as it was.
bool EncodeBackupEntry(Platform::ByteWriter& w, const BackupEntry& e) {
    if (e.Block.size() != std::size_t(DeviceTables::kProgramFileBlockSize) || e.Locked > 1)
        return false;
    const auto encoded = Platform::BlockCodec().Encode(e.Block);
    if (!encoded || encoded->empty() || encoded->size() > kMaxEncodedBytes) return false;
    w.U8(e.Locked);
    // An encoded block of 5000 bytes is stored as 4999. An empty one was refused above, so the
    // subtraction cannot wrap.
    w.U32LE(quint32(encoded->size() - 1));
    w.U32LE(kRawUpperBound);
    w.Put(*encoded);
    return true;
}

// out is set only after the last check, so a failure leaves it unchanged, though the reader may
// have moved on.
bool DecodeBackupEntry(Platform::ByteReader& r, BackupEntry& out) {
    quint8 locked = 0;
    quint32 encodedBound = 0, rawBound = 0;
    if (!r.U8(locked) || !r.U32LE(encodedBound) || !r.U32LE(rawBound)) return false;
    // encodedBound is a length less one, so 32767 is the largest accepted. The length is compared
    // with the bytes left before any of them are taken.
    if (locked > 1 || rawBound != kRawUpperBound || encodedBound >= kMaxEncodedBytes ||
        r.Remaining() < std::size_t(encodedBound) + 1)
        return false;
    std::vector<quint8> encoded;
    if (!r.Take(std::size_t(encodedBound) + 1, encoded)) return false;
    auto raw =
        Platform::BlockCodec().Decode(encoded, std::size_t(DeviceTables::kProgramFileBlockSize));
    if (!raw || raw->size() != std::size_t(DeviceTables::kProgramFileBlockSize)) return false;
    out.Locked = locked;
    out.Block = std::move(*raw);
    return true;
}

std::optional<std::vector<quint8>> EncodeBackupFile(qint16 modelCode,
                                                    std::span<const BackupEntry> entries) {
    if (entries.size() != std::size_t(kBackupEntryCount)) return std::nullopt;
    Platform::ByteWriter w;
    // Model code 10 gives 142, stored as the bytes 8E 00.
    w.I16LE(qint16(modelCode + kBackupHeaderBase));
    for (const BackupEntry& e : entries)
        if (!EncodeBackupEntry(w, e)) return std::nullopt;
    return w.Take();
}

bool CheckBackupFileHead(std::span<const quint8> head, qint16 modelCode) {
    Platform::ByteReader r(head);
    qint16 header = 0;
    return r.I16LE(header) && header == modelCode + kBackupHeaderBase;
}

std::optional<std::vector<BackupEntry>> DecodeBackupFile(std::span<const quint8> bytes,
                                                         qint16 modelCode) {
    Platform::ByteReader r(bytes);
    // The head check uses a reader of its own, so r still stands at the start and has to pass the
    // 2 header bytes.
    if (!CheckBackupFileHead(bytes, modelCode) || !r.Skip(2)) return std::nullopt;
    std::vector<BackupEntry> entries(kBackupEntryCount);
    for (BackupEntry& e : entries)
        if (!DecodeBackupEntry(r, e)) return std::nullopt;
    if (r.Remaining() != 0) return std::nullopt;
    return entries;
}

std::optional<std::vector<BackupEntry>> ReadBackupFile(const QString& path, qint16 modelCode) {
    const QFileInfo info(path);
    if (!info.isFile()) return std::nullopt;
    // Size and time are taken before the read, so that a change during it shows in the comparison
    // afterwards.
    const qint64 size = info.size();
    const QDateTime changed = info.lastModified();
    // The model code counts too, since the header was checked against it. The caller gets a copy
    // of the kept entries.
    if (g_lastRead && g_lastRead->Path == path && g_lastRead->ModelCode == modelCode &&
        g_lastRead->Size == size && g_lastRead->Changed == changed)
        return g_lastRead->Entries;
    g_lastRead.reset();
    const auto bytes = Platform::ReadWholeFile(
        path, kMaxBackupFileBytes, 2,
        [modelCode](std::span<const quint8> head) { return CheckBackupFileHead(head, modelCode); });
    auto entries = bytes ? DecodeBackupFile(*bytes, modelCode) : std::nullopt;
    // Kept only when the file did not change while it was read.
    if (entries && qint64(bytes->size()) == size && QFileInfo(path).lastModified() == changed)
        g_lastRead = ReadBackup{path, modelCode, size, changed, *entries};
    return entries;
}

void ForgetReadBackup() { g_lastRead.reset(); }

bool WriteBackupFile(const QString& path, qint16 modelCode, std::span<const BackupEntry> entries) {
    // Dropped before writing: a new file can have the same size and, within the clock's
    // resolution, the same time as the one kept, and would then pass for it.
    g_lastRead.reset();
    const auto bytes = EncodeBackupFile(modelCode, entries);
    return bytes && Platform::SaveWholeFile(path, *bytes, Platform::FileMode::OwnerOnly);
}

bool WriteChosenBackup(BackupChoice& choice, qint16 modelCode,
                       std::span<const BackupEntry> entries) {
    // The scope ends after the result is made, so Busy covers the whole write and goes back to 0
    // on failure as well.
    const BackupBusyScope busy(choice);
    return WriteBackupFile(choice.File, modelCode, entries);
}

std::optional<std::vector<BackupEntry>> ReadChosenBackup(BackupChoice& choice, qint16 modelCode) {
    const BackupBusyScope busy(choice);
    return ReadBackupFile(choice.File, modelCode);
}

bool SaveBackup(BackupChoice& choice, const QString& userFolder,
                const LanguageTable::Table& table) {
    const QString path =
        Platform::GetSaveFileName(QString(), BackupFolder(userFolder) + QLatin1Char('/'), kFilter);
    if (path.isEmpty()) return false;
    // The path is stored before the name check, so after a refused name File holds it all the
    // same; callers must go by the result.
    choice.File = path;
    return TitlePassesCheck(path, true, table);
}

QString RestoreBackup(BackupChoice& choice, const QString& userFolder, qint16 slot,
                      const LanguageTable::Table& table) {
    // The slot is checked before the dialog opens, as it indexes DeviceTable below.
    if (!DeviceTables::IsValidSlot(slot)) return QString();
    const QString path =
        Platform::GetOpenFileName(QString(), BackupFolder(userFolder) + QLatin1Char('/'), kFilter);
    if (path.isEmpty()) return QString();
    if (!TitlePassesCheck(path, false, table)) return QString();
    bool whole = false;
    {
        // The inner block ends the busy state before the message box, so Busy is not held while
        // the message waits for the user.
        const BackupBusyScope busy(choice);
        // The whole file is checked now, so a damaged backup is refused before the restore starts.
        whole = ReadBackupFile(path, DeviceTables::DeviceTable[slot].ModelCode).has_value();
    }
    if (!whole) {
        Platform::MsgBox(table.Text("StrWrongFileFormat"), Platform::MsgButtons::Ok,
                         Platform::MsgIcon::Exclamation, table.Text("StrRestorelc"));
        return QString();
    }
    choice.File = path;  // only a file that passed every check becomes the one restored from
    return QFileInfo(path).fileName();
}

}  // namespace DeviceSlots
