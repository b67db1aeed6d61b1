// eqwizard/app/modaeqproject.h — reading and writing the session state files in AEQ/Tmp (their
// forms are in statefiles.h, the design state in designparams.h).
#pragma once
#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

#include "eqwizard/measure/modaeqasio.h"


namespace ModAEQSession {
extern QString LastSessionName;  // read from extra.tmp
extern QString CurrentSessionName;  // written to extra.tmp; empty for "Add a Session"
void ResetState();
}  // namespace ModAEQSession

namespace ModAEQProject {

// AeqFolder + "/Tmp/" + name.
QString TmpPath(const QString& name);

// The bytes of a state file; nullopt when it is missing or unreadable.
std::optional<std::vector<quint8>> ReadTmp(const QString& name);
// Writes a state file whole; false for empty bytes (nothing encoded) or a failed write.
bool SaveTmp(const QString& name, const std::vector<quint8>& bytes);

// Reads the three audio indexes; false (indexes unchanged) for a missing, short or foreign file.
bool LoadAsioTmp();
// Reads the name of the session shown last into ModAEQSession::LastSessionName.
bool LoadExtraTmp();
// Writes the impulse response the engine is fed from (Ir.tmp); false when the arrays differ in
// length or the file could not be written.
bool SaveIrTmp(const QString& name, const std::vector<double>& first,
               const std::vector<double>& second, const std::vector<double>& third);
// Writes every state file the wizard holds (the design state, when it was built, then
// extra.tmp and Asio.tmp), creating the Tmp folder when needed; false when one of them could not
// be written (the others are still written).
bool SaveAllTmp();

}  // namespace ModAEQProject
