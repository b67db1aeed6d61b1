// rackpilot/link/filenamecheck.h — the file-name check every file command runs before it reads
// or writes.
#pragma once
#include <QString>

#include "rackpilot/link/languagetable.h"

namespace BlockCommands {
// True when every character of name has a Windows-1252 code 32..127. Otherwise tells the user
// (exclamation box, titled for saving or loading, in table's language) and gives false.
bool CheckFileNameChars(const QString& name, bool saving, const LanguageTable::Table& table);
}  // namespace BlockCommands
