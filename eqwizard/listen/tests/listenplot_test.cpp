// The listen plot: legend and trace state files, typed limits, adapt and back-to-start, zoom
// history, drawing the curves it is given, and review pictures of every kind.
#include "eqwizard/listen/listenplot.h"

#include "eqwizard/listen/tests/reviewfixture.h"
#include "platform/savefile.h"
#include "platform/vbnum.h"

namespace ReviewTest {
namespace {

// Shared helpers for the listen plot tests; each test gets its own fixture and so its own curves,
// view state and temporary folder.
class ListenPlotTest : public ReviewFixture {
protected:
    // The folder goes in through the callback, not after Make returns, because the tests expect a
    // plot with its saved order already loaded. idx picks both the row of the listen ranges and
    // the suffix of the state files.
    std::unique_ptr<ListenPlot> MakeListen(qint16 idx, qint16 kind, const QString& folder) {
        return Make<ListenPlot>(idx, kind, kListenCounts,
                                [folder](ListenPlot& p) { p.SetTraceStateFolder(folder); });
    }
    void DeliverListen(ListenPlot& p) { Deliver(p, kListenCounts, &ListenPlot::AddCurve_Listen); }
    QString Folder() const { return tmp.path() + "/AEQ/Tmp"; }

    // Legend rows top to bottom: the names in position order.
    static QStringList LegendTopDown(const TraceSelector& legend) {
        // Positions() maps a trace to its place; this inverts it by looking up the holder of each
        // place from 0 down. With the magnitude defaults {3, 1, 5, 4, 2, 6, 7, 0} place 0 finds
        // trace 7 and place 1 finds trace 1. If two traces shared a place, both names would be
        // listed.
        QStringList rows;
        for (qint16 pos = 0; pos < qint16(legend.Positions().size()); ++pos)
            for (std::size_t i = 0; i < legend.Positions().size(); ++i)
                if (legend.Positions()[i] == pos) rows << legend.Records()[i].Name;
        return rows;
    }
};

TEST_F(ListenPlotTest, DefaultLegendWithoutFilesAndItsGeometry) {
    auto p = MakeListen(1, kMagn, Folder());
    p->LoaPlotTraces(1);  // no file: the default ticks
    const TraceSelector& legend = *p->Legend();
    EXPECT_EQ(LegendTopDown(legend),
              QStringList({"IR-CS Equalized", "IR-CS", "IR-C Equalized", "IR-C", "AEQ", "Target",
                           "PostEQ", "Target + PostEQ"}));
    QStringList ticked;
    for (const TraceRecord& r : legend.Records())
        if (r.Shown) ticked << r.Name;
    // Listed in trace order, not legend order: traces 1 and 7, the two with -1 in the default
    // flags.
    EXPECT_EQ(ticked, QStringList({"IR-CS", "IR-CS Equalized"}));
    // Eight rows span seven steps of 220 twips, and 540 are added for the rest, 2080 in all. Three
    // rows give 2 * 220 + 540 = 980 further down.
    EXPECT_EQ(legend.ExpandedHeightTwips(), 7 * 220 + 540);
    // The time kind: three rows, 980 twips, rows at 225 / 445 / 665 by position.
    p->MenuPlotType(kTime);
    EXPECT_EQ(legend.ExpandedHeightTwips(), 980);
    const std::vector<qint16> pos = legend.Positions();
    ASSERT_EQ(pos.size(), 3u);
    // The default time positions {1, 2, 0} put trace 0 at 445, trace 1 at 665 and trace 2 at 225.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(legend.RowTopTwips(i), 225 + 220 * pos[std::size_t(i)]);
    EXPECT_EQ(LegendTopDown(legend), QStringList({"IR-C Equalized", "IR-C", "AEQ"}));
    EXPECT_EQ(TraceSelector::TraceLongName("IR-CS Equalized", nullptr), "IR Cut Smooth Equalized");
}

TEST_F(ListenPlotTest, LegendClickSavesTheOrderAndANewStartRestoresIt) {
    FillListenCurves();
    {
        // This plot lives only inside the block, so the order found by the later one can have come
        // from nowhere but the file.
        auto p = MakeListen(0, kPhase, Folder());
        DeliverListen(*p);
        QSignalSpy spy(p->Legend(), &TraceSelector::UpdateTraceList);
        // RowPoint takes the trace number, not the place in the legend: trace 2 sits at position 4
        // here.
        QTest::mouseClick(p->Legend(), Qt::LeftButton, {}, RowPoint(*p->Legend(), 2));  // "AEQ"
        EXPECT_EQ(spy.count(), 1);
        // The clicked trace goes to position 0 and those that were above it move down by one: {3,
        // 1, 4, 2, 0} becomes {4, 2, 0, 3, 1}.
        EXPECT_EQ(p->Traces().Kind(kPhase).Positions, (std::vector<qint16>{4, 2, 0, 3, 1}));
    }
    const auto bytes = Platform::ReadWholeFile(Folder() + "/PlotPosTracesListen0.tmp");
    ASSERT_TRUE(bytes);
    // Two bytes for each of 3 + 8 + 5 + 5 + 5 = 26 traces.
    ASSERT_EQ(bytes->size(), 52u);
    // The phase values follow 3 time and 8 magnitude values, so they start at byte 11 * 2 = 22 and
    // take 10 bytes. The low byte comes first.
    const std::vector<quint8> phase(bytes->begin() + 22, bytes->begin() + 32);
    EXPECT_EQ(phase, (std::vector<quint8>{4, 0, 2, 0, 0, 0, 3, 0, 1, 0}));
    // One click on the legend writes the shown flags as well as the positions.
    EXPECT_TRUE(QFileInfo::exists(Folder() + "/PlotTracesListen0.tmp"));
    // A new start: instance 0 takes the saved order, its other kinds and instance 2 the defaults.
    auto again = MakeListen(0, kPhase, Folder());
    EXPECT_EQ(again->Traces().Kind(kPhase).Positions, (std::vector<qint16>{4, 2, 0, 3, 1}));
    // The trace at position 0 is also the selected one after a reload.
    EXPECT_EQ(again->Legend()->Records()[std::size_t(again->Legend()->SelectedTrace())].Name, "AEQ");
    // The file covers all five kinds, but a click reorders only the kind on display.
    EXPECT_EQ(again->Traces().Kind(kUnwrap).Positions, (std::vector<qint16>{3, 1, 4, 2, 0}));
    // Instance 2 looks for a file with its own suffix, finds none and keeps the defaults.
    auto other = MakeListen(2, kPhase, Folder());
    EXPECT_EQ(other->Traces().Kind(kPhase).Positions, (std::vector<qint16>{3, 1, 4, 2, 0}));
}

TEST_F(ListenPlotTest, TraceFilesThatCannotBeTakenLeaveTheDefaults) {
    QDir().mkpath(Folder());
    std::vector<quint8> twice(52, 0);  // every trace at position 0: not an order
    // One value short of the 26 that are needed.
    std::vector<quint8> shortFile(50, 0);
    for (const auto& bytes : {twice, shortFile}) {
        SCOPED_TRACE(bytes.size());
        ASSERT_TRUE(Platform::SaveWholeFile(Folder() + "/PlotPosTracesListen0.tmp", bytes));
        auto p = MakeListen(0, kMagn, Folder());
        EXPECT_EQ(p->Traces().Kind(kMagn).Positions, ListenDefaultPositions(kMagn));
    }
    // A longer file is read for its first 52 bytes; a shown-flag file turns the ticks around.
    auto p = MakeListen(0, kMagn, Folder());
    KindValues order = p->Traces().PositionValues();
    // Swapping two places keeps the list a valid order, so the file is accepted: trace 0 goes from
    // 3 to 0 and trace 7 from 0 to 3.
    std::swap(order[1][0], order[1][7]);
    std::vector<quint8> longer = EncodeTraceValues(order);
    // The eight surplus bytes would read as positions of -1 if they were taken into account.
    longer.resize(60, 0xFF);
    ASSERT_TRUE(Platform::SaveWholeFile(Folder() + "/PlotPosTracesListen0.tmp", longer));
    KindValues shown = p->Traces().ShownValues();
    // Turns every trace on, so the flags differ from the defaults in each kind.
    for (auto& kind : shown) std::fill(kind.begin(), kind.end(), qint16(-1));
    shown[kPhase][3] = 0;
    ASSERT_TRUE(Platform::SaveWholeFile(Folder() + "/PlotTracesListen0.tmp", EncodeTraceValues(shown)));
    auto q = MakeListen(0, kMagn, Folder());
    EXPECT_EQ(q->Traces().Kind(kMagn).Positions[0], 0);
    // True says that the flags came from the file; with the defaults in their place the call
    // returns false.
    EXPECT_TRUE(q->LoaPlotTraces(0));
    EXPECT_EQ(q->Traces().Kind(kPhase).Table[3].Shown, 0);
    // Magnitude trace 0 is hidden by default, so -1 can only come from the file.
    EXPECT_EQ(q->Legend()->Records()[0].Shown, -1);  // the magnitude ticks follow the file
    // Reset to the defaults: order and ticks of every kind, nothing written.
    q->ReInitPosTrace(2, 7, 4, 4, 4);
    EXPECT_EQ(q->Traces().Kind(kMagn).Positions, ListenDefaultPositions(kMagn));
    EXPECT_EQ(q->Traces().Kind(kPhase).Table[3].Shown, 0);
    EXPECT_EQ(q->Traces().Kind(kPhase).Table[4].Shown, -1);
    // The same trace is hidden again, which shows that the reset put the default flags over the
    // loaded ones.
    EXPECT_EQ(q->Traces().Kind(kMagn).Table[0].Shown, 0);
}

TEST_F(ListenPlotTest, SavingCreatesTheFolderAndAFailedSaveStillAppliesTheOrder) {
    FillListenCurves();
    // Several folder levels are absent, so the save has to create the whole path.
    const QString nested = tmp.path() + "/new/AEQ/Tmp";
    auto p = MakeListen(0, kMagn, nested);
    DeliverListen(*p);
    QTest::mouseClick(p->Legend(), Qt::LeftButton, {}, RowPoint(*p->Legend(), 3));  // "AEQ"
    EXPECT_TRUE(QFileInfo::exists(nested + "/PlotPosTracesListen0.tmp"));
    // A folder that cannot be created: the click still reorders.
    QFile blocker(tmp.path() + "/blocked");
    // A plain file now occupies the name, so no folder can be made beneath it and mkpath fails.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto q = MakeListen(1, kMagn, tmp.path() + "/blocked/Tmp");
    DeliverListen(*q);
    QTest::mouseClick(q->Legend(), Qt::LeftButton, {}, RowPoint(*q->Legend(), 3));
    // AEQ, trace 3, had position 4 by default; it is in front although neither state file could be
    // written.
    EXPECT_EQ(q->Traces().Kind(kMagn).Positions[3], 0);
}

TEST_F(ListenPlotTest, TypedLimitsFollowTheBoxRules) {
    // box is the limit being tested, 0 lower and 1 upper; other is typed into the opposite box
    // beforehand. shown is the text afterwards and stored the value in the range record, which for
    // the time kind is in seconds while the box shows milliseconds.
    struct Case {
        qint16 kind;
        int box;
        QString other, typed, shown;
        double stored;
    };
    // Covers the ways a typed value is altered: 3000 ms is cut to 2000 and stored as 2.0 s, -5
    // below a lower limit of 0 becomes 2, a lower magnitude limit of 20 under an upper one of 10
    // becomes 9, 7.25 keeps one decimal as 7.2, and 20000 degrees is cut to 10000. The 4 ms pass
    // unchanged.
    const Case cases[] = {
        {kTime, 1, "0", "3000", "2000", 2.0},  {kTime, 1, "0", "-5", "2", 0.002},
        {kTime, 1, "0", "4", "4", 0.004},      {kMagn, 0, "10", "20", "9", 9},
        {kGroupDly, 1, "-10", "7.25", "7.2", 7.2}, {kUnwrap, 1, "-180", "20000", "10000", 10000},
    };
    auto p = MakeListen(0, kMagn, Folder());
    for (const Case& c : cases) {
        SCOPED_TRACE((c.typed + " kind " + QString::number(c.kind)).toStdString());
        // Assigned in place, because the plot refers to this object; it clears the limits typed by
        // the case before.
        views = PlotViewState();
        p->MenuPlotType(c.kind);
        // The opposite limit has to be in place first, as the tested value is judged against it.
        Type(*p, 1 - c.box, c.other);
        Type(*p, c.box, c.typed);
        EXPECT_EQ(p->TextAxisLimit(c.box)->text(), c.shown);
        const RangeRecord& r = p->Rec(c.kind);
        // Typed limits belong to the X axis on the time kind and to the Y axis on the others.
        const double v = c.kind == kTime ? (c.box ? r.XMax : r.XMin) : (c.box ? r.YMax : r.YMin);
        EXPECT_NEAR(v, c.stored, 1e-12);
        // Values out of bounds are corrected without a message.
        EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
    }
    // The phase kind stores nothing; a box left without Enter shows the stored limit again.
    p->MenuPlotType(kPhase);
    EXPECT_EQ(p->TextAxisLimit(0)->text(), "-180");
    p->MenuPlotType(kMagn);
    p->TextAxisLimit(1)->setFocus();
    QTest::keyClicks(p->TextAxisLimit(1), "12");
    p->TextAxisLimit(0)->setFocus();
    EXPECT_EQ(p->TextAxisLimit(1)->text(), "15");
}

TEST_F(ListenPlotTest, AdaptAndBackToStartPerKind) {
    struct Case {
        qint16 kind;
        double lo, hi;  // every trace of the kind between these
        double yMin, yMax;
    };
    // The ranges open outwards to round limits: magnitudes of -12.5..3.5 give -14..4, unwrapped
    // phases of -400..100 give -540..180, and group delays of 35..45 give 20..50. Data touching a
    // round value still get room, as -360 leads to -540, and flat data at 0 get a range of
    // non-zero height.
    const Case cases[] = {
        {kMagn, 0, 0, -1, 1},        {kMagn, -12.5, 3.5, -14, 4},  {kMagn, 2, 8, -1, 9},
        {kUnwrap, -400, 100, -540, 180}, {kUnwrap, -360, 100, -540, 180}, {kUnwrap, 0, 0, -180, 180},
        {kGroupDly, 2, 8, -10, 10},  {kGroupDly, 35, 45, 20, 50}, {kGroupDly, -50, -40, -60, -20},
        {kGroupDly, 0, 0, -10, 10},
    };
    auto p = MakeListen(0, kMagn, Folder());
    DeliverListen(*p);
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("kind %1 %2..%3").arg(c.kind).arg(c.lo).arg(c.hi).toStdString());
        ListenResultArrays& a = listenCurves;
        // Lowest, middle and highest value; the extremes of the kind are therefore exactly lo and
        // hi.
        std::vector<double> span = {c.lo, (c.lo + c.hi) / 2, c.hi};
        // All traces of the three kinds are replaced, hidden ones too, so no leftover values can
        // widen the range.
        for (auto* v : {&a.IrcMagn, &a.IrcsMagn, &a.TargetMagn, &a.AeqMagn, &a.IrcEqMagn, &a.PostEqMagn,
                        &a.TargetPostEqMagn, &a.IrcsEqMagn, &a.IrcPhaseUnWr, &a.IrcsPhaseUnWr,
                        &a.AeqPhaseUnWr, &a.IrcEqPhaseUnWr, &a.IrcsEqPhaseUnWr, &a.IrcGroupDly,
                        &a.IrcsGroupDly, &a.AeqGroupDly, &a.IrcEqGroupDly, &a.IrcsEqGroupDly})
            *v = span;
        p->MenuPlotType(c.kind);
        p->ImageAdapt_MouseDown();
        p->ImageAdapt_MouseUp();
        EXPECT_EQ(p->Rec(c.kind).YMin, c.yMin);
        EXPECT_EQ(p->Rec(c.kind).YMax, c.yMax);
        // Top is the index of the last history entry. It stays 0 even after several adaptations of
        // the same kind, so there is no earlier range to undo to.
        EXPECT_EQ(p->History(c.kind).Top(), 0);
    }
    // A pan, then back to start: offset gone, the start range in the boxes.
    p->MenuPlotType(kMagn);
    QTest::mouseClick(p->Toolbar().Shift, Qt::LeftButton);
    // Dragging 40 pixels upwards with the shift tool on moves the curves by an offset kept apart
    // from the range limits.
    Drag(*p, clocks.back(), QPoint(300, 100), QPoint(300, 60));
    EXPECT_NE(p->MagnShift(), 0);
    QTest::mouseClick(p->Toolbar().ToOriginal, Qt::LeftButton);
    EXPECT_EQ(p->MagnShift(), 0);
    EXPECT_EQ(p->Rec(kMagn).YMin, -15);
    EXPECT_EQ(p->TextAxisLimit(1)->text(), "15");
    p->MenuPlotType(kTime);
    // Set long after the plot was built: the start range is fetched from views on each use. -0.02
    // s appears as -20 in the box.
    views.ListenTimeOriginal = {-0.02, 0.08};
    QTest::mouseClick(p->Toolbar().ToOriginal, Qt::LeftButton);
    EXPECT_EQ(p->Rec(kTime).XMin, -0.02);
    EXPECT_EQ(p->TextAxisLimit(0)->text(), "-20");
}

