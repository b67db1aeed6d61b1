// rackpilot/link/tests/installedlanguage.h — the installed language table as tests read it.
#pragma once
#include <QString>
#include <QtGlobal>

#include "rackpilot/link/languagetable.h"

// The installed language table, in language.
inline LanguageTable::Table InstalledLanguageTable(qint16 language = 0) {
    return LanguageTable::LoadLanguageFile(QStringLiteral(RACKPILOT_DATA_DIR), language);
}

// The text of key in the installed language table, in English.
inline QString InstalledText(const QString& key) {
    static const LanguageTable::Table kInstalled = InstalledLanguageTable();
    return kInstalled.Text(key);
}
