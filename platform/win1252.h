// platform/win1252.h — device texts (device, channel, program and FIR names) are single bytes of
// Windows-1252. The five bytes that code page leaves undefined map to U+0081, U+008D, U+008F,
// U+0090 and U+009D, so every byte string survives a decode and encode unchanged.
#pragma once
#include <QString>
#include <QtGlobal>
#include <optional>
#include <span>
#include <vector>

namespace Platform {

QString FromWin1252(std::span<const quint8> bytes);
// The byte of one character; nullopt when it has no single-byte form.
std::optional<quint8> Win1252Byte(QChar c);
// nullopt when any character has no single-byte form.
std::optional<std::vector<quint8>> ToWin1252(const QString& text);

}  // namespace Platform
