// eqwizard/store/listenloader.h — the listen loader: a stored AEQ of a session read whole, then
// the listen curves rebuilt from its result curves (phases in degrees), the listen plot ranges,
// the listen parameters the verification uses, and the taps and sections the listen page
// uploads. A file that does not read whole changes none of them.
#pragma once
#include <QString>
#include <QtGlobal>
#include <vector>

#include "eqwizard/listen/listencurves.h"
#include "eqwizard/store/aeqloader.h"
#include "eqwizard/store/aequpload.h"
#include "eqwizard/engine/aeqparams.h"

struct PlotViewState;

namespace ListenCurves {

// The stored correction last loaded for listening.
extern std::vector<qint32> StoredFirTaps;  // 24-bit codes; one 2097152 without taps
extern std::vector<qint32> StoredIirFreq, StoredIirQCode, StoredIirGainCode;  // one 0 without
extern qint32 ListenAeqMode, ListenCorrType;
extern double ListenFirLatency;  // seconds
extern Platform::IrCutParam ListenIrCutParams;
extern Platform::SmoothParam ListenSmoothMagnParams, ListenSmoothPhaseParams;
extern QString ListenSession, ListenFile;  // empty until a file was loaded
extern bool ListenLoaded;
extern qint16 ListenTapCount, ListenIirCount;  // what the block held (the arrays keep placeholders)
extern StoredAeqInfoRecord ListenInfo;  // type, modes, counts and time stamp of the loaded file
// The loaded file as read: what EDIT on the listen page puts into the design page, whatever a
// project loaded since has left in StateFileStore::Stored.
extern StoredAeq ListenStored;

void ResetListenStore();

// The listen curves of a file's result curves.
ListenResultArrays BuildListenCurves(const AeqProjectFile::ResultCurves& c);

// Reads AEQ/Sessions/<pathFile>/<NameFile>.aeq. A missing file ("StrMsgBox_17"), another
// version or a damaged file ("StrWrongFileFormat"), titled "StrMsgBox_18", changes nothing and
// gives false. Otherwise fills the listen curves, the listen ranges of views, parameters, the
// stored taps and sections, ListenStored and StateFileStore::Stored.
bool ReadFileListen(PlotViewState& views, const QString& pathFile, const QString& NameFile);

// What an upload from the listen page sends: the stored tap codes and sections.
CorrectionUpload::UploadData ListenUploadData();

}  // namespace ListenCurves
