// platform/cp1252.h — device texts and file texts are single bytes of Windows-1252.
#pragma once
#include <QString>
#include <optional>
#include <span>
#include <vector>

namespace Platform {

// One byte as its character. The five bytes 1252 leaves unassigned (81 8D 8F 90 9D) map to
// the control characters of the same value, so every byte survives a round trip.
QChar Cp1252ToChar(quint8 b);

// Bytes to text, one character per byte.
QString DecodeCp1252(std::span<const quint8> bytes);

// A device's fixed-width name field as text: the bytes before the first zero byte (a field a
// device never wrote is all zeros, and a zero ends the text wherever the device shows it).
QString DecodeCp1252Name(std::span<const quint8> bytes);

// The byte of one character; nullopt when it has no single-byte form.
std::optional<quint8> CharToCp1252(QChar c);

// Text to bytes, one byte per character; nullopt when any character has no single-byte form.
std::optional<std::vector<quint8>> EncodeCp1252(const QString& text);

// True when every character of text has a single-byte form.
bool IsCp1252(const QString& text);

}  // namespace Platform
