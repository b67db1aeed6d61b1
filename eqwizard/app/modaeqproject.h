// eqwizard/app/modaeqproject.h — the session state files the wizard reads at start and writes at
// exit (in AEQ/Tmp): those whose state the wizard holds so far, the audio-interface choice
// (Asio.tmp) and the session shown last (extra.tmp). Each file starts with a 16-bit kind tag.
#pragma once
#include <QString>
#include <QtGlobal>

namespace ModAEQAsio {
extern qint16 DriverIndex;    // -1: none
extern qint16 InputChannel;   // -1: none
extern qint16 OutputChannel;  // -1: none
void ResetState();
}  // namespace ModAEQAsio

namespace ModAEQSession {
extern QString LastSessionName;  // read from extra.tmp
extern QString CurrentSessionName;  // written to extra.tmp; empty for "Add a Session"
void ResetState();
}  // namespace ModAEQSession

namespace ModAEQProject {

inline constexpr quint16 kAsioTag = 14;
inline constexpr quint16 kExtraTag = 14;

// AeqFolder + "/Tmp/" + name.
QString TmpPath(const QString& name);

// Reads the three audio indexes; false (indexes unchanged) for a missing, short or foreign file.
bool LoadAsioTmp();
// Reads the name of the session shown last into ModAEQSession::LastSessionName.
bool LoadExtraTmp();
// Writes every state file the wizard holds, creating the Tmp folder when needed; false when one
// of them could not be written (the others are still written).
bool SaveAllTmp();

}  // namespace ModAEQProject
