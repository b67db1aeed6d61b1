// rackpilot/link/modlanguage.h — module ModLanguage: user texts by key.
#pragma once
#include <QString>
#include <QtGlobal>

namespace ModLanguage {
extern qint16 Language;  // 0 English, 1 Chinese

// Text of key in the current language; "" for an unknown key.
QString GetString(const QString& key);
}  // namespace ModLanguage
