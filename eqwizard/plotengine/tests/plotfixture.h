// Shared set-up of the plot tests: a fresh shared plot state, the test language file, a plot on a
// manual drag clock, and synthetic result curves for every trace.
#pragma once
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>

#include "eqwizard/cursors/dragtimer.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/plotengine/plotlanguage.h"
#include "eqwizard/plotengine/plotshared.h"

namespace PlotTest {
namespace M = PlotShared;

// Ranges the engine-result handler sets: time -10..110 ms, 10..22000 Hz by -15..15 dB.
inline void SetResultRanges(PlotViewState& views) {
    // All three entries are equal, so a test sees the same ranges whichever plot index it uses.
    // The first pair is the horizontal span; for magnitude the level span sits in the fifth and
    // sixth values.
    for (int i = 0; i < 3; ++i) {
        views.TimeRanges[i] = {-0.01, 0.11, 0, 0, 0, 0, 0};
        views.MagnRanges[i] = {10, 22000, 0, 0, -15, 15, 0};
        views.UnwrapRanges[i] = {0, 0, -720, 0, -720, 0, 0};
        views.GroupDlyRanges[i] = {0, 0, -10, 30, -10, 30, 0};
    }
}

// A flat or gently shaped curve per trace, n samples per array.
inline void FillCurves(PlotViewState& views, int n = 512) {
    auto& c = views.AeqResultCurves;
    // Clears the arrays of an earlier fill. n must be at least 2, because the sample positions
    // below divide by n - 1.
    c = {};
    auto logAxis = [n] {
        std::vector<double> f(std::size_t(n), 0.0);
        // Equal ratios from 10 Hz to 10 * 2200 = 22000 Hz; half way lies about 469 Hz, against
        // 11005 Hz on the linear axis.
        for (int i = 0; i < n; ++i) f[std::size_t(i)] = 10 * std::pow(2200.0, double(i) / (n - 1));
        return f;
    };
    auto linAxis = [n] {
        std::vector<double> f(std::size_t(n), 0.0);
        for (int i = 0; i < n; ++i) f[std::size_t(i)] = 10 + 21990.0 * i / (n - 1);
        return f;
    };
    c.FreqIrLog = c.FreqIrcLog = c.FreqEqLog = logAxis();
    c.FreqIrLin = c.FreqIrcLin = c.FreqEqLin = linAxis();
    // The level holds at mid-array and the tilt is the total change from end to end: shaped(2, -8,
    // 3) starts at 2 + 4 = 6. Values follow the sample index, not the frequency, so one array fits
    // both axes by length.
    auto shaped = [&](double level, double tilt, double wiggle) {
        std::vector<double> v(std::size_t(n), 0.0);
        for (int i = 0; i < n; ++i) {
            const double u = double(i) / (n - 1);
            v[std::size_t(i)] = level + tilt * (u - 0.5) + wiggle * std::sin(u * 40);
        }
        return v;
    };
    c.MagnIr = shaped(2, -8, 3);
    c.MagnIrc = shaped(1, -6, 2);
    c.MagnIrcs = shaped(0, -6, 0.5);
    c.MagnTarget = shaped(-1, -4, 0);
    c.MagnAeq = shaped(-3, 6, 0.5);
    c.MagnIrcEq = shaped(0.5, 0, 1);
    c.MagnPostEq = shaped(0, 0, 0);
    c.MagnTargetPostEq = shaped(-1, -4, 0);
    c.MagnIrcsEq = shaped(0, 0, 0.3);
    c.PhaseIr = shaped(0, 300, 20);
    c.PhaseIrc = shaped(10, 250, 15);
    c.PhaseIrcs = shaped(0, 200, 5);
    c.PhaseAeq = shaped(-20, -100, 5);
    c.PhaseIrcEq = shaped(0, 30, 10);
    c.PhaseIrcsEq = shaped(0, 20, 3);
    c.UnwrapIr = shaped(-360, -600, 20);
    c.UnwrapIrc = shaped(-340, -580, 15);
    c.UnwrapIrcs = shaped(-330, -560, 5);
    c.UnwrapAeq = shaped(-200, -300, 5);
    c.UnwrapIrcEq = shaped(-100, -50, 10);
    c.UnwrapIrcsEq = shaped(-90, -40, 3);
    c.GroupDlyIr = shaped(8, -12, 2);
    c.GroupDlyIrc = shaped(7, -10, 1.5);
    c.GroupDlyIrcs = shaped(6, -10, 0.5);
    c.GroupDlyAeq = shaped(3, 5, 0.5);
    c.GroupDlyIrcEq = shaped(2, 1, 1);
    c.GroupDlyIrcsEq = shaped(2, 1, 0.3);
    std::vector<double> t(std::size_t(n), 0.0), ir(std::size_t(n), 0.0), db(std::size_t(n), 0.0), win(std::size_t(n), 0.0);
    for (int i = 0; i < n; ++i) {
        const double tt = -0.01 + 0.12 * i / (n - 1);
        t[std::size_t(i)] = tt;
        // Silent before time 0, then a decaying cosine.
        const double env = tt < 0 ? 0 : std::exp(-tt * 60);
        ir[std::size_t(i)] = 90 * env * std::cos(tt * 2000);
        // The small term keeps the logarithm finite where the response is 0; those samples come
        // out at -120 dB.
        db[std::size_t(i)] = 20 * std::log10(std::abs(ir[std::size_t(i)]) / 100 + 1e-6);
        // Uses the same limits as IrCutStart and IrCutStop in SetUp; change them together.
        win[std::size_t(i)] = tt < -0.0025 || tt > 0.1 ? 0 : 1;
    }
    c.IrTime = c.IrcTime = c.WinTime = c.AeqTime = c.IrcEqTime = t;
    c.IrLin = ir;
    c.IrDb = db;
    c.IrcLin = ir;
    c.IrcDb = db;
    c.WinShape = win;
    c.AeqLin = ir;
    c.AeqDb = db;
    c.IrcEqLin = ir;
    c.IrcEqDb = db;
}

class PlotFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lang.LoadFile(QString(PLOT_TEST_DATA) + "/plottexts.ini"));
        // Has to run again whenever a test changes the language.
        FillPlotTypeNames(lang);
        SetResultRanges();
        views.IrCutStart = -0.0025;
        views.IrCutStop = 0.1;
        views.IrRefTime = 0;
        views.IrFirstTime = -0.01;
        views.IrLastTime = 0.1;
        ASSERT_TRUE(tmp.isValid());
    }
    // The plot works on views, lang and rows, so it is destroyed while they still exist.
    void TearDown() override { plot.reset(); }

    void SetResultRanges() { PlotTest::SetResultRanges(views); }
    void FillCurves(int n = 512) { PlotTest::FillCurves(views, n); }

    // The start-up fill of one design plot, then the kind and drawing switched on.
    DesignPlot& MakePlot(qint16 kind, qint16 idx = 0) {
        // Replaces the previous plot, which ends the life of its handles, its legend and its
        // clock.
        plot = std::make_unique<DesignPlot>(lang, mapper, views);
        plot->SetTraceStateFolder(tmp.path());
        auto t = std::make_unique<ManualDragTimer>();
        // The pointer is taken before the plot takes over the timer and is valid only until the
        // next MakePlot.
        clock = t.get();
        plot->SetDragTimer(std::move(t));
        plot->SetDesignPage(&rows);
        // Folder and index are set before the init calls, because a plot made again with the same
        // index picks up the trace order saved for it.
        plot->PlotIndex(idx);
        // Highest trace index per kind: 4 means five time traces, 9 means ten magnitude traces.
        plot->InitCurve(4, 9, 6, 6, 6);
        // Starting on kind 3 makes the later switch to any other kind a real change.
        plot->PlotTypeIndex(3);
        plot->InitPlot(idx, 0, false);
        plot->PlotTypeIndex(kind);
        return *plot;
    }

    // Every trace of every kind gets its catalogue colour (the deferred refresh after results).
    void AddAllCurves() {
        // Indexed by kind; the last three kinds share the phase colours. A trace that never got a
        // colour is not drawn.
        const std::vector<quint32>* lists[5] = {&views.DesignColorsTime, &views.DesignColorsMagn,
                                                &views.DesignColorsPhase, &views.DesignColorsPhase,
                                                &views.DesignColorsPhase};
        for (qint16 k = 0; k < 5; ++k)
            for (std::size_t i = 0; i < lists[k]->size(); ++i)
                plot->AddCurve(qint16(i), k, qint32((*lists[k])[i]));
    }

    PlotViewState views;
    PlotLanguage lang;
    TracePointMapper mapper;
    DesignPageRows rows;
    QTemporaryDir tmp;
    std::unique_ptr<DesignPlot> plot;
    // Owned by the plot; null until the first MakePlot.
    ManualDragTimer* clock = nullptr;
};

}  // namespace PlotTest
