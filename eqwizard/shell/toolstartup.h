// eqwizard/shell/toolstartup.h — module ToolStartup: reading the tool's start-up data (command
// line, folder rule, hand-over file); each reader returns what it read and keeps nothing.
#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

#include "eqwizard/shell/devicestate.h"

namespace eqwizard {

// Where the tool reaches rackpilot: its device slot (the bridge client id and frame byte 0) and
// the TCP port of rackpilot's bridge server.
struct BridgeAddress {
    qint16 DeviceSlot = 0;
    qint32 BridgePort = 0;
    bool operator==(const BridgeAddress&) const = default;
};

}  // namespace eqwizard

namespace ToolStartup {

// What one read of the hand-over file gave: the served device, the bridge address the tool
// signs in with from then on and the language index (1 Chinese, anything else English).
struct HandOver {
    eqwizard::DeviceState Device;
    eqwizard::BridgeAddress Bridge;
    qint16 Language = 0;
};

// The text after the program name, split at every single blank: exactly two items, a device
// index (16-bit) and a port (32-bit), each a number rounded half to even. nullopt otherwise
// (one item, three, an empty item from a doubled blank, not a number, out of range).
std::optional<eqwizard::BridgeAddress> ParseCommandLine(const QString& text);

// The arguments as the shell passed them, joined with single blanks (argv[1..]).
QString CommandLineText(const QStringList& arguments);

// The base folder for a program folder: the parent of its last folder, which must be named
// "Bin" (case-sensitive); earlier folders may have any name ("/opt/Binaries/Bin" gives
// "/opt/Binaries"). nullopt for a folder whose last name is not "Bin".
std::optional<QString> BaseFolderOf(const QString& programFolder);

// Reads the hand-over file at path, deletes it and returns the served device, the bridge address
// and the language index it holds. nullopt, with the file unchanged, when the file is missing,
// its device index lies outside 1..32, its channel outside 0..7, its id byte is not the bridge's
// (every frame with another would be refused), or its bytes do not parse (a short file, a block
// that does not decode to 4096 bytes, bytes left over).
std::optional<HandOver> ReadBinIni(const QString& path);
// A file larger than HandoverFile::kMaxBytes is refused from its size, before anything is read.

}  // namespace ToolStartup
