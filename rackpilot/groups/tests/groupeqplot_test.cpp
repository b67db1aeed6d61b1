// The group EQ plot: a range per group, the handles of the bands in use, and a band drag that
// reports frequency and gain without writing the group.
#include "rackpilot/groups/groupeqplot.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/groups/grouping.h"
#include "rackpilot/link/groupservices.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/plots/responseplot.h"

namespace {

// No group windows to show on.
class NoGroupWindows : public Grouping::GroupViews {
public:
    void ShowGain(qint16, quint8) override {}
    void ShowMute(qint16, qint32, qint32, qint16) override {}
    void ShowPeqBand(qint16, qint16, const std::array<quint8, 5>&) override {}
    void ShowPeqEnable(qint16, quint8) override {}
    void MarkPeqBand(qint16, qint16, bool) override {}
};

class PlotGroupTest : public testing::Test {
protected:
    // The main window's curve store, as the program hands it to the code under test.
    PlotCurves::CurveStore curves;
    void SetUp() override {
        Grouping::ResetAllGroups(groups);
        curves.Reset();
        GroupRecord& r = groups.GroupTable[2];
        r.InUse = -1;
        r.PeqCount = 3;
        for (auto* p : {&a, &b}) p->resize(900, 300);
        a.Initialize(2);
        b.Initialize(5);
        a.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&a));
    }
    Grouping::GroupWindowState state;  // the group window set holds it in the program
    Grouping::GroupState groups;       // the main window holds it in the program
    LanguageTexts texts =
        BuildLanguageTexts(InstalledLanguageTable());  // the main window's in the program
    NoGroupWindows views;                              // the group window set in the program
    MainWindowState::DialogHooks dialogs;              // the main window's in the program
    GroupEqPlot a{state, groups, curves, views, dialogs, texts},
        b{state, groups, curves, views, dialogs, texts};
};

TEST_F(PlotGroupTest, EachGroupKeepsItsOwnRangeAndANewBindingStartsAt30dB) {
    EXPECT_EQ(state.GroupPlotRange[2], (std::array<float, 2>{-30, 30}));
    a.Plot()->ZoomYStep(true);
    a.Plot()->ZoomYStep(true);
    EXPECT_EQ(state.GroupPlotRange[2], (std::array<float, 2>{-7.5f, 7.5f}));
    a.Plot()->ZoomYStep(true);  // a 7.5 dB span is refused
    EXPECT_EQ(state.GroupPlotRange[2], (std::array<float, 2>{-7.5f, 7.5f}));
    EXPECT_EQ(state.GroupPlotRange[5], (std::array<float, 2>{-30, 30}));
    a.RefreshPlot(2);
    EXPECT_EQ(state.GroupPlotRange[2], (std::array<float, 2>{-7.5f, 7.5f}));
    GroupEqPlot again(state, groups, curves, views, dialogs, texts);
    again.Initialize(2);
    EXPECT_EQ(state.GroupPlotRange[2], (std::array<float, 2>{-30, 30}));
}

TEST_F(PlotGroupTest, HandlesShowTheBandsInUseOnlyWhileTheCursorIsOn) {
    a.SetAllPosCursor(2);
    for (int k = 0; k < GroupEqPlot::kBands; ++k) EXPECT_FALSE(a.Shown(k));
    QTest::mouseClick(a.LabelCursor(), Qt::LeftButton);
    EXPECT_EQ(state.GroupCursorFlags[2], 1);
    for (int k = 0; k < GroupEqPlot::kBands; ++k) EXPECT_EQ(a.Shown(k), k < 3) << k;
    // Band 1: 125 Hz at 0 dB.
    const QPointF c = a.HandleCentre(125, 0);
    const QRect h = a.BandHandle(1)->geometry();
    EXPECT_NEAR(h.center().x(), c.x(), 1.5);
    EXPECT_NEAR(h.center().y(), c.y(), 1.5);
    groups.GroupTable[2].PeqBypass = 1;  // a bypassed group PEQ shows no handle
    a.SetAllPosCursor(2);
    EXPECT_FALSE(a.Shown(0));
}

TEST_F(PlotGroupTest, DraggingABandReportsFrequencyAndGainAndLeavesTheGroupAlone) {
    QTest::mouseClick(a.LabelCursor(), Qt::LeftButton);
    const GroupRecord before = groups.GroupTable[2];
    QSignalSpy moved(&a, &GroupEqPlot::BandCursorMoved);
    QLabel* h = a.BandHandle(0);
    const QPoint grab(2, 2);
    QTest::mousePress(h, Qt::LeftButton, {}, grab);
    // Pointer offset that brings the handle's centre to 1000 Hz and +6 dB.
    const QPoint delta = (a.HandleCentre(1000, 6) - QPointF(h->geometry().center())).toPoint();
    const QPointF local = QPointF(grab + delta);
    QMouseEvent move(QEvent::MouseMove, local, h->mapToGlobal(local), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(h, &move);
    QTest::mouseRelease(h, Qt::LeftButton, {}, grab);  // the handle has moved under the pointer
    ASSERT_EQ(moved.count(), 2);                       // the move and the release
    EXPECT_EQ(moved[0][0].value<qint16>(), 0);
    EXPECT_NEAR(moved[1][1].value<qint32>(), 1000, 60);
    EXPECT_NEAR(moved[1][2].value<qint16>(), 42, 1);  // 6 dB = index 42
    EXPECT_TRUE(groups.GroupTable[2] == before);
}

TEST_F(PlotGroupTest, QHandlesOfABellSetItsQByTheirDistance) {
    QTest::mouseClick(a.LabelCursor(), Qt::LeftButton);
    QSignalSpy q(&a, &GroupEqPlot::QCursorMoved);
    QTest::mousePress(a.BandHandle(0), Qt::LeftButton);
    QTest::mouseRelease(a.BandHandle(0), Qt::LeftButton);
    ASSERT_TRUE(a.QHandle(0)->isVisibleTo(&a));  // band 0 is a Bell: its Q can be set
    QLabel* right = a.QHandle(0);
    QTest::mousePress(right, Qt::LeftButton, {}, QPoint(2, 2));
    for (int dx : {10, 200}) {  // 10 px further out, then far past the 110 px limit
        const QPointF local(2 + dx, 2);
        QMouseEvent move(QEvent::MouseMove, local, right->mapToGlobal(local), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(right, &move);
    }
    QTest::mouseRelease(right, Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_EQ(q.count(), 3);
    EXPECT_EQ(q[0][1].value<qint16>(), 21 - 10);
    EXPECT_EQ(q[1][1].value<qint16>(), 0);  // the line stops at 110 px
    EXPECT_EQ(q[2][1].value<qint16>(), 0);  // the release reports the final Q
    EXPECT_EQ(groups.GroupTable[2].PeqQ[0], 21);
}

}  // namespace
