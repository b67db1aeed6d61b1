/*
 * Turns the state files of a temporary folder into design parameters and form state, and writes
 * that state back to the same files. Loading reads every file on its own into an optional record,
 * so a missing or unreadable one falls back to defaults without affecting the rest. The loaded
 * state is then built into two parameter sets that share no objects, one of which can be joined
 * with the saved grid rows and presets to make the form state. On the way out, the page's rows and
 * the latest automatic window must be staged into the form before saving, because saving encodes
 * only what the form holds.
 */
#include "eqwizard/app/designparams.h"

#include <QFile>
#include <algorithm>
#include <cmath>

#include "eqwizard/app/statefilestore.h"
#include "eqwizard/app/stateranges.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/results/aeqresults.h"
#include "platform/vbnum.h"

namespace eqwizard {

namespace {

using namespace StateFiles;
using Platform::AeqParamSet;

// maxBytes: the largest file of the kind (a record's one size).
template <class T, class F>
std::optional<T> Read(const QString& tmpFolder, const char* name, quint16 tag, F&& decode,
                      QStringList& damaged, qint64 maxBytes = StateFileStore::kMaxTmpFileBytes) {
    // Returns nullopt both when the bytes could not be read and when decode rejects them; the two
    // cases differ only in what is reported as damaged.
    const QString file = QString::fromLatin1(name);
    bool ownKind = true;  // a file of another kind is not ours: left unread, in silence
    const auto bytes = StateFileStore::ReadTmp(tmpFolder, file, tag, ownKind, maxBytes);
    std::optional<T> v = bytes ? decode(In(*bytes)) : std::nullopt;
    // An absent file is normal and goes unreported, hence the existence check. A file that is
    // there, is of our kind and still gave no value is listed by name, while the caller continues
    // with defaults.
    if (!v && ownKind && QFile::exists(StateFileStore::TmpPath(tmpFolder, file))) damaged << file;
    return v;
}

// Makes a new object on every call, so two sets built from the same record can be edited
// separately.
std::shared_ptr<Platform::PeqBandParam> Band(const PeqBandRecord& r) {
    auto b = std::make_shared<Platform::PeqBandParam>();
    b->Enabled = r.Enabled != 0;
    b->Type = r.Type;
    b->Frequency = r.Frequency;
    b->Gain = r.Gain;
    b->Q = r.Q;
    return b;
}

// Bands from the file, or the default bands (enabled as given).
std::array<std::shared_ptr<Platform::PeqBandParam>, kBands> Bands(
    const std::array<PeqBandRecord, kBands>* saved, bool defaultEnabled) {
    std::array<std::shared_ptr<Platform::PeqBandParam>, kBands> out;
    for (int i = 0; i < kBands; ++i) {
        // The choice is made for the whole array: a saved file supplies every band, including
        // disabled ones, and defaults are not mixed in band by band.
        if (saved) {
            out[std::size_t(i)] = Band((*saved)[std::size_t(i)]);
        } else {
            auto b = std::make_shared<Platform::PeqBandParam>();
            b->Enabled = defaultEnabled;
            b->Type = 0;
            b->Frequency = kDefaultBandFrequencies[std::size_t(i)];
            b->Gain = 0;
            b->Q = 0.5;
            out[std::size_t(i)] = b;
        }
    }
    return out;
}

// Start, stop and octave are parallel lists, one entry per smoothing range. Without a file there
// is a single range from 0 to 24000 with octave 0.
std::shared_ptr<Platform::SmoothParam> Smooth(const std::optional<SmoothFile>& f) {
    auto s = std::make_shared<Platform::SmoothParam>();
    if (f) {
        s->SetBandStart(f->Start);
        s->SetBandStop(f->Stop);
        s->SetBandOctave(f->Octave);
    } else {
        s->SetBandStart({0.0});
        s->SetBandStop({24000.0});
        s->SetBandOctave({0.0});
    }
    return s;
}

// Fills exactly kBands bands in either case, added in index order so that band i of the object
// matches record i of the file.
std::shared_ptr<Platform::CorrParam> Corr(const std::optional<CorrFile>& f) {
    auto c = std::make_shared<Platform::CorrParam>();
    if (f) {
        c->Enabled = f->Corr.Enabled != 0;
        c->AutoRange = f->Corr.AutoRange != 0;
        c->AutoBands = f->Corr.AutoBands != 0;
        c->MinFreq = f->Corr.MinFreq;
        c->MaxFreq = f->Corr.MaxFreq;
    } else {
        c->Enabled = true;
        c->AutoRange = true;
        c->AutoBands = false;
        c->MinFreq = 300;
        c->MaxFreq = 8000;
    }
    for (int i = 0; i < kBands; ++i) {
        auto b = std::make_shared<Platform::CorrBandParam>();
        if (f) {
            const CorrBandRecord& r = f->Corr.Bands[std::size_t(i)];
            b->Frequency = r.Frequency;
            b->Amount = r.Amount;
            b->Bandwidth = r.Bandwidth;
        } else {
            // The default bands are all identical, at 1000 with amount 1.0; they are placeholders
            // that keep the band count fixed.
            b->Frequency = 1000;
            b->Amount = 1.0;
            b->Bandwidth = 0.333;
        }
        c->AddBand(b);
    }
    return c;
}

// The engine flag matters only where a band file is absent: without Peq.tmp the target bands start
// enabled when engine is true and disabled when it is false. With the files present, both variants
// carry equal values. Values are taken as they come, apart from the taper, so the range limits
// must have been applied on loading.
AeqParamSet BuildSet(const SavedDesignState& s, bool engine) {
    AeqParamSet p;
    const auto target = Bands(s.Peq ? &s.Peq->Bands : nullptr, engine);
    const auto post = Bands(s.PostPeq ? &s.PostPeq->Bands : nullptr, engine);
    p.SmoothMagn = Smooth(s.SmoothMagn);
    p.SmoothPhase = Smooth(s.SmoothPhase);

    p.Target = std::make_shared<Platform::TargetParam>();
    p.Target->Enabled = true;  // the saved enabled value is not used
    // Level and Mode are set only from a file; otherwise they keep the values TargetParam is
    // constructed with. The default segment lists hold one entry each, as the three lists are read
    // in parallel.
    if (s.Peq) {
        p.Target->Level = s.Peq->Header.Level;
        p.Target->Mode = s.Peq->Header.Mode;
        p.Target->SetSegStarts(s.Peq->SegStart);
        p.Target->SetSegStops(s.Peq->SegStop);
        p.Target->SetSegSlopes(s.Peq->SegSlope);
    } else {
        p.Target->SetSegStarts({-1.0});
        p.Target->SetSegStops({0.0});
        p.Target->SetSegSlopes({0.0});
    }
    for (const auto& b : target) p.Target->AddBand(b);
    p.PostEq = std::make_shared<Platform::PostEqParam>();
    for (const auto& b : post) p.PostEq->AddBand(b);

    p.IrCut = std::make_shared<Platform::IrCutParam>();
    if (s.IrCut) {
        p.IrCut->AutoWindow = s.IrCut->AutoWindow != 0;
        p.IrCut->Start0 = s.IrCut->Start0;
        p.IrCut->Stop0 = s.IrCut->Stop0;
        p.IrCut->Start1 = s.IrCut->Start1;
        p.IrCut->Stop1 = s.IrCut->Stop1;
        const double taper = Platform::RoundHalfEven(s.IrCut->Taper);
        // The clamp comes before the cast because converting a double outside the integer's range
        // is undefined. A saved 130 becomes 100 and -3 becomes 0, but NaN or infinity gives the
        // default 25, not an end of the range.
        p.IrCut->Taper = std::isfinite(taper) ? qint32(std::clamp(taper, 0.0, 100.0)) : 25;
    } else {
        p.IrCut->AutoWindow = true;
        p.IrCut->Start0 = -0.02;
        p.IrCut->Stop0 = 0.1;
        p.IrCut->Start1 = -0.005;
        p.IrCut->Stop1 = 0.005;
        p.IrCut->Taper = 25;
    }
    p.MagnCorr = Corr(s.MagnCorr);
    p.PhaseCorr = Corr(s.PhaseCorr);

    p.Fir = std::make_shared<Platform::FirParam>();
    // Not part of the saved FIR options, so it is the same with or without a file.
    p.Fir->FixedSetting = 18000.0;
    if (s.Fir) {
        p.Fir->Taps = s.Fir->FirTaps;
        p.Fir->Latency = s.Fir->FirLatencyMs;
        p.Fir->MinimumPhase = s.Fir->MinimumPhase != 0;
        p.Fir->LinearPhase = s.Fir->LinearPhase != 0;
        p.Fir->AutoLatency = s.Fir->AutoLatency != 0;
        p.Fir->MinimizeLatency = s.Fir->MinimizeLatency != 0;
        p.Fir->MinimizeError = s.Fir->MinimizeError != 0;
    } else {
        p.Fir->Taps = 512;
        p.Fir->Latency = 5.0;
        p.Fir->MinimumPhase = p.Fir->LinearPhase = false;
        p.Fir->AutoLatency = p.Fir->MinimizeLatency = p.Fir->MinimizeError = true;
    }
    p.Iir = std::make_shared<Platform::IirParam>();
    if (s.Iir) {
        p.Iir->SampleRate = s.Iir->Iir.SampleRate;
        p.Iir->FilterCount = s.Iir->Iir.FilterCount;
        p.Iir->MaxGain = s.Iir->Iir.MaxGain;
        p.Iir->MinGain = s.Iir->Iir.MinGain;
    } else {
        p.Iir->SampleRate = 48000;
        p.Iir->FilterCount = 10;
        p.Iir->MaxGain = 15.0;
        p.Iir->MinGain = -15.0;
    }
    if (s.Param) {
        p.AeqMode = s.Param->AeqMode;
        p.CorrType = s.Param->CorrectionType;
        p.MaxBoost = s.Param->MaxBoostDb;
    } else {
        p.AeqMode = 0;
        p.CorrType = 0;
        p.MaxBoost = Platform::kMaxBoostDefaultDb;
    }
    return p;
}

}  // namespace

// The Stored functions fill their records by position, so the order of values here must follow the
// order of the record's fields.
AeqModeRecord StoredMode(const Platform::AeqParamSet& p) {
    return {p.AeqMode, p.CorrType, p.MaxBoost};
}

PeqBandRecord StoredBand(const Platform::PeqBandParam& b) {
    return {Flag(b.Enabled), b.Type, b.Frequency, b.Gain, b.Q};
}

// BandUpper is the last valid index, not a count: with 4, bands 0 to 4 are copied. The loop also
// stops at the record's own size, and a missing or null band leaves its row at the empty value set
// by the braces.
CorrRecord StoredCorrection(const Platform::CorrParam& c) {
    CorrRecord r{Flag(c.Enabled), Flag(c.AutoRange), Flag(c.AutoBands), c.MinFreq, c.MaxFreq, {}};
    for (qint32 i = 0; i < qint32(r.Bands.size()) && i <= c.BandUpper(); ++i)
        if (const auto b = c.Band(i))
            r.Bands[std::size_t(i)] = {b->Frequency, b->Amount, b->Bandwidth};
    return r;
}

FirOptionRecord StoredFirOptions(const Platform::FirParam& f) {
    return {f.Taps,
            f.Latency,
            Flag(f.MinimumPhase),
            Flag(f.LinearPhase),
            Flag(f.AutoLatency),
            Flag(f.MinimizeLatency),
            Flag(f.MinimizeError)};
}

IirRecord StoredIirOptions(const Platform::IirParam& i) {
    return {i.SampleRate, i.FilterCount, i.MaxGain, i.MinGain};
}

// The order of the reads sets only the order of names in Damaged; no file depends on another.
SavedDesignState LoadSavedDesignState(const QString& tmpFolder) {
    SavedDesignState s;
    // Refers into the state being returned, so each failed read is already recorded in the result.
    QStringList& bad = s.Damaged;
    // Records of one fixed size are capped at the size of an encoded empty record. Files with
    // rows, names or lists vary in length and use the general limit instead.
    s.Device = Read<DeviceViewRecord>(tmpFolder, "Device.tmp", kDeviceTag, DecodeDevice, bad,
                                      qint64(EncodeDevice({}).size()));
    s.Peq = Read<PeqFile>(tmpFolder, "Peq.tmp", kPeqTag, DecodePeq, bad);
    s.PostPeq = Read<PostPeqFile>(tmpFolder, "PostPeq.tmp", kPostPeqTag, DecodePostPeq, bad);
    // The two smoothing files share a decoder, as do the two correction files. The lambda passes
    // the tag on, and it must be the same tag given to Read.
    s.SmoothMagn = Read<SmoothFile>(
        tmpFolder, "SmoothMagn.tmp", kSmoothMagnTag,
        [](In b) { return DecodeSmooth(kSmoothMagnTag, b); }, bad);
    s.SmoothPhase = Read<SmoothFile>(
        tmpFolder, "SmoothPhase.tmp", kSmoothPhaseTag,
        [](In b) { return DecodeSmooth(kSmoothPhaseTag, b); }, bad);
    s.IrCut = Read<IrCutRecord>(tmpFolder, "IrCutParam.tmp", kIrCutTag, DecodeIrCut, bad,
                                qint64(EncodeIrCut({}).size()));
    s.MagnCorr = Read<CorrFile>(
        tmpFolder, "MagnCorr.tmp", kMagnCorrTag, [](In b) { return DecodeCorr(kMagnCorrTag, b); },
        bad);
    s.PhaseCorr = Read<CorrFile>(
        tmpFolder, "PhaseCorr.tmp", kPhaseCorrTag,
        [](In b) { return DecodeCorr(kPhaseCorrTag, b); }, bad);
    s.Fir = Read<FirOptionRecord>(tmpFolder, "AeqFir.tmp", kFirTag, DecodeFir, bad,
                                  qint64(EncodeFir({}).size()));
    s.Iir = Read<IirFile>(tmpFolder, "AeqIir.tmp", kIirTag, DecodeIir, bad,
                          qint64(EncodeIir({}).size()));
    s.Param = Read<AeqModeRecord>(tmpFolder, "Param.tmp", kParamTag, DecodeParam, bad,
                                  qint64(EncodeParam({}).size()));
    // Runs after all the reads and before anything is built, so both parameter sets start from the
    // same limited values.
    LimitSavedRanges(s);
    return s;
}

// The set built with engine true comes first. Building twice, not copying one set, matters because
// the members are shared pointers: a copy would let an edit in one set show in the other.
DesignParamSets BuildDesignParamSets(const SavedDesignState& saved) {
    return {BuildSet(saved, true), BuildSet(saved, false)};
}

}  // namespace eqwizard

