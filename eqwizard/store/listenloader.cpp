/*
 * Loads a stored correction for the listen page and hands it on for upload. ReadFileListen reads
 * the file, keeps its taps and sections, has BuildListenCurves derive the plotted curves, and sets
 * the plot ranges and verification parameters. Until the file has been read nothing in listen or
 * views changes, so a refused file leaves the earlier correction in place. ListenUploadData later
 * takes the kept arrays back out, going by ListenTapCount and ListenIirCount and not by the array
 * sizes.
 */
#include "eqwizard/store/listenloader.h"

#include <QFileInfo>
#include <cmath>

#include "common/device/tapcode.h"
#include "eqwizard/engine/aeqengine.h"
#include "eqwizard/plotengine/plotaxes.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/shell/wizardlanguagetable.h"
#include "eqwizard/store/aeqdeviceblock.h"
#include "eqwizard/store/sessionstore.h"
#include "platform/msgbox.h"
#include "platform/vbnum.h"

namespace ListenCurves {

namespace {

using Platform::AeqEngine;
using Vec = std::vector<double>;

constexpr double kDegrees = 57.2957795130823;
constexpr qint16 kTimeKind = 0, kMagnKind = 1, kUnwrapKind = 3, kGroupDlyKind = 4;

// Like the helpers below, sizes the result first and lets the engine fill it.
Vec Log(const Vec& lin) {
    Vec out(lin.size());
    AeqEngine::AmpToLog(lin, out);
    return out;
}
Vec TimeAxis(std::size_t n, double first) {
    Vec out(n);
    AeqEngine::MakeTimeAxis(out, first);
    return out;
}
Vec Unwrap(const Vec& rad) {
    Vec out(rad.size());
    AeqEngine::UnwrapPhase(rad, out);
    return out;
}
Vec GroupDelay(const Vec& freqLin, const Vec& unwrapRad, std::size_t n) {
    Vec out(n);
    AeqEngine::GroupDelay(freqLin, unwrapRad, out);
    return out;
}
void ToDegrees(Vec& v) {
    for (double& d : v) d *= kDegrees;
}
// A stored taper as the window takes it; a value no window has (NaN included) counts as none.
qint32 Percent(double v) {
    // A half goes to the even neighbour: 12.5 gives 12 and 13.5 gives 14, while 150 gives 0. The
    // range test comes before the cast, which is undefined for NaN and for values the integer
    // cannot hold.
    return std::isfinite(v) && v >= 0 && v <= 100 ? qint32(Platform::RoundHalfEven(v)) : 0;
}
void Refuse(const eqwizard::LanguageTable& language, const char* key) {
    Platform::MsgBox(language.GetLangText(QString::fromLatin1(key)), Platform::MsgButtons::Ok,
                     Platform::MsgIcon::Exclamation,
                     language.GetLangText(QStringLiteral("StrMsgBox_18")));
}

}  // namespace

// Phases come in radians and leave in degrees. Each is unwrapped, and its group delay computed
// where the file brings none, before ToDegrees changes the values in place; converting earlier
// would feed degrees to the engine.
ListenResultArrays BuildListenCurves(const AeqProjectFile::ResultCurves& c) {
    ListenResultArrays l;
    l.IrcTimeLin = c.IrCAmpLin;
    l.IrcTimeLog = Log(l.IrcTimeLin);
    l.IrcTimeAxis = TimeAxis(l.IrcTimeLin.size(), c.IrCTime0);

    l.IrcMagn = c.IrCMagn;
    l.FreqAxisLin.resize(c.IrCPhaseRad.size());
    l.FreqAxisLog.resize(c.IrCPhaseRad.size());
    AeqEngine::MakeFreqAxes(l.FreqAxisLin, l.FreqAxisLog);
    l.IrcPhaseUnWr = Unwrap(c.IrCPhaseRad);
    l.IrcGroupDly = GroupDelay(l.FreqAxisLin, l.IrcPhaseUnWr, c.IrCPhaseRad.size());
    l.IrcPhase = c.IrCPhaseRad;
    ToDegrees(l.IrcPhase);
    ToDegrees(l.IrcPhaseUnWr);

    l.IrcsMagn = c.IrCSMagn;
    l.IrcsPhaseUnWr = Unwrap(c.IrCSPhaseRad);
    l.IrcsGroupDly = GroupDelay(l.FreqAxisLin, l.IrcsPhaseUnWr, c.IrCSPhaseRad.size());
    l.IrcsPhase = c.IrCSPhaseRad;
    ToDegrees(l.IrcsPhase);
    ToDegrees(l.IrcsPhaseUnWr);

    l.TargetMagn = c.TargetMagn;
    // The correction's curves have an axis of their own, sized by the target, apart from
    // FreqAxisLin, which is sized by the stored phase.
    l.EqFreqAxisLin.resize(c.TargetMagn.size());
    l.EqFreqAxisLog.resize(c.TargetMagn.size());
    AeqEngine::MakeFreqAxes(l.EqFreqAxisLin, l.EqFreqAxisLog);
    l.PostEqMagn = c.PostEqMagn;
    l.TargetPostEqMagn.assign(l.EqFreqAxisLin.size(), 0.0);
    for (std::size_t i = 0; i < l.TargetPostEqMagn.size(); ++i) {
        // Past the end of a shorter PostEqMagn the sum is the target alone: 3 stays 3 there, while
        // a point of -1 against it gives 2.
        const double post = i < l.PostEqMagn.size() ? l.PostEqMagn[i] : 0.0;
        const double target = i < l.TargetMagn.size() ? l.TargetMagn[i] : 0.0;
        l.TargetPostEqMagn[i] = post + target;
    }

    l.AeqTimeLin = c.AeqAmpLin;
    l.AeqTimeLog = Log(l.AeqTimeLin);
    l.AeqTimeAxis = TimeAxis(l.AeqTimeLin.size(), c.AeqTime0);
    l.IrcEqTimeLin = c.IrCEqAmpLin;
    l.IrcEqTimeLog = Log(l.IrcEqTimeLin);
    l.IrcEqTimeAxis = TimeAxis(l.IrcEqTimeLin.size(), c.IrCEqTime0);

    l.AeqMagn = c.AeqMagn;
    l.IrcEqMagn = c.IrCEqMagn;
    l.IrcsEqMagn = c.IrCSEqMagn;
    l.AeqPhaseUnWr = Unwrap(c.AeqPhaseRad);
    l.AeqGroupDly = GroupDelay(l.EqFreqAxisLin, l.AeqPhaseUnWr, c.IrCSEqPhaseRad.size());
    l.AeqPhase = c.AeqPhaseRad;
    ToDegrees(l.AeqPhase);
    ToDegrees(l.AeqPhaseUnWr);
    l.IrcEqPhaseUnWr = Unwrap(c.IrCEqPhaseRad);
    l.IrcEqPhase = c.IrCEqPhaseRad;
    ToDegrees(l.IrcEqPhase);
    ToDegrees(l.IrcEqPhaseUnWr);
    // This group delay comes from the file and is not computed from the phase.
    l.IrcEqGroupDly = c.IrCEqGrpDly;
    l.IrcsEqPhaseUnWr = Unwrap(c.IrCSEqPhaseRad);
    l.IrcsEqPhase = c.IrCSEqPhaseRad;
    ToDegrees(l.IrcsEqPhase);
    ToDegrees(l.IrcsEqPhaseUnWr);
    l.IrcsEqGroupDly = c.IrCSEqGrpDly;
    return l;
}

// pathFile is the name of a session folder and NameFile a file name without its extension;
// together they give the path, and they are kept as ListenSession and ListenFile.
bool ReadFileListen(const QString& aeqFolder, PlotViewState& views, ListenState& listen,
                    const QString& pathFile, const QString& NameFile,
                    const eqwizard::LanguageTable& language) {
    using AeqLoader::Result;
    const QString path = SessionStore::SessionsFolder(aeqFolder) + QLatin1Char('/') + pathFile +
                         QLatin1Char('/') + NameFile + QStringLiteral(".aeq");
    if (!QFileInfo(path).isFile()) {
        Refuse(language, "StrMsgBox_17");
        return false;
    }
    StoredAeq aeq;
    if (AeqLoader::ReadStoredAeq(path, aeq) != Result::Loaded) {
        Refuse(language, "StrWrongFileFormat");
        return false;
    }

    // Taps and sections as the listen page uploads them.
    const auto& b = aeq.Block;
    listen.StoredFirTaps.assign(b.TapCodes.begin(), b.TapCodes.end());
    // An empty list gets one filler entry, here and for the three section lists, so the arrays are
    // never empty. The counts set below come from the file and stay 0, so ListenUploadData leaves
    // the fillers out.
    if (listen.StoredFirTaps.empty()) listen.StoredFirTaps = {2097152};
    listen.StoredIirFreq = b.IirFreq.empty() ? std::vector<qint32>{0} : b.IirFreq;
    listen.StoredIirQCode = b.IirQCode.empty() ? std::vector<qint32>{0} : b.IirQCode;
    listen.StoredIirGainCode = b.IirGainCode.empty() ? std::vector<qint32>{0} : b.IirGainCode;

    const AeqProjectFile::ResultCurves& c = aeq.File.Curves;
    listen.ListenResults = BuildListenCurves(c);

    // Ranges: magnitude fixed, unwrapped phase and group delay as the design page stored them,
    // time from the ends of the three time axes.
    const ListenResultArrays& l = listen.ListenResults;
    // Without a first axis the range starts as 0 to 0 and the other axes can only widen it: 5 to
    // 20 gives 0 to 20.
    double tMax = l.IrcTimeAxis.empty() ? 0 : l.IrcTimeAxis.back();
    double tMin = l.IrcTimeAxis.empty() ? 0 : l.IrcTimeAxis.front();
    for (const Vec* axis : {&l.IrcEqTimeAxis, &l.AeqTimeAxis}) {
        // front and back must not be called on an empty vector.
        if (axis->empty()) continue;
        tMax = std::max(tMax, axis->back());
        tMin = std::min(tMin, axis->front());
    }
    for (int r = 0; r < 3; ++r) {
        PlotCore::SetRangeX(views.ListenMagnRange[r], kMagnKind, 10, 22000);
        PlotCore::SetRangeY(views.ListenMagnRange[r], kMagnKind, -15, 15);
        views.ListenUnwrapRange[r].OrigYMax = c.UnwrapOrigYMax;
        views.ListenUnwrapRange[r].OrigYMin = c.UnwrapOrigYMin;
        PlotCore::SetRangeY(views.ListenUnwrapRange[r], kUnwrapKind, c.UnwrapOrigYMin,
                            c.UnwrapOrigYMax);
        views.ListenGroupDlyRange[r].OrigYMax = c.GrpDlyOrigYMax;
        views.ListenGroupDlyRange[r].OrigYMin = c.GrpDlyOrigYMin;
        PlotCore::SetRangeY(views.ListenGroupDlyRange[r], kGroupDlyKind, c.GrpDlyOrigYMin,
                            c.GrpDlyOrigYMax);
        PlotCore::SetRangeX(views.ListenTimeRange[r], kTimeKind, tMin, tMax);
    }
    views.ListenTimeOriginal = {tMin, tMax};

    // Parameters of the verification.
    const AeqProjectFile::DesignState& d = aeq.File.Design;
    listen.ListenAeqMode = d.Mode.AeqMode;
    listen.ListenCorrType = d.Mode.CorrectionType;
    Platform::IrCutParam cut;
    cut.AutoWindow = d.IrCut.AutoWindow != 0;
    cut.Start0 = d.IrCut.Start0;
    cut.Stop0 = d.IrCut.Stop0;
    cut.AutoStart0 = d.IrCut.AutoStart0;
    cut.AutoStop0 = d.IrCut.AutoStop0;
    cut.Start1 = d.IrCut.Start1;
    cut.Stop1 = d.IrCut.Stop1;
    cut.AutoStart1 = d.IrCut.AutoStart1;
    cut.AutoStop1 = d.IrCut.AutoStop1;
    cut.Taper = Percent(d.IrCut.Taper);
    cut.AutoTaper = Percent(d.IrCut.AutoTaper);
    listen.ListenIrCutParams = cut;
    // Both branches give seconds: 480 / 48000.0 and 10 * 0.001 are both 0.01.
    listen.ListenFirLatency =
        d.Fir.AutoLatency != 0 ? d.View.Words[3] / 48000.0 : d.Fir.FirLatencyMs * 0.001;
    listen.ListenSmoothMagnParams.SetBandStart(d.SmoothMagnStart);
    listen.ListenSmoothMagnParams.SetBandStop(d.SmoothMagnStop);
    listen.ListenSmoothMagnParams.SetBandOctave(d.SmoothMagnFraction);
    listen.ListenSmoothPhaseParams.SetBandStart(d.SmoothPhaseStart);
    listen.ListenSmoothPhaseParams.SetBandStop(d.SmoothPhaseStop);
    listen.ListenSmoothPhaseParams.SetBandOctave(d.SmoothPhaseFraction);

    listen.ListenSession = pathFile;
    listen.ListenFile = NameFile;
    listen.ListenLoaded = true;
    // Counted from the file's block and not from the arrays above, which may hold a filler entry.
    listen.ListenTapCount = qint16(b.TapCodes.size());
    listen.ListenIirCount = qint16(b.IirFreq.size());
    listen.ListenInfo = aeq.Info;
    // b, c and d refer into aeq, so it may be moved only after their last use.
    listen.ListenStored = std::move(aeq);
    return true;
}

// Before a load the result is empty, and UploadDataValid refuses empty data for every kind.
CorrectionUpload::UploadData ListenUploadData(const ListenState& listen) {
    CorrectionUpload::UploadData d;
    if (!listen.ListenLoaded) return d;
    // StoredFirTaps holds bit patterns while UploadData holds codes, hence the conversion.
    for (int i = 0; i < listen.ListenTapCount; ++i)
        d.FirTaps.push_back(TapCode::FromPattern(quint32(listen.StoredFirTaps[std::size_t(i)])));
    // The frequency count drives all three lists, so there must be at least as many gain and Q
    // codes.
    for (int i = 0; i < listen.ListenIirCount; ++i) {
        d.IirFreq.push_back(listen.StoredIirFreq[std::size_t(i)]);
        d.IirGainCode.push_back(listen.StoredIirGainCode[std::size_t(i)]);
        d.IirQCode.push_back(listen.StoredIirQCode[std::size_t(i)]);
    }
    return d;
}

}  // namespace ListenCurves
