// rackpilot/link/backupfile.h — the backup file (.bck) of one amplifier and the choice of the
// file before a backup or a restore.
//
// Little-endian: i16 header = the device's model code + 132, then 51 entries: entry 0 the live
// program (with the settings), entries 1..50 program memories 0..49 (settings bytes zero).
// Entry: u8 locked flag (1 = locked program whose password was not given), u32 upper bound of
// the encoded block (its length - 1), u32 8191, the encoded bytes (Platform::BlockCodec of an
// 8192-byte program file block).
#pragma once
#include <QString>
#include <QtGlobal>
#include <optional>
#include <span>
#include <vector>

#include "platform/bytes.h"
#include "rackpilot/link/backupchoice.h"
#include "rackpilot/link/deviceslots.h"

namespace DeviceSlots {
inline constexpr qint16 kBackupHeaderBase = 132;
inline constexpr int kBackupEntryCount = 51;
// Longest encoded block of an entry, and so the largest backup file there is.
inline constexpr quint32 kMaxBackupEncodedBytes = 4 * 8192;
inline constexpr qint64 kMaxBackupFileBytes =
    2 + kBackupEntryCount * (1 + 4 + 4 + qint64(kMaxBackupEncodedBytes));

struct BackupEntry {
    quint8 Locked = 0;
    std::vector<quint8> Block;  // the raw program file block

    bool operator==(const BackupEntry&) const = default;
};

// Appends one entry. False, and nothing appended, when the block is not a full program file
// block or the locked flag is not 0 or 1.
bool EncodeBackupEntry(Platform::ByteWriter& w, const BackupEntry& e);
// Reads one entry and decodes its block. False when it ends early, a bound is out of range, the
// flag is not 0 or 1 or the block does not decode to exactly a program file block.
bool DecodeBackupEntry(Platform::ByteReader& r, BackupEntry& out);

// The whole file; nullopt unless exactly 51 entries encode.
std::optional<std::vector<quint8>> EncodeBackupFile(qint16 modelCode,
                                                    std::span<const BackupEntry> entries);
// Whether a file's head (its first 2 bytes) is the header of a backup of modelCode.
bool CheckBackupFileHead(std::span<const quint8> head, qint16 modelCode);
// The 51 entries of a file whose header is modelCode + 132 and which ends after the last entry;
// nullopt for anything else.
std::optional<std::vector<BackupEntry>> DecodeBackupFile(std::span<const quint8> bytes,
                                                         qint16 modelCode);

// The entries of the backup file at path for a device of modelCode: the file is read and decoded
// once, and read again only when its size or time of change differs from that read (or another
// path or model is asked for), so choosing a file and restoring from it read it once. nullopt
// for a file that is missing, larger than a backup can be or not a whole backup of the model;
// the size and the head refuse a file before the rest is read.
std::optional<std::vector<BackupEntry>> ReadBackupFile(const QString& path, qint16 modelCode);
// Drops what ReadBackupFile kept (fixtures call it beside DeviceSlots::ResetState).
void ForgetReadBackup();

// Writes the file to path through a temporary file (mode 0600: entry 0 carries the passwords).
// False when the entries do not encode or the file cannot be written; the old file at path then
// stays as it was.
bool WriteBackupFile(const QString& path, qint16 modelCode, std::span<const BackupEntry> entries);
// WriteBackupFile into the chosen file, its Busy -1 meanwhile.
bool WriteChosenBackup(BackupChoice& choice, qint16 modelCode,
                       std::span<const BackupEntry> entries);
// ReadBackupFile of the chosen file, its Busy -1 meanwhile.
std::optional<std::vector<BackupEntry>> ReadChosenBackup(BackupChoice& choice, qint16 modelCode);

// Asks for the file to back up into, starting in userFolder's Backup; its path goes to
// choice.File. True when a file was chosen and its name passes the file-name check (told in
// table's language).
bool SaveBackup(BackupChoice& choice, const QString& userFolder, const LanguageTable::Table& table);
// Asks for the file to restore the slot from, starting in userFolder's Backup. The file name with
// extension, and its path in choice.File, when the name passes the check and the file is a whole
// backup of the slot's model; else "" and choice.File unchanged (a wrong file is reported in
// table's language). Never creates or deletes a file.
QString RestoreBackup(BackupChoice& choice, const QString& userFolder, qint16 slot,
                      const LanguageTable::Table& table);
}  // namespace DeviceSlots
