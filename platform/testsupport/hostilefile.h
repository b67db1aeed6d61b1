// platform/testsupport/hostilefile.h — hostile files for the readers' tests: a head followed by a
// hole up to any size (a sparse 1 GB file costs no disk), and how many bytes the process has read,
// which tells a file refused from its head from one that was read.
#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace TestSupport {

// Writes head at the start of path (replacing the file), then extends it to size bytes with a
// hole that reads as zeros, or cuts it to size when the head is longer. False when it fails.
bool WriteSparseFile(const QString& path, const QByteArray& head, qint64 size);

// Bytes this process has taken in through read calls so far (files and sockets, every thread),
// from /proc/self/io; -1 when it cannot be told.
qint64 BytesReadSoFar();

}  // namespace TestSupport
