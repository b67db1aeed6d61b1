/*
 * Writes and reads the counted little-endian pieces of the stored files, each writer paired with a
 * reader of the same name. The readers build their result locally and assign it last, so a false
 * leaves the output as it was, although the ByteReader may already have moved on.
 */
#include "eqwizard/store/recordbytes.h"

#include <algorithm>

namespace RecordBytes {

using eqwizard::GridRow;
using eqwizard::GridRows;
using Platform::ByteReader;
using Platform::ByteWriter;

// The limit applies to UTF-8 bytes, not characters; a larger count would not fit the signed 16-bit
// field.
void Text(ByteWriter& w, const QString& s) {
    QByteArray b = s.toUtf8();
    if (b.size() > 32767) b.truncate(32767);
    w.I16LE(qint16(b.size()));
    for (char c : b) w.U8(quint8(c));
}

void Codes(ByteWriter& w, const QString& s) {
    const qsizetype n = std::min<qsizetype>(s.size(), 32767);
    w.I16LE(qint16(n));
    for (qsizetype i = 0; i < n; ++i) w.I16LE(qint16(s[i].unicode()));
}

namespace {

// A row's fields, and the table's closing fields, for writing and reading alike.
template <class Io, class Row>
bool RowFields(Io& io, Row& row) {
    // One field list serves both directions, so a change of order here changes the writer and the
    // reader together.
    return Fields(io, AsText(row.Col1), AsText(row.Col2), AsText(row.Col3), row.RowAdded,
                  row.RowEnabled, row.RowSelected);
}
template <class Io, class Table>
bool TableEndFields(Io& io, Table& t) {
    return Fields(io, t.LastRow, t.CurrentRow, t.MaxRow);
}

}  // namespace

void Rows(ByteWriter& w, const GridRows& r) {
    // The casts fix the stored widths: 2 + 4 + 4 = 10 bytes before the first row.
    Fields(w, qint16(1), qint32(r.Rows.size()), qint32(0));
    for (const GridRow& row : r.Rows) RowFields(w, row);
    TableEndFields(w, r);
}

void Doubles(ByteWriter& w, const std::vector<double>& v) {
    for (double d : v) w.F64LE(d);
}

bool Text(ByteReader& r, QString& s) {
    qint16 n = 0;
    std::vector<quint8> b;
    // A negative count is refused before the cast, which would turn it into a huge size.
    if (!r.I16LE(n) || n < 0 || !r.Take(std::size_t(n), b)) return false;
    s = QString::fromUtf8(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
    return true;
}

bool Codes(ByteReader& r, QString& s) {
    qint16 n = 0;
    // With all 2 * n bytes known to remain, the reads in the loop need no check.
    if (!r.I16LE(n) || n < 0 || r.Remaining() < std::size_t(n) * 2) return false;
    QString out;
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        quint16 c = 0;
        r.U16LE(c);
        out.append(QChar(c));
    }
    s = out;
    return true;
}

namespace {
constexpr std::size_t kSmallestRow = 6 + 6;  // three empty texts, three flags
}

// The size test precedes resize: 100 rows need at least 1200 remaining bytes.
bool Rows(ByteReader& r, GridRows& out, std::size_t maxRows) {
    qint16 dims = 0;
    qint32 count = 0, lower = 0;
    if (!r.I16LE(dims) || dims != 1 || !r.I32LE(count) || !r.I32LE(lower) || lower != 0 ||
        count < 0 || std::size_t(count) > maxRows ||
        r.Remaining() < std::size_t(count) * kSmallestRow)
        return false;
    GridRows rows;
    rows.Rows.resize(std::size_t(count));
    for (GridRow& row : rows.Rows)
        if (!RowFields(r, row)) return false;
    if (!TableEndFields(r, rows)) return false;
    out = std::move(rows);
    return true;
}

bool Doubles(ByteReader& r, std::size_t n, std::vector<double>& out) {
    // Dividing the remainder avoids the overflow that n * 8 could cause; 20 bytes left allow two
    // values.
    if (r.Remaining() / 8 < n) return false;
    std::vector<double> v(n);
    for (double& d : v) r.F64LE(d);
    out = std::move(v);
    return true;
}

}  // namespace RecordBytes