TEST_F(ListenPlotTest, ZoomHistoryAppendsAfterUndo) {
    auto p = MakeListen(0, kMagn, Folder());
    // Row 0 of the ranges belongs to instance 0, so r sees each change the plot makes.
    RangeRecord& r = views.ListenMagnRange[0];
    // Writes the limits without telling the history; ReInitUndo then takes them as its first
    // entry.
    auto set = [&](double lo, double hi) {
        r.YMin = lo;
        r.YMax = hi;
    };
    set(-40, 40);  // A
    p->ReInitUndo();
    QTest::mouseClick(p->Toolbar().ZoomX[1], Qt::LeftButton);  // B -20..20
    QTest::mouseClick(p->Toolbar().ZoomX[1], Qt::LeftButton);  // C -10..10
    QTest::mouseClick(p->Toolbar().UndoRedo[0], Qt::LeftButton);
    EXPECT_EQ(r.YMax, 20);
    Type(*p, 1, "30");  // D -20..30 appended after C
    // The undo had gone back to B, yet typing does not drop C: the entries are A, B, C, D with D
    // at index 3. Pos becomes 2, so the next undo leads to B, and two redos then pass through C
    // (10) to D (30).
    EXPECT_EQ(p->History(kMagn).Top(), 3);
    EXPECT_EQ(p->History(kMagn).Pos(), 2);
    QTest::mouseClick(p->Toolbar().UndoRedo[0], Qt::LeftButton);
    EXPECT_EQ(r.YMax, 20);
    QTest::mouseClick(p->Toolbar().UndoRedo[1], Qt::LeftButton);
    EXPECT_EQ(r.YMax, 10);
    QTest::mouseClick(p->Toolbar().UndoRedo[1], Qt::LeftButton);
    EXPECT_EQ(r.YMax, 30);
    // The scale switch is kept per kind.
    QTest::mouseClick(p->Toolbar().LinLog[1], Qt::LeftButton);
    p->MenuPlotType(kPhase);
    // The switch was pressed on the magnitude kind, so the phase kind still has its own value of
    // 0.
    EXPECT_EQ(p->LinLog(kPhase), 0);
    p->MenuPlotType(kMagn);
    EXPECT_EQ(p->LinLog(kMagn), 1);
}

