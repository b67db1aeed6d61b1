// Shared set-up of the listen and verify plot tests: a fresh shared plot state, the test language
// file, plots built by the wizard's start-up calls on a manual drag clock, fixture curves the
// plots draw, and small helpers for typing and dragging.
#pragma once
#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>
#include <type_traits>

#include "eqwizard/cursors/dragtimer.h"
#include "eqwizard/listen/listencurves.h"
#include "eqwizard/plotengine/plotimages.h"
#include "eqwizard/plotengine/plotlanguage.h"
#include "eqwizard/plotengine/plotraster.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/plotengine/reviewplot.h"
#include "platform/color.h"
#include "platform/testsupport/testdialogs.h"
#include "platform/twips.h"

namespace ReviewTest {
namespace M = PlotShared;
namespace L = ListenCurves;
using namespace PlotCore;

inline std::vector<double> Flat(int n, double v) { return std::vector<double>(std::size_t(n), v); }

inline std::vector<double> FreqLog(int n) {
    std::vector<double> f(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) f[std::size_t(i)] = 10 * std::pow(2200.0, double(i) / (n - 1));
    return f;
}

inline std::vector<double> FreqLin(int n) {
    std::vector<double> f(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) f[std::size_t(i)] = 10 + 21990.0 * i / (n - 1);
    return f;
}

// A decaying impulse at t0 on -0.1..0.1 s: linear amplitude and its dB form.
inline void Impulse(int n, double t0, double gain, std::vector<double>& t, std::vector<double>& lin,
                    std::vector<double>& db) {
    t.resize(std::size_t(n));
    lin.resize(std::size_t(n));
    db.resize(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        const double tt = -0.1 + 0.2 * i / (n - 1);
        const double env = tt < t0 ? 0 : std::exp(-(tt - t0) * 80);
        t[std::size_t(i)] = tt;
        lin[std::size_t(i)] = gain * env * std::cos((tt - t0) * 3000);
        db[std::size_t(i)] = 20 * std::log10(std::abs(lin[std::size_t(i)]) + 1e-9);
    }
}

class ReviewFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lang.LoadFile(QString(PLOT_TEST_DATA) + "/plottexts.ini"));
        FillPlotTypeNames(lang);
        ASSERT_TRUE(tmp.isValid());
        TestSupport::MessageBoxes().Clear();
    }

    // A stored correction: IR-C / IR-CS at `before` dB, equalized at `eq` dB, target and post EQ,
    // AEQ the difference; phases and delays gently sloped.
    void FillListenCurves(double before = 0, double eq = -3, int n = 512) {
        ListenResultArrays& c = listenCurves;
        c.FreqAxisLog = c.EqFreqAxisLog = FreqLog(n);
        c.FreqAxisLin = c.EqFreqAxisLin = FreqLin(n);
        auto slope = [n](double a, double b) {
            std::vector<double> v(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) v[std::size_t(i)] = a + (b - a) * i / (n - 1);
            return v;
        };
        c.IrcMagn = c.IrcsMagn = Flat(n, before);
        c.IrcEqMagn = c.IrcsEqMagn = Flat(n, eq);
        c.TargetMagn = Flat(n, -4);
        c.PostEqMagn = Flat(n, 1);
        c.TargetPostEqMagn = Flat(n, -3);
        c.AeqMagn = Flat(n, eq - before);
        c.IrcPhase = slope(170, -170);
        c.IrcsPhase = slope(150, -150);
        c.AeqPhase = slope(20, -20);
        c.IrcEqPhase = slope(90, -90);
        c.IrcsEqPhase = slope(60, -60);
        c.IrcPhaseUnWr = slope(0, -700);
        c.IrcsPhaseUnWr = slope(0, -650);
        c.AeqPhaseUnWr = slope(0, -200);
        c.IrcEqPhaseUnWr = slope(0, -300);
        c.IrcsEqPhaseUnWr = slope(0, -250);
        c.IrcGroupDly = slope(8, 1);
        c.IrcsGroupDly = slope(7, 1);
        c.AeqGroupDly = slope(3, 0.5);
        c.IrcEqGroupDly = slope(4, 2);
        c.IrcsEqGroupDly = slope(3.5, 2);
        Impulse(n, 0, 0.9, c.IrcTimeAxis, c.IrcTimeLin, c.IrcTimeLog);
        Impulse(n, -0.002, 0.5, c.AeqTimeAxis, c.AeqTimeLin, c.AeqTimeLog);
        Impulse(n, 0.003, 0.7, c.IrcEqTimeAxis, c.IrcEqTimeLin, c.IrcEqTimeLog);
    }

    // A verification measurement at `after` dB.
    void FillVerifyCurves(double after = -6, int n = 400) {
        VerifyResultArrays& a = verifyCurves;
        a.VerFreqAxisLog = FreqLog(n);
        a.VerFreqAxisLin = FreqLin(n);
        a.IrcAfterMagn = a.IrcsAfterMagn = Flat(n, after);
        a.IrcAfterPhase = a.IrcsAfterPhase = Flat(n, 30);
        a.IrcAfterPhaseUnWr = a.IrcsAfterPhaseUnWr = Flat(n, -100);
        a.IrcAfterGroupDly = a.IrcsAfterGroupDly = Flat(n, 2);
        Impulse(n, 0.001, 0.6, a.IrcAfterTimeAxis, a.IrcAfterTimeLin, a.IrcAfterTimeLog);
    }

    // The wizard's start-up calls for element idx, then the given kind, shown at a fixed size.
    template <typename P>
    std::unique_ptr<P> Make(qint16 idx, qint16 kind, const TraceCounts& counts,
                            const std::function<void(P&)>& beforeCurves = {}) {
        std::unique_ptr<P> p;
        if constexpr (std::is_constructible_v<P, const PlotLanguage&, TracePointMapper&,
                                              PlotViewState&, const ListenResultArrays&,
                                              const VerifyResultArrays&>)
            p = std::make_unique<P>(lang, mapper, views, listenCurves, verifyCurves);
        else if constexpr (std::is_constructible_v<P, const PlotLanguage&, TracePointMapper&,
                                                   PlotViewState&, const ListenResultArrays&>)
            p = std::make_unique<P>(lang, mapper, views, listenCurves);
        else
            p = std::make_unique<P>(lang, mapper, views);
        auto t = std::make_unique<ManualDragTimer>();
        clocks.push_back(t.get());
        p->SetDragTimer(std::move(t));
        if (beforeCurves) beforeCurves(*p);
        p->PlotIndex(idx);
        p->InitCurve(counts[0], counts[1], counts[2], counts[3], counts[4]);
        p->PlotTypeIndex(3);
        p->InitPlot(idx, 0, false);
        p->PlotTypeIndex(kind);
        p->resize(1084, 341);
        p->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(p.get()));
        return p;
    }

    // The wizard's hand-over of new curves: drawing off, every trace announced, drawing on,
    // histories restarted.
    template <typename P, typename Add>
    void Deliver(P& p, const TraceCounts& counts, Add add) {
        if (p.PlotEnabled()) p.PlotEnabled(false);
        for (qint16 k : {0, 1, 2, 4, 3})
            for (qint16 i = 0; i <= counts[std::size_t(k)]; ++i) (p.*add)(i, k);
        if (!p.PlotEnabled()) p.PlotEnabled(true);
        p.ReInitUndo();
    }

    // Types text into limit box i and confirms it with Enter (real key events).
    static void Type(ReviewPlot& p, int i, const QString& text) {
        QLineEdit* box = p.TextAxisLimit(i);
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // A press, one move and a release on the picture, the drag timer stepped in between.
    void Drag(ReviewPlot& p, ManualDragTimer* clock, QPoint from, QPoint to) {
        QWidget* pic = p.Pic();
        QTest::mousePress(pic, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), pic->mapToGlobal(QPointF(to)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pic, &move);
        clock->Advance(10);
        QTest::mouseRelease(pic, Qt::LeftButton, {}, to);
    }

    // Centre of legend row `trace` (its name, not its tick), in legend pixels.
    static QPoint RowPoint(const TraceSelector& legend, int trace) {
        return QPoint(int(Platform::TwipsToPx(60 + 600)),
                      int(Platform::TwipsToPx(legend.RowTopTwips(trace) + 120)));
    }
    static QPoint TickPoint(const TraceSelector& legend, int trace) {
        return QPoint(int(Platform::TwipsToPx(60 + 1665 + 97)),
                      int(Platform::TwipsToPx(legend.RowTopTwips(trace) + 120)));
    }

    static QImage Picture(ReviewPlot& p) { return p.Pic()->grab().toImage(); }

    // What the plots draw: a stored correction's curves and a verification's, none at the start.
    ListenResultArrays listenCurves = L::EmptyListenCurves();
    VerifyResultArrays verifyCurves = L::EmptyVerifyCurves();
    PlotViewState views;
    PlotLanguage lang;
    TracePointMapper mapper;
    QTemporaryDir tmp;
    std::vector<ManualDragTimer*> clocks;
};

inline constexpr TraceCounts kListenCounts = {2, 7, 4, 4, 4};
inline constexpr TraceCounts kVerifyCounts = {2, 5, 5, 5, 5};

}  // namespace ReviewTest
