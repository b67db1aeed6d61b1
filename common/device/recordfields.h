// common/device/recordfields.h — a record's fields listed once for writing and reading alike:
// Fields(io, a, b, ...) writes each field to a ByteWriter (always true, or false from a text that
// has no file form) or reads it from a ByteReader (false when the bytes run out), by its type,
// little-endian: u8, i16, i32, Double, fixed arrays of bytes and of i16 words. Other field kinds
// (texts in a given encoding) add a Field overload beside their own type.
#pragma once
#include <QtGlobal>
#include <array>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "platform/bytes.h"

namespace RecordFields {

// A number, by its exact type (u8, i16, i32, Double); any other type does not compile.
template <class T>
requires std::is_arithmetic_v<T>
bool Field(Platform::ByteWriter& w, T v) {
    if constexpr (std::is_same_v<T, quint8>) {
        w.U8(v);
    } else if constexpr (std::is_same_v<T, qint16>) {
        w.I16LE(v);
    } else if constexpr (std::is_same_v<T, qint32>) {
        w.I32LE(v);
    } else {
        static_assert(std::is_same_v<T, double>, "no file form for this number type");
        w.F64LE(v);
    }
    return true;
}
template <class T>
requires std::is_arithmetic_v<T>
bool Field(Platform::ByteReader& r, T& v) {
    if constexpr (std::is_same_v<T, quint8>) {
        return r.U8(v);
    } else if constexpr (std::is_same_v<T, qint16>) {
        return r.I16LE(v);
    } else if constexpr (std::is_same_v<T, qint32>) {
        return r.I32LE(v);
    } else {
        static_assert(std::is_same_v<T, double>, "no file form for this number type");
        return r.F64LE(v);
    }
}

template <std::size_t N>
bool Field(Platform::ByteWriter& w, const std::array<quint8, N>& bytes) {
    w.Put(bytes);
    return true;
}
template <std::size_t N>
bool Field(Platform::ByteWriter& w, const std::array<qint16, N>& words) {
    for (qint16 v : words) w.I16LE(v);
    return true;
}

template <std::size_t N>
bool Field(Platform::ByteReader& r, std::array<quint8, N>& bytes) {
    return r.Take(bytes);
}
template <std::size_t N>
bool Field(Platform::ByteReader& r, std::array<qint16, N>& words) {
    for (qint16& v : words)
        if (!r.I16LE(v)) return false;
    return true;
}

// Each field in turn; stops at the first that fails.
template <class Io, class... V>
bool Fields(Io& io, V&&... v) {
    return (Field(io, std::forward<V>(v)) && ...);
}

// A whole record through fields(io, record), a function object holding its field list: the
// writer appends the record's bytes only when every field could be written; the reader assigns
// out only when every field was read.
template <class R, class F>
bool WriteWhole(Platform::ByteWriter& out, const R& rec, F fields) {
    Platform::ByteWriter w;
    if (!fields(w, rec)) return false;
    out.Put(w.Bytes());
    return true;
}
template <class R, class F>
bool ReadWhole(Platform::ByteReader& r, R& out, F fields) {
    R rec;
    if (!fields(r, rec)) return false;
    out = std::move(rec);
    return true;
}

}  // namespace RecordFields
