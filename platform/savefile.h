// platform/savefile.h — whole-file writes through a temporary file and a rename, and whole-file
// reads that open read-only and never create the file.
#pragma once
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "platform/uniquefd.h"

namespace Platform {

// A descriptor open for reading on path when path (after symbolic links) is a regular file; an
// invalid one at once otherwise: a named pipe, a device, a folder or a socket is refused without
// waiting for a writer. Every loader opens its file through this or the readers below.
UniqueFd OpenRegularFile(const QString& path);

enum class FileMode { Default, OwnerOnly };  // OwnerOnly: 0600, for files carrying passwords

// Writes bytes to path through a temporary file in the same folder and renames it over path.
// On any failure path keeps its old content (or stays absent) and the result is false.
bool SaveWholeFile(const QString& path, std::span<const quint8> bytes,
                   FileMode mode = FileMode::Default);

// The readers below take regular files only (see OpenRegularFile), size their buffer once from
// the file's size, and show a progress bar over the windows while a large file is read on the
// GUI thread.

// The file's bytes; nullopt when it does not exist or cannot be read.
std::optional<std::vector<quint8>> ReadWholeFile(const QString& path);
// The same for a file whose format holds at most maxBytes: a larger file is refused (nullopt)
// from its size, before anything is read, and never more than maxBytes are read.
std::optional<std::vector<quint8>> ReadWholeFile(const QString& path, qint64 maxBytes);
// The same for a format whose first headBytes bytes (a version, a kind tag) tell whether the file
// is one of its own: after the size, only the head is read and handed to headOk, and the rest is
// read only when it returns true. A file shorter than headBytes hands over what it holds.
std::optional<std::vector<quint8>> ReadWholeFile(
    const QString& path, qint64 maxBytes, qint64 headBytes,
    const std::function<bool(std::span<const quint8>)>& headOk);
// The same for a format whose head tells its lengths: headOk also gets the file's size, so a head
// whose lengths the file cannot hold refuses it before the rest is read.
using HeadCheck = std::function<bool(std::span<const quint8> head, qint64 fileSize)>;
std::optional<std::vector<quint8>> ReadWholeFile(const QString& path, qint64 maxBytes,
                                                 qint64 headBytes, const HeadCheck& headOk);
// The first bytes of a file whose format ignores what follows them: at most maxBytes are read,
// whatever its size. nullopt when it does not exist or cannot be read.
std::optional<std::vector<quint8>> ReadFileHead(const QString& path, qint64 maxBytes);
// The same through the format's head, as ReadWholeFile does: the rest is read only when headOk
// takes the first headBytes.
std::optional<std::vector<quint8>> ReadFileHead(
    const QString& path, qint64 maxBytes, qint64 headBytes,
    const std::function<bool(std::span<const quint8>)>& headOk);

}  // namespace Platform
