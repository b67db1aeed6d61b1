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

// The stored correction last loaded for listening, its curves and the verification measured
// against it. One owner (the wizard window) holds it and hands it to the loader, the session
// panel, the upload, the verification, the measure page and the listen and verify plots.
struct ListenState {
    std::vector<qint32> StoredFirTaps{2097152};  // 24-bit codes; one 2097152 without taps
    std::vector<qint32> StoredIirFreq{0}, StoredIirQCode{0}, StoredIirGainCode{0};  // one 0 without
    qint32 ListenAeqMode = 0, ListenCorrType = 0;
    double ListenFirLatency = 0;  // seconds
    Platform::IrCutParam ListenIrCutParams;
    Platform::SmoothParam ListenSmoothMagnParams, ListenSmoothPhaseParams;
    QString ListenSession, ListenFile;  // empty until a file was loaded
    bool ListenLoaded = false;
    // What the block held (the arrays keep placeholders).
    qint16 ListenTapCount = 0, ListenIirCount = 0;
    StoredAeqInfoRecord ListenInfo;  // type, modes, counts and time stamp of the loaded file
    // The loaded file as read: what EDIT on the listen page puts into the design page, also
    // after a project was loaded.
    StoredAeq ListenStored;
    // The loaded file's curves (the listen traces, the verify plot's "Before" and "Equalized")
    // and the verification's (the verify plot's "After"); every array one 0 until computed.
    ListenResultArrays ListenResults = ListenCurves::EmptyListenCurves();
    VerifyResultArrays VerifyResults = ListenCurves::EmptyVerifyCurves();
    // Non-zero: the listen page shows the verify plots, zero: the listen plots.
    qint16 VerifyViewOn = 0;
    // The file loaded for listening is the correction last stored into the device.
    bool ListenFileInDevice = false;

    // Both groups of curves back to none (the page's reset).
    void ClearCurves() {
        ListenResults = ListenCurves::EmptyListenCurves();
        VerifyResults = ListenCurves::EmptyVerifyCurves();
    }
};

namespace ListenCurves {

// The listen curves of a file's result curves.
ListenResultArrays BuildListenCurves(const AeqProjectFile::ResultCurves& c);

// Reads <aeqFolder>/Sessions/<pathFile>/<NameFile>.aeq (aeqFolder: ToolContext::AeqFolder). A
// missing file ("StrMsgBox_17"), another version or a damaged file ("StrWrongFileFormat"), titled
// "StrMsgBox_18", changes nothing and gives false. Otherwise fills listen (curves, parameters,
// stored taps and sections, ListenStored) and the listen ranges of views.
bool ReadFileListen(const QString& aeqFolder, PlotViewState& views, ListenState& listen,
                    const QString& pathFile, const QString& NameFile,
                    const eqwizard::LanguageTable& language);

// What an upload from the listen page sends: the stored tap codes and sections.
CorrectionUpload::UploadData ListenUploadData(const ListenState& listen);

}  // namespace ListenCurves
