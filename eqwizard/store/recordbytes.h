// eqwizard/store/recordbytes.h — the pieces the session state files and the .aeq file store
// alike, little-endian: a text (16-bit byte count, UTF-8 bytes), a character-code list (16-bit
// count, one 16-bit UTF-16 code each), a grid (dimension count 1, 32-bit row count E, 32-bit
// lower bound 0, E rows of three texts and three 16-bit flags, then LastRow, CurrentRow, MaxRow)
// and a run of Doubles. Every reader checks its count against the bytes that remain before it
// allocates and leaves its output untouched on failure.
#pragma once
#include <QString>
#include <cstddef>
#include <vector>

#include "eqwizard/widgets/gridrow.h"
#include "platform/bytes.h"

namespace RecordBytes {

// Texts and code lists longer than 32767 are cut there.
void Text(Platform::ByteWriter& w, const QString& s);
void Codes(Platform::ByteWriter& w, const QString& s);
void Rows(Platform::ByteWriter& w, const eqwizard::GridRows& r);
void Doubles(Platform::ByteWriter& w, const std::vector<double>& v);

bool Text(Platform::ByteReader& r, QString& s);
bool Codes(Platform::ByteReader& r, QString& s);
// At most maxRows rows.
bool Rows(Platform::ByteReader& r, std::size_t maxRows, eqwizard::GridRows& out);
// Exactly n Doubles.
bool Doubles(Platform::ByteReader& r, std::size_t n, std::vector<double>& out);

}  // namespace RecordBytes
