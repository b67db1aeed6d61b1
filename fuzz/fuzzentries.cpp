#include "fuzz/fuzzentries.h"

#include <QByteArray>
#include <QString>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "eqwizard/app/designparams.h"
#include "eqwizard/app/statefiles.h"
#include "eqwizard/app/stateranges.h"
#include "eqwizard/design/presetfiles.h"
#include "eqwizard/measure/ffthelper.h"
#include "eqwizard/measure/irfiles.h"
#include "eqwizard/plotengine/tracetables.h"
#include "eqwizard/store/aeqprojectfile.h"
#include "eqwizard/widgets/tracecolorfile.h"
#include "eqwizard/engine/aeqpipeline.h"
#include "eqwizard/engine/aeqresponse.h"
#include "platform/bytes.h"
#include "rackpilot/chanfiles/chnpreset.h"
#include "rackpilot/chanfiles/firfile.h"
#include "rackpilot/chanfiles/peqfile.h"
#include "rackpilot/dspmath/responsefileimport.h"
#include "rackpilot/link/backupfile.h"
#include "rackpilot/link/projectfile.h"
#include "rackpilot/link/starttables.h"
#include "rackpilot/mainwin/announcepacket.h"
#include "rackpilot/programs/programfile.h"

namespace FuzzEntries {
namespace {

using Bytes = std::span<const quint8>;

QByteArray Text(Bytes b) {
    return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
}

// The first byte picks a variant, the rest is the file.
quint8 Pick(Bytes& b) {
    if (b.empty()) return 0;
    const quint8 v = b[0];
    b = b.subspan(1);
    return v;
}

// A response the check takes goes on to the engine's conversion back to an impulse response.
void Response(const std::vector<double>& f, const std::vector<double>& m, const std::vector<double>& p) {
    if (!Platform::Aeq::CheckResponse(f, m, p).isEmpty()) return;
    if (f.size() <= 4097) Platform::Aeq::ResponseToIr(f, m, p);
}

void IrFile(Bytes b) {
    if (const auto r = eqwizard::DecodeIrFile(b)) Response(r->Freq, r->Magn, r->Phase);
}

void Irw(Bytes b) {
    const auto s = eqwizard::DecodeIrw(b);
    std::vector<double> f, m, p;
    if (s && s->size() <= 65536) Platform::Aeq::SamplesToResponse(*s, f, m, p);
}

void Smaart(Bytes b) {
    if (const auto r = eqwizard::ReadSmaartIr(Text(b))) Response(r->Freq, r->Magn, r->Phase);
}

void Rita(Bytes b) {
    eqwizard::FftHelper fft;
    qint32 rate = 0;
    if (const auto r = eqwizard::ReadRitaIr(Text(b), fft, rate)) Response(r->Freq, r->Magn, r->Phase);
}

void StateFile(Bytes b) {
    using namespace StateFiles;
    eqwizard::SavedDesignState s;
    switch (Pick(b) % 14) {
    case 0: s.Device = DecodeDevice(b); break;
    case 1: s.Param = DecodeParam(b); break;
    case 2: s.IrCut = DecodeIrCut(b); break;
    case 3: s.Fir = DecodeFir(b); break;
    case 4: s.Iir = DecodeIir(b); break;
    case 5: s.Peq = DecodePeq(b); break;
    case 6: s.PostPeq = DecodePostPeq(b); break;
    case 7: s.MagnCorr = DecodeCorr(kMagnCorrTag, b); break;
    case 8: s.PhaseCorr = DecodeCorr(kPhaseCorrTag, b); break;
    case 9: s.SmoothMagn = DecodeSmooth(kSmoothMagnTag, b); break;
    case 10: s.SmoothPhase = DecodeSmooth(kSmoothPhaseTag, b); break;
    case 11:
        if (const auto ir = DecodeIr(b)) Response(ir->First, ir->Second, ir->Third);
        return;
    case 12: DecodeAsio(b); return;
    default: DecodeExtra(b); return;
    }
    eqwizard::LimitSavedRanges(s);
    eqwizard::BuildDesignParamSets(s);
}

void Preset(Bytes b) {
    const quint8 v = Pick(b);
    qint16 mode = 0;
    eqwizard::PresetFiles::ParsePreset(QString::fromUtf8(Text(b)),
                                       v & 1 ? eqwizard::PresetFiles::Kind::PostTarget
                                             : eqwizard::PresetFiles::Kind::Target,
                                       (v & 2) != 0, mode);
}

// Trace position and visibility files. The first byte picks the file, the design plot's counts
// (bit 1) or the next five bytes as counts 0..15 (any other plot's), and the design spare slot.
void TraceTableFile(Bytes b) {
    const quint8 v = Pick(b);
    TraceCounts counts = kDesignTraceCounts;
    if (!(v & 2))
        for (qint16& c : counts) c = qint16(Pick(b) % 16);
    TraceTables t;
    const PlotViewState views;
    t.Resize(counts);
    if (v & 1) {
        const auto positions = DecodeTracePositions(b, counts, (v & 4) != 0);
        t.FillEntries(views, positions);
        for (qint16 k = 0; k < 5; ++k) {
            t.FrontTrace(k);
            for (qint16 p = 0; p <= counts[std::size_t(k)]; ++p) t.TraceOrderIndex(k, p);
        }
    } else {
        t.FillEntries(views, std::nullopt);
        if (const auto shown = DecodeTraceShown(b, counts)) t.SetShownValues(*shown);
        else t.ApplyDefaultVisibility();
        t.RefreshColors(views);
    }
}

// A stored correction as read, then the checks editing it passes first.
void AeqProject(Bytes b) {
    const auto p = AeqProjectFile::Decode(b);
    if (!p) return;
    eqwizard::StoredOutOfRange(p->Design);
    Platform::Aeq::CheckResponse(p->IrFreq, p->IrResp1, p->IrResp2);
}
void TraceColors(Bytes b) { eqwizard::DecodeTraceColors(b); }
void PeqFile(Bytes b) { BlockCommands::DecodePeqFile(b); }
void FirFile(Bytes b) { BlockCommands::DecodeFirFile(b); }

void FirText(Bytes b) {
    const quint8 v = Pick(b);
    BlockCommands::DetectCsvLayout(b);
    BlockCommands::DecodeFirTextFile(b, BlockCommands::FirTextLayout(v % 5));
}

void ChannelPreset(Bytes b) {
    ChannelPresets::DecodeChannelPresetHeader(b);
    ChannelPresets::DecodeChannelPresetBlock(b);
}

// rackpilot's response import: the first byte picks the SMAART or RiTA text and the smoothing;
// a text that reads is smoothed onto the plot grid as the import does.
void ResponseImport(Bytes b) {
    const quint8 v = Pick(b);
    const QByteArray text = Text(b);
    const auto columns = v & 1 ? ResponseFileImport::ReadRitaText(text, false)
                               : ResponseFileImport::ReadSmaartText(text, false);
    if (!columns) return;
    ResponseFileImport::SmoothImport(*columns,
                                     ResponseFileImport::SmoothingTable[std::size_t(v / 2 % 6)]);
}

void ProgramFile(Bytes b) { Programs::DecodeProgramFile(b, 2); }
void Backup(Bytes b) { DeviceSlots::DecodeBackupFile(b, 2); }
void Project(Bytes b) { DeviceSlots::DecodeProjectFile(b); }
void Announce(Bytes b) { DecodeAnnouncePacket(b); }

// The engine's entry: the bytes as frequency, magnitude and phase arrays (little-endian doubles;
// at most 1025 points, so a run stays short), then one whole computation in the mode and
// correction type of the first byte. A result must never hold a ready correction the device
// check refuses.
void Engine(Bytes b) {
    const quint8 v = Pick(b);
    const std::size_t n = std::min<std::size_t>(b.size() / 24, 1025);
    auto data = std::make_shared<Platform::AeqIrData>();
    Platform::ByteReader r(b);
    for (auto* a : {&data->freq, &data->magnDb, &data->phaseDeg}) {
        a->resize(n);
        for (double& x : *a) r.F64LE(x);
    }
    if (!Platform::Aeq::CheckResponse(data->freq, data->magnDb, data->phaseDeg).isEmpty()) return;
    Platform::AeqInputs in;
    in.ir = data;
    in.aeqMode = v & 1;
    in.corrType = (v >> 1) % 3;
    in.irCut.AutoWindow = (v & 8) != 0;
    const Platform::AeqEngineResults res = Platform::ComputeAeq(in, Platform::DirtyAll);
    if (res.AeqReady && !Platform::CheckCorrection(res).isEmpty()) std::abort();
}

constexpr Entry kEntries[] = {
    {"irfile", IrFile},         {"irw", Irw},
    {"smaart", Smaart},         {"rita", Rita},
    {"statefile", StateFile},   {"preset", Preset},
    {"aeqproject", AeqProject}, {"tracecolors", TraceColors},
    {"peqfile", PeqFile},       {"firfile", FirFile},
    {"firtext", FirText},       {"chnpreset", ChannelPreset},
    {"programfile", ProgramFile}, {"backup", Backup},
    {"project", Project},       {"announce", Announce},
    {"tracetables", TraceTableFile}, {"rpimport", ResponseImport},
    {"engine", Engine},
};

}  // namespace

std::span<const Entry> All() { return kEntries; }

const Entry* Find(const char* name) {
    for (const Entry& e : kEntries)
        if (std::strcmp(e.Name, name) == 0) return &e;
    return nullptr;
}

}  // namespace FuzzEntries
