// eqwizard/app/statefilestore.h — reading and writing the session state files in AEQ/Tmp (their
// forms are in statefiles.h, the design state in designparams.h). tmpFolder is that folder
// (ToolContext::TmpFolder).
#pragma once
#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "eqwizard/app/statefiles.h"
#include "eqwizard/measure/audiochoice.h"
#include "eqwizard/measure/irfiles.h"

class DesignPlot;
class ListenPlot;

namespace StateFileStore {

// tmpFolder + "/" + name.
QString TmpPath(const QString& tmpFolder, const QString& name);

// Largest state file read: the response (Ir.tmp) at its most points; every other state file is
// far smaller.
inline constexpr qint64 kMaxTmpFileBytes = eqwizard::kMaxIrFileBytes;

// The bytes of a state file; nullopt when it is missing, unreadable or larger than
// kMaxTmpFileBytes (refused from its size, before anything is read).
std::optional<std::vector<quint8>> ReadTmp(const QString& tmpFolder, const QString& name);
// The same for a file whose first two bytes (its kind tag; Ir.tmp's version) must be tag: they
// are read first, and a file of another kind is left unread (ownKind false). A file shorter
// than two bytes counts as of its kind. maxBytes: the largest file of the kind.
std::optional<std::vector<quint8>> ReadTmp(const QString& tmpFolder, const QString& name,
                                           quint16 tag, bool& ownKind,
                                           qint64 maxBytes = kMaxTmpFileBytes);
// The response in Ir.tmp. nullopt when there is none (why empty) or when it cannot be used, why
// then saying so: empty, of another version, too large to be a response, damaged.
std::optional<StateFiles::IrFile> ReadIrTmp(const QString& tmpFolder, QString& why);
// Writes a state file whole; false for empty bytes (nothing encoded) or a failed write.
bool SaveTmp(const QString& tmpFolder, const QString& name, const std::vector<quint8>& bytes);

// Moves a state file that cannot be used out of the way (to name + ".bad", replacing an older
// one), so the next start does not read it again; logs why. False when it could not be moved.
bool SetAsideTmp(const QString& tmpFolder, const QString& name, const QString& why);

// Reads the three audio indexes into choice; false (choice unchanged) for a missing, short or
// foreign file.
bool LoadAsioTmp(const QString& tmpFolder, eqwizard::AudioChoice& choice);
// The name of the session shown last (extra.tmp); nullopt for a missing, short or foreign file.
std::optional<QString> LoadExtraTmp(const QString& tmpFolder);
// Writes the impulse response the engine is fed from (Ir.tmp); false when the arrays differ in
// length or the file could not be written.
bool SaveIrTmp(const QString& tmpFolder, const QString& name, const std::vector<double>& first,
               const std::vector<double>& second, const std::vector<double>& third);
// The plots that keep their trace state (shown flags and draw order) in Tmp; the verify plots
// keep none. A null plot is skipped.
struct TracePlots {
    std::array<DesignPlot*, 3> Design{};
    std::array<ListenPlot*, 3> Listen{};
};
// Design plot i's shown flags (i = 0..2), then their draw orders, then the same two for the
// listen plots, each to its own file; false when a file could not be written (the others are
// still written).
bool SavePlotTracesAll(const TracePlots& plots);
// The shown flags of the design plots, then of the listen plots, read back (defaults where no
// file is usable). Always true.
bool LoadPlotTracesAll(const TracePlots& plots);

// Writes every state file the wizard holds (the design state through saveDesign, the plots'
// trace state, then extra.tmp with sessionName, empty for "Add a Session", and Asio.tmp),
// creating the Tmp folder first when needed; false when one of them could not be written (the
// others are still written).
bool SaveAllTmp(const QString& tmpFolder, const std::function<bool()>& saveDesign,
                const eqwizard::AudioChoice& audio, const QString& sessionName,
                const TracePlots& plots = {});

}  // namespace StateFileStore