namespace StateFileStore {

namespace {

using namespace StateFiles;

// count empty rows, none in use.
eqwizard::GridRows EmptyRows(int count) {
    eqwizard::GridRows r;
    r.Rows.resize(std::size_t(count));
    // The last row's index, not the count: 10 rows give 9.
    r.MaxRow = qint16(count - 1);
    return r;
}

// Serves the target and the post EQ alike. Bands past kBands are dropped, and a missing or null
// band leaves an empty record at its index, so later bands do not shift.
template <class Param>
std::array<PeqBandRecord, kBands> BandRecords(const Param& p) {
    std::array<PeqBandRecord, kBands> out{};
    for (std::size_t i = 0; i < out.size() && i < p.Bands().size(); ++i)
        if (p.Bands()[i]) out[i] = eqwizard::StoredBand(*p.Bands()[i]);
    return out;
}

CorrFile CorrState(const Platform::CorrParam& c, const eqwizard::GridRows& rows) {
    return CorrFile{eqwizard::StoredCorrection(c), rows};
}

SmoothFile SmoothState(const Platform::SmoothParam& s, const eqwizard::GridRows& rows) {
    SmoothFile f;
    f.Start = s.BandStart();
    f.Stop = s.BandStop();
    f.Octave = s.BandOctave();
    f.Rows = rows;
    return f;
}

}  // namespace

// Joins the saved rows, presets and flags with a parameter set built earlier. Each group falls
// back separately, so a lost smoothing file costs only the smoothing rows.
eqwizard::DesignFormState AdoptedDesignState(const eqwizard::SavedDesignState& s,
                                             Platform::AeqParamSet form, qint16 modelCode) {
    eqwizard::DesignFormState f;
    f.DeviceView = s.Device.value_or(DeviceViewRecord{});
    // The given model code and plot view 2 apply only without a saved device record; a saved
    // record keeps its own model code here.
    if (!s.Device) {
        f.DeviceView.ModelCode = modelCode;
        f.DeviceView.PlotView = 2;
    }
    f.DeviceView.ShowCorrPoints = {0, 0};  // the SHOW switches always start off
    // The fallback row counts differ by grid: 10 for the band grids, 40 for target segments and 31
    // for smoothing.
    f.TargetEqRowsState = s.Peq ? s.Peq->EqRows : EmptyRows(10);
    f.TargetSegRowsState = s.Peq ? s.Peq->SegRows : EmptyRows(40);
    f.TargetModified = s.Peq ? s.Peq->Modified : 0;
    f.TargetPresetIndex = s.Peq ? s.Peq->PresetIndex : 0;
    f.SavedTargetPreset = s.Peq ? s.Peq->PresetName : QString();
    f.PostEqRowsState = s.PostPeq ? s.PostPeq->Rows : EmptyRows(10);
    f.PostTargetModified = s.PostPeq ? s.PostPeq->Modified : 0;
    f.PostPresetIndex = s.PostPeq ? s.PostPeq->PresetIndex : 0;
    f.SavedPostPreset = s.PostPeq ? s.PostPeq->PresetName : QString();
    f.MagnCorrRowsState = s.MagnCorr ? s.MagnCorr->Rows : EmptyRows(10);
    f.PhaseCorrRowsState = s.PhaseCorr ? s.PhaseCorr->Rows : EmptyRows(10);
    f.SmoothMagnRowsState = s.SmoothMagn ? s.SmoothMagn->Rows : EmptyRows(31);
    f.SmoothPhaseRowsState = s.SmoothPhase ? s.SmoothPhase->Rows : EmptyRows(31);
    f.IirResetUnused = s.Iir ? s.Iir->ResetUnused : 0;
    f.AeqTypeParams = std::move(form);
    return f;
}

// The reverse of the row and preset part of StageDesignPage; a field added to one must be added to
// the other or it is lost between page and form. Parameters and plot view are not carried.
eqwizard::DesignPageState KeptPageState(const eqwizard::DesignFormState& f) {
    eqwizard::DesignPageState s;
    s.TargetSegRows = f.TargetSegRowsState;
    s.TargetEqRows = f.TargetEqRowsState;
    s.PostEqRows = f.PostEqRowsState;
    s.SmoothMagnRows = f.SmoothMagnRowsState;
    s.SmoothPhaseRows = f.SmoothPhaseRowsState;
    s.MagnCorrRows = f.MagnCorrRowsState;
    s.PhaseCorrRows = f.PhaseCorrRowsState;
    s.TargetModified = f.TargetModified != 0;
    s.PostTargetModified = f.PostTargetModified != 0;
    s.TargetPresetIndex = f.TargetPresetIndex;
    s.PostPresetIndex = f.PostPresetIndex;
    s.TargetPresetName = f.SavedTargetPreset;
    s.PostPresetName = f.SavedPostPreset;
    s.IirResetUnused = f.IirResetUnused;
    return s;
}

void StageDesignPage(eqwizard::DesignFormState& f, const eqwizard::DesignPageState& s,
                     const eqwizard::AeqResults::AutoCutWindow& autoCut,
                     const PlotViewState& views) {
    f.TargetSegRowsState = s.TargetSegRows;
    f.TargetEqRowsState = s.TargetEqRows;
    f.PostEqRowsState = s.PostEqRows;
    f.SmoothMagnRowsState = s.SmoothMagnRows;
    f.SmoothPhaseRowsState = s.SmoothPhaseRows;
    f.MagnCorrRowsState = s.MagnCorrRows;
    f.PhaseCorrRowsState = s.PhaseCorrRows;
    f.TargetModified = eqwizard::Flag(s.TargetModified);
    f.PostTargetModified = eqwizard::Flag(s.PostTargetModified);
    f.TargetPresetIndex = s.TargetPresetIndex;
    f.PostPresetIndex = s.PostPresetIndex;
    f.SavedTargetPreset = s.TargetPresetName;
    f.SavedPostPreset = s.PostPresetName;
    // Only an exact 1 is kept; any other value is stored as 0.
    f.IirResetUnused = s.IirResetUnused == 1 ? 1 : 0;
    // The engine's automatic window of the latest result.
    if (f.AeqTypeParams.IrCut) {
        // A reference into the shared object, so the automatic window changes for every holder of
        // this IrCut. The window the user set, Start0 to Stop1, is left alone.
        Platform::IrCutParam& c = *f.AeqTypeParams.IrCut;
        c.AutoStart0 = autoCut.MagnStart;
        c.AutoStop0 = autoCut.MagnStop;
        c.AutoStart1 = autoCut.MagnPhaseStart;
        c.AutoStop1 = autoCut.MagnPhaseStop;
        const double taper = Platform::RoundHalfEven(autoCut.TaperPercent);
        // Limited as on loading, except that a non-finite taper becomes 0 here, not 25.
        c.AutoTaper = std::isfinite(taper) ? qint32(std::clamp(taper, 0.0, 100.0)) : 0;
    }
    f.DeviceView.PlotView = views.PlotViewIndex;
    // Written to the file with the rest, though AdoptedDesignState clears both switches on the
    // next load.
    f.DeviceView.ShowCorrPoints = {eqwizard::Flag(views.ShowCorrPoints[0] != 0),
                                   eqwizard::Flag(views.ShowCorrPoints[1] != 0)};
}

bool SaveDesignTmp(const QString& tmpFolder, eqwizard::DesignFormState& f, qint16 modelCode) {
    const Platform::AeqParamSet& p = f.AeqTypeParams;
    // Every pointer is checked before the first write, so the set is either saved from complete
    // parameters or not touched. Returning true means that nothing failed, not that files were
    // written.
    if (!p.IrCut || !p.SmoothMagn || !p.SmoothPhase || !p.Target || !p.PostEq || !p.MagnCorr ||
        !p.PhaseCorr || !p.Fir || !p.Iir)
        return true;  // no design state was built: the files of the last run stay
    bool ok = true;
    const auto save = [&ok, &tmpFolder](const char* name, const Bytes& bytes) {
        // SaveTmp stands before ok, since the other order would skip every later file after one
        // failure. One false result still makes the final answer false.
        ok = SaveTmp(tmpFolder, QString::fromLatin1(name), bytes) && ok;
    };
    // Also updates the caller's form, replacing the model code taken over at load.
    f.DeviceView.ModelCode = modelCode;
    save("Device.tmp", EncodeDevice(f.DeviceView));
    save("Param.tmp", EncodeParam(eqwizard::StoredMode(p)));
    const Platform::IrCutParam& c = *p.IrCut;
    // Both tapers are stored as doubles, so a whole percentage such as 25 comes back unchanged
    // through the rounding on load. The automatic values are saved as well, but BuildSet does not
    // read them back.
    save("IrCutParam.tmp", EncodeIrCut({eqwizard::Flag(c.AutoWindow), c.Start0, c.Stop0,
                                        c.AutoStart0, c.AutoStop0, c.Start1, c.Stop1, c.AutoStart1,
                                        c.AutoStop1, double(c.Taper), double(c.AutoTaper)}));
    save("AeqFir.tmp", EncodeFir(eqwizard::StoredFirOptions(*p.Fir)));
    save("AeqIir.tmp", EncodeIir({eqwizard::StoredIirOptions(*p.Iir), f.IirResetUnused}));
    // The parameters and the grid rows live apart in the form but share one file, so bands and
    // rows are encoded together to stay in step.
    save("PostPeq.tmp",
         EncodePostPeq({BandRecords(*p.PostEq), f.PostEqRowsState, f.PostTargetModified,
                        f.PostPresetIndex, f.SavedPostPreset}));
    save("MagnCorr.tmp", EncodeCorr(kMagnCorrTag, CorrState(*p.MagnCorr, f.MagnCorrRowsState)));
    save("PhaseCorr.tmp", EncodeCorr(kPhaseCorrTag, CorrState(*p.PhaseCorr, f.PhaseCorrRowsState)));
    save("SmoothMagn.tmp",
         EncodeSmooth(kSmoothMagnTag, SmoothState(*p.SmoothMagn, f.SmoothMagnRowsState)));
    save("SmoothPhase.tmp",
         EncodeSmooth(kSmoothPhaseTag, SmoothState(*p.SmoothPhase, f.SmoothPhaseRowsState)));
    PeqFile peq;
    const Platform::TargetParam& t = *p.Target;
    // The enabled flag is written to fill the header; loading sets it to true regardless.
    peq.Header = {eqwizard::Flag(t.Enabled), t.Level, t.Mode};
    peq.Bands = BandRecords(t);
    peq.EqRows = f.TargetEqRowsState;
    peq.SegRows = f.TargetSegRowsState;
    peq.Modified = f.TargetModified;
    peq.PresetIndex = f.TargetPresetIndex;
    peq.PresetName = f.SavedTargetPreset;
    // The three segment lists go out as they stand; their lengths are separate from the fixed band
    // array above.
    peq.SegStart = t.SegStarts();
    peq.SegStop = t.SegStops();
    peq.SegSlope = t.SegSlopes();
    save("Peq.tmp", EncodePeq(peq));
    return ok;
}

}  // namespace StateFileStore