TEST_F(ListenPlotTest, DrawsTheStoredCurvesAndOnlyTheGridWithoutThem) {
    auto p = MakeListen(0, kMagn, Folder());
    p->LoaPlotTraces(0);
    // Delivering marks the traces as having data, but one value per array gives no line to draw.
    DeliverListen(*p);  // nothing stored: one value per array
    const QImage empty = Picture(*p);
    const int x = empty.width() / 2;
    const int y0 = int(std::lround(YToPixel(0, views.ListenMagnRange[0], empty.height())));
    // Taken three pixels below the 0 level, where the picture must be plain black.
    EXPECT_EQ(empty.pixel(x, y0 + 3), QColor(Qt::black).rgb());
    FillListenCurves(0, -3);
    // The plot reads listenCurves by reference, so new contents need only a refresh and no second
    // delivery.
    p->RefreshColorCurve();
    const QImage img = Picture(*p);
    // IR-CS Equalized in front (its own colour), IR-CS behind it darkened.
    const int yEq = int(std::lround(YToPixel(-3, views.ListenMagnRange[0], img.height())));
    // Trace 7 holds position 0, is drawn last and keeps its full colour.
    EXPECT_EQ(img.pixel(x, yEq), Platform::ColorFromVb(views.ListenColorsMagn[7]).rgb());
    // Trace 1 lies behind the selected trace and is therefore compared with the darkened colour.
    EXPECT_EQ(img.pixel(x, y0),
              Platform::ColorFromVb(DarkenColor(views.ListenColorsMagn[1])).rgb());
    // The linear scale moves the equalized trace to its linear axis and keeps its level.
    QTest::mouseClick(p->Toolbar().LinLog[1], Qt::LeftButton);
    // The curve has the same level at all frequencies, so a change of axis must leave this pixel
    // as it was.
    EXPECT_EQ(Picture(*p).pixel(x, yEq), Platform::ColorFromVb(views.ListenColorsMagn[7]).rgb());
}

