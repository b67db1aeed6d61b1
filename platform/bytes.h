// platform/bytes.h — bounds-checked readers and writers for every byte format (device frames,
// files, bridge). Every read fails cleanly (returns false, position unchanged) past the end.
#pragma once
#include <QtGlobal>
#include <cstring>
#include <span>
#include <vector>

namespace Platform {

// Reads from bytes it does not own, so they must outlive the reader. m_pos stays at or below
// m_d.size(), which keeps the subtraction in Remaining() from wrapping; each read therefore checks
// the length before moving m_pos.
class ByteReader {
public:
    explicit ByteReader(std::span<const quint8> d) : m_d(d) {}
    std::size_t Remaining() const { return m_d.size() - m_pos; }
    std::size_t Position() const { return m_pos; }
    bool Skip(std::size_t n) {
        // Comparing n with what is left, instead of testing m_pos + n, cannot overflow for a huge
        // n taken from a file.
        if (Remaining() < n) return false;
        m_pos += n;
        return true;
    }
    bool U8(quint8& v) {
        if (Remaining() < 1) return false;
        v = m_d[m_pos++];
        return true;
    }
    bool U16LE(quint16& v) {
        if (Remaining() < 2) return false;
        // Low byte first: 34 12 reads as 0x1234.
        v = quint16(m_d[m_pos] | (m_d[m_pos + 1] << 8));
        m_pos += 2;
        return true;
    }
    bool I16LE(qint16& v) {
        quint16 u = 0;
        if (!U16LE(u)) return false;
        // Reinterprets the 16 bits as two's complement: FF FF gives -1.
        v = qint16(u);
        return true;
    }
    bool U16BE(quint16& v) {
        if (Remaining() < 2) return false;
        v = quint16((m_d[m_pos] << 8) | m_d[m_pos + 1]);
        m_pos += 2;
        return true;
    }
    // Device addresses: most significant byte first.
    bool U24BE(quint32& v) {
        if (Remaining() < 3) return false;
        v = (quint32(m_d[m_pos]) << 16) | (quint32(m_d[m_pos + 1]) << 8) | m_d[m_pos + 2];
        m_pos += 3;
        return true;
    }
    bool U32LE(quint32& v) {
        if (Remaining() < 4) return false;
        // Each byte is widened to quint32 before shifting; as a plain int, a top byte of 0x80 or
        // more would be shifted into the sign bit.
        v = quint32(m_d[m_pos]) | (quint32(m_d[m_pos + 1]) << 8) |
            (quint32(m_d[m_pos + 2]) << 16) | (quint32(m_d[m_pos + 3]) << 24);
        m_pos += 4;
        return true;
    }
    bool I32LE(qint32& v) {
        quint32 u = 0;
        if (!U32LE(u)) return false;
        v = qint32(u);
        return true;
    }
    bool U32BE(quint32& v) {
        if (Remaining() < 4) return false;
        v = (quint32(m_d[m_pos]) << 24) | (quint32(m_d[m_pos + 1]) << 16) |
            (quint32(m_d[m_pos + 2]) << 8) | quint32(m_d[m_pos + 3]);
        m_pos += 4;
        return true;
    }
    bool F32LE(float& v) {
        quint32 u = 0;
        if (!U32LE(u)) return false;
        // Copies the bit pattern, not the number: 00 00 80 3F becomes 0x3F800000, which is 1.0f.
        std::memcpy(&v, &u, 4);
        return true;
    }
    bool F64LE(double& v) {
        quint32 lo = 0, hi = 0;
        // All 8 bytes are checked up front, because with only 4 to 7 left the first U32LE would
        // succeed and move the position before the second failed.
        if (Remaining() < 8 || !U32LE(lo) || !U32LE(hi)) return false;
        const quint64 u = (quint64(hi) << 32) | lo;
        std::memcpy(&v, &u, 8);
        return true;
    }
    // Copies n bytes into out (resized); fails without reading when fewer remain.
    bool Take(std::size_t n, std::vector<quint8>& out) {
        if (Remaining() < n) return false;
        out.assign(m_d.begin() + m_pos, m_d.begin() + m_pos + n);
        m_pos += n;
        return true;
    }
    // The size of out sets how many bytes are read; when fewer remain, out is left untouched.
    bool Take(std::span<quint8> out) {
        if (Remaining() < out.size()) return false;
        std::memcpy(out.data(), m_d.data() + m_pos, out.size());
        m_pos += out.size();
        return true;
    }

private:
    std::span<const quint8> m_d;
    std::size_t m_pos = 0;
};

// Appends to a growing buffer in the byte orders ByteReader reads, so each value written comes
// back through the reader method of the same name.
class ByteWriter {
public:
    const std::vector<quint8>& Bytes() const { return m_d; }
    // Moves the buffer out without copying; call it last, once everything is written.
    std::vector<quint8> Take() { return std::move(m_d); }
    void U8(quint8 v) { m_d.push_back(v); }
    void U16LE(quint16 v) {
        U8(quint8(v & 0xFF));
        U8(quint8(v >> 8));
    }
    void I16LE(qint16 v) { U16LE(quint16(v)); }
    void U16BE(quint16 v) {
        U8(quint8(v >> 8));
        U8(quint8(v & 0xFF));
    }
    // Bits 24 to 31 of v are dropped: 0x12345678 is written as 34 56 78.
    void U24BE(quint32 v) {
        U8(quint8((v >> 16) & 0xFF));
        U8(quint8((v >> 8) & 0xFF));
        U8(quint8(v & 0xFF));
    }
    void U32LE(quint32 v) {
        for (int i = 0; i < 4; ++i) U8(quint8((v >> (8 * i)) & 0xFF));
    }
    void I32LE(qint32 v) { U32LE(quint32(v)); }
    void U32BE(quint32 v) {
        for (int i = 3; i >= 0; --i) U8(quint8((v >> (8 * i)) & 0xFF));
    }
    void F32LE(float v) {
        quint32 u = 0;
        std::memcpy(&u, &v, 4);
        U32LE(u);
    }
    void F64LE(double v) {
        quint64 u = 0;
        std::memcpy(&u, &v, 8);
        // Low word first, matching the order in which F64LE joins the halves.
        U32LE(quint32(u & 0xFFFFFFFFu));
        U32LE(quint32(u >> 32));
    }
    void Put(std::span<const quint8> bytes) { m_d.insert(m_d.end(), bytes.begin(), bytes.end()); }
    void Zeros(std::size_t n) { m_d.insert(m_d.end(), n, 0); }

private:
    std::vector<quint8> m_d;
};

}  // namespace Platform
