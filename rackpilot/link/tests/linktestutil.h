// rackpilot/link/tests/linktestutil.h — hex helpers and a fixture that resets the slot globals.
#pragma once
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <ostream>
#include <span>
#include <vector>

#include "rackpilot/link/installpaths.h"
#include "rackpilot/link/moddevice.h"
#include "rackpilot/link/modlanguage.h"
#include "rackpilot/link/modlanguagestrings.h"
#include "rackpilot/link/modvar.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// "F0 46 00" -> bytes; whitespace between bytes is free.
inline std::vector<quint8> FromHex(const QString& hex) {
    std::vector<quint8> out;
    for (const QString& b : hex.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        out.push_back(quint8(b.toUInt(nullptr, 16)));
    return out;
}

inline QString ToHex(std::span<const quint8> bytes) {
    QStringList parts;
    for (quint8 b : bytes) parts << QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    return parts.join(QLatin1Char(' '));
}

// A listed, connected slot on a LAN link (link 2) or a serial one (link 0, comPort).
inline DeviceEntry ConnectedEntry(qint16 link, qint16 comPort) {
    DeviceEntry e;
    e.Connected = -1;
    e.Listed = -1;
    e.Link = link;
    e.Address = link ? QStringLiteral("127.0.0.1") : QStringLiteral("USB");
    e.ComPort = comPort;
    return e;
}

// The installed language table, in English.
inline void LoadInstalledLanguageTable() {
    ModCommon::DataPath = QStringLiteral(RACKPILOT_DATA_DIR);
    ModLanguage::Language = 0;
    ModLanguage::LoadLanguageFile();
    ModLanguageStrings::SetLanguageTexts();
}

// Every slot free and zeroed, no windows, English texts; restored the same way afterwards.
class SlotTableTest : public testing::Test {
protected:
    void SetUp() override {
        LoadInstalledLanguageTable();
        Reset();
    }
    void TearDown() override { Reset(); }
    static void Reset() {
        ModVar::ResetState();
        ModDevice::ResetState();
    }
};