TEST_F(ListenPlotTest, ReviewPictures) {
    QDir().mkpath(PLOT_REVIEW_DIR);
    FillListenCurves(0, -3, 1024);
    // The copy gives IrcMagn the length of its axis; the loop then makes it a sine of amplitude 4,
    // so that it can be told from the level curves.
    listenCurves.IrcMagn = listenCurves.IrcsMagn;
    for (std::size_t i = 0; i < listenCurves.IrcMagn.size(); ++i)
        listenCurves.IrcMagn[i] = 4 * std::sin(double(i) / 40);
    for (qint16 kind = 0; kind <= 4; ++kind) {
        auto p = MakeListen(0, kind, Folder());
        DeliverListen(*p);
        // Each trace still hidden is switched on through its legend control, so the picture holds
        // every trace of the kind.
        for (int t = 0; t < int(p->Legend()->Records().size()); ++t)
            if (!p->Legend()->Records()[std::size_t(t)].Shown) p->Legend()->ImgSingleView_Click(qint16(t));
        const QString file = QString("%1/listen-kind%2.png").arg(PLOT_REVIEW_DIR).arg(kind);
        // Only the writing of the file is checked; the pictures themselves are meant to be looked
        // at.
        EXPECT_TRUE(p->grab().save(file)) << file.toStdString();
    }
}

}  // namespace
}  // namespace ReviewTest
