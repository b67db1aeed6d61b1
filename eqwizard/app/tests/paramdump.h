// eqwizard/app/tests/paramdump.h — an engine parameter set as text lines, and the lines of the
// default set the engine gets when AEQ/Tmp holds no state files.
#pragma once
#include <QString>
#include <QStringList>

#include <memory>

#include "eqwizard/engine/aeqparams.h"
#include "eqwizard/engine/aeqpipeline.h"

namespace ParamDump {

// The whole set as text lines, to compare sets field by field.
inline QStringList Dump(const Platform::AeqParamSet& p) {
    // The pointer members are dereferenced unchecked, so each part of the set must be filled in
    // before the call.
    QStringList out;
    // Ten significant digits without trailing zeros: 20.0 gives "20" and 0.333 gives "0.333",
    // which is how the default lines spell them. Values that differ only beyond the tenth digit
    // compare equal.
    const auto n = [](double v) { return QString::number(v, 'g', 10); };
    out << QString("type mode=%1 corr=%2 boost=%3").arg(p.AeqMode).arg(p.CorrType).arg(n(p.MaxBoost));
    const auto& c = *p.IrCut;
    out << QString("cut auto=%1 %2..%3 %4..%5 taper=%6")
               .arg(c.AutoWindow).arg(n(c.Start0)).arg(n(c.Stop0)).arg(n(c.Start1)).arg(n(c.Stop1)).arg(c.Taper);
    // Magnitude comes before phase; both lines start with "smooth", so only their position tells
    // them apart.
    for (const auto* s : {p.SmoothMagn.get(), p.SmoothPhase.get()}) {
        QStringList bands;
        // BandStart sets the count, so the stop and octave lists must be at least as long. One
        // band from 0 to 24000 with octave 0 reads "0-24000/0".
        for (std::size_t i = 0; i < s->BandStart().size(); ++i)
            bands << n(s->BandStart()[i]) + "-" + n(s->BandStop()[i]) + "/" + n(s->BandOctave()[i]);
        out << "smooth " + bands.join(' ');
    }
    const auto& t = *p.Target;
    // Only the first segment is spelled out, so there must be at least one; later segments show
    // only in the count n.
    out << QString("target on=%1 level=%2 mode=%3 seg=%4,%5,%6 n=%7")
               .arg(t.Enabled).arg(n(t.Level)).arg(t.Mode).arg(n(t.SegStarts()[0]))
               .arg(n(t.SegStops()[0])).arg(n(t.SegSlopes()[0])).arg(t.SegStarts().size());
    // The target's bands first, then the post EQ's, again under one label.
    for (const auto* bands : {&t.Bands(), &p.PostEq->Bands()}) {
        QStringList b;
        for (const auto& band : *bands)
            b << QString("%1:%2:%3:%4:%5").arg(band->Enabled).arg(band->Type).arg(n(band->Frequency))
                     .arg(n(band->Gain)).arg(n(band->Q));
        out << "bands " + b.join(' ');
    }
    for (const auto* corr : {p.MagnCorr.get(), p.PhaseCorr.get()}) {
        QStringList b;
        for (const auto& band : corr->Bands())
            b << n(band->Frequency) + "/" + n(band->Amount) + "/" + n(band->Bandwidth);
        // The + binds tighter than <<, so head and bands join into a single list entry.
        out << QString("corr on=%1 auto=%2 autobands=%3 %4..%5 ")
                       .arg(corr->Enabled).arg(corr->AutoRange).arg(corr->AutoBands)
                       .arg(n(corr->MinFreq)).arg(n(corr->MaxFreq)) + b.join(' ');
    }
    const auto& f = *p.Fir;
    out << QString("fir taps=%1 latency=%2 min=%3 lin=%4 auto=%5 minlat=%6 minerr=%7 freq=%8")
               .arg(f.Taps).arg(n(f.Latency)).arg(f.MinimumPhase).arg(f.LinearPhase)
               .arg(f.AutoLatency).arg(f.MinimizeLatency).arg(f.MinimizeError).arg(n(f.FixedSetting));
    out << QString("iir rate=%1 count=%2 %3..%4").arg(p.Iir->SampleRate).arg(p.Iir->FilterCount)
               .arg(n(p.Iir->MinGain)).arg(n(p.Iir->MaxGain));
    return out;
}

// What the engine holds, in the same lines.
inline QStringList Dump(const Platform::AeqInputs& in) {
    // Every member the other overload reads is assigned here; a field newly printed there must be
    // copied here too, or the dump shows its default instead of the engine's value.
    Platform::AeqParamSet p;
    p.AeqMode = in.aeqMode;
    p.CorrType = in.corrType;
    p.MaxBoost = in.maxBoostDb;
    p.IrCut = std::make_shared<Platform::IrCutParam>(in.irCut);
    p.SmoothMagn = std::make_shared<Platform::SmoothParam>(in.smoothMagn);
    p.SmoothPhase = std::make_shared<Platform::SmoothParam>(in.smoothPhase);
    p.Target = std::make_shared<Platform::TargetParam>(in.target.Detached());
    p.PostEq = std::make_shared<Platform::PostEqParam>(in.postEq.Detached());
    p.MagnCorr = std::make_shared<Platform::CorrParam>(in.magnCorr.Detached());
    p.PhaseCorr = std::make_shared<Platform::CorrParam>(in.phaseCorr.Detached());
    p.Fir = std::make_shared<Platform::FirParam>(in.fir);
    p.Iir = std::make_shared<Platform::IirParam>(in.iir);
    return Dump(p);
}

// The set the engine is given at a start without state files.
inline QStringList DefaultEngineDump() {
    const QString bands =
        "bands 1:0:31:0:0.5 1:0:63:0:0.5 1:0:125:0:0.5 1:0:250:0:0.5 1:0:500:0:0.5 "
        "1:0:1000:0:0.5 1:0:2000:0:0.5 1:0:4000:0:0.5 1:0:8000:0:0.5 1:0:16000:0:0.5";
    // The list constructor repeats the band ten times, each as frequency/amount/bandwidth.
    const QString corr =
        "corr on=1 auto=1 autobands=0 300..8000 " + QStringList(10, "1000/1/0.333").join(' ');
    // The order and spacing must match what Dump writes, since the lines are plain text: the
    // repeated bands stand for target and post EQ, the repeated corr for magnitude and phase.
    return {
        "type mode=0 corr=0 boost=20",
        "cut auto=1 -0.02..0.1 -0.005..0.005 taper=25",
        "smooth 0-24000/0",
        "smooth 0-24000/0",
        "target on=1 level=0 mode=0 seg=-1,0,0 n=1",
        bands,
        bands,
        corr,
        corr,
        "fir taps=512 latency=5 min=0 lin=0 auto=1 minlat=1 minerr=1 freq=18000",
        "iir rate=48000 count=10 -15..15",
    };
}

}  // namespace ParamDump
