// The plot control: life cycle, layout, drawing, legend and trace state files.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <functional>

#include "eqwizard/cursors/markerhandle.h"
#include "eqwizard/cursors/verticaldragline.h"
#include "eqwizard/plotengine/plotpicture.h"
#include "eqwizard/plotengine/tests/plotfixture.h"
#include "eqwizard/plotengine/traceselector.h"
#include "platform/color.h"
#include "platform/savefile.h"
#include "platform/testsupport/filesizelimit.h"
#include "platform/twips.h"

using namespace PlotTest;
using PlotCore::kMagn;

namespace {
class PlotControlTest : public PlotFixture {};

QImage Picture(DesignPlot& p) { return p.Pic()->grab().toImage(); }

// Rows of column x whose pixel has exactly this colour.
std::vector<int> RowsWithColour(const QImage& img, int x, QRgb rgb) {
    std::vector<int> rows;
    for (int y = 0; y < img.height(); ++y)
        if ((img.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF)) rows.push_back(y);
    return rows;
}
}  // namespace

TEST_F(PlotControlTest, FreshControlDrawsNothingUntilEnabled) {
    DesignPlot p(lang, mapper, views);
    EXPECT_EQ(p.PlotTypeIndex(), 1);
    EXPECT_EQ(p.PlotIndex(), 0);
    EXPECT_FALSE(p.PlotEnabled());
    EXPECT_FALSE(p.CursorsShown());
    EXPECT_FALSE(p.PostCursorsShown());
    EXPECT_FALSE(p.SmoothCursorsShown());
    EXPECT_FALSE(p.TraceLegend()->isVisibleTo(&p));

    MakePlot(kMagn);
    for (qint16 k = 0; k <= 4; ++k) EXPECT_EQ(plot->LinLog(k), 0);  // every kind logarithmic
    EXPECT_EQ(plot->LabelPlotTypeFix()->text(), "MAGNITUDE");
    plot->PlotEnabled(true);
    EXPECT_TRUE(plot->TraceLegend()->isVisibleTo(plot.get()));
}

TEST_F(PlotControlTest, LayoutSizes) {
    MakePlot(kMagn);
    plot->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(plot.get()));
    struct Case { int w, h, picW, picH; };
    for (const Case c : {Case{1084, 341, 1038, 296}, Case{1084, 342, 1038, 296},
                         Case{822, 154, 776, 108}, Case{400, 90, 776, 108}}) {
        SCOPED_TRACE(c.w);
        plot->resize(c.w, c.h);
        EXPECT_EQ(plot->Pic()->width(), c.picW);
        EXPECT_EQ(plot->Pic()->height(), c.picH);
        EXPECT_EQ(plot->LabelDragWindow(0)->height(), c.picH);
    }
    plot->resize(1084, 341);
    // inner scales: two thirds of the plot height, centred
    EXPECT_EQ(plot->FrameScaleInternal()->height(), 197);
    EXPECT_EQ(plot->FrameScaleInternal()->y(), 49);
    // legend in the top right corner of the plot
    EXPECT_EQ(plot->TraceLegend()->x(), 1038 - plot->TraceLegend()->width() - 2);
    EXPECT_NEAR(plot->pixelsPerTwipX(), 1.0 / 15 * Platform::LogicalDpi() / 96, 1e-6);
}

// Every kind's header stays inside its box, left of the box's arrow (its last 30 px).
TEST_F(PlotControlTest, EveryKindsHeaderFitsItsBox) {
    MakePlot(kMagn);
    plot->resize(1084, 341);
    for (qint16 kind = 0; kind <= 5; ++kind) {
        plot->PlotTypeIndex(kind);
        const QLabel* header = plot->LabelPlotTypeFix();
        SCOPED_TRACE(header->text().toStdString());
        const int width = QFontMetrics(header->font()).horizontalAdvance(header->text());
        const int centre = header->x() + header->width() / 2;
        const int boxLeft = plot->LabelPlotType()->x(), boxRight = boxLeft + 174 - 30;
        EXPECT_GE(centre - width / 2, boxLeft);
        EXPECT_LE(centre + width / 2, boxRight);
    }
}

TEST_F(PlotControlTest, FrontTraceFullColourOthersDarkenedAbsentOnesNotDrawn) {
    MakePlot(kMagn);
    auto& c = views.AeqResultCurves;
    FillCurves();
    c.MagnIrcsEq.assign(c.MagnIrcsEq.size(), 6);  // trace 9, the front trace
    c.MagnIrcs.assign(c.MagnIrcs.size(), -6);     // trace 3
    c.MagnIr.assign(c.MagnIr.size(), 0);          // trace 0: shown, but its colour never came
    plot->PlotEnabled(true);
    plot->AddCurve(9, kMagn, 0xFFFFFF);
    plot->AddCurve(3, kMagn, 0x1CA0FA);
    const QImage img = Picture(*plot);
    const int x = img.width() / 2;
    const auto front = RowsWithColour(img, x, Platform::ColorFromVb(0xFFFFFF).rgb());
    const auto back = RowsWithColour(img, x, Platform::ColorFromVb(0x1680C8).rgb());
    const auto undarkened = RowsWithColour(img, x, Platform::ColorFromVb(0x1CA0FA).rgb());
    const double y6 = PlotCore::YToPixel(6, views.MagnRanges[0], img.height());
    const double yM6 = PlotCore::YToPixel(-6, views.MagnRanges[0], img.height());
    ASSERT_EQ(front.size(), 2u);  // 2 px wide
    EXPECT_NEAR(front[0], y6, 1.5);
    ASSERT_EQ(back.size(), 1u);   // 1 px wide, 80 % colour
    EXPECT_NEAR(back[0], yM6, 1);
    EXPECT_TRUE(undarkened.empty());
    // nothing but grid or background at 0 dB, where the trace without colour would be
    const QRgb zero =
        img.pixel(x, int(std::lround(PlotCore::YToPixel(0, views.MagnRanges[0], img.height()))));
    EXPECT_TRUE((zero & 0xFFFFFF) == 0 || (zero & 0xFFFFFF) == 0x404040) << std::hex << zero;

    // legend order: trace 3 to the front, trace 9 becomes darkened
    plot->TraceLegend()->LabelTrace_Click(3);
    const QImage img2 = Picture(*plot);
    EXPECT_EQ(RowsWithColour(img2, x, Platform::ColorFromVb(0x1CA0FA).rgb()).size(), 2u);
    EXPECT_EQ(RowsWithColour(img2, x, Platform::ColorFromVb(0xCCCCCC).rgb()).size(), 1u);
}

TEST_F(PlotControlTest, LegendClickOnThirdRowBringsItsTraceToTheFront) {
    MakePlot(PlotCore::kTime);
    plot->PlotEnabled(true);
    plot->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(plot.get()));
    TraceSelector* legend = plot->TraceLegend();
    // default time order: "IR-C Win", "IR-C Equalized", "IR-C", "IR", "AEQ"
    EXPECT_EQ(legend->HeightTwips(), 4 * 220 + 540);
    QSignalSpy spy(legend, &TraceSelector::UpdateTraceList);
    const int rowTop = legend->RowTopTwips(1);  // trace 1 "IR-C" stands in the third row
    ASSERT_EQ(rowTop, 225 + 220 * 2);
    QTest::mouseClick(legend, Qt::LeftButton, {},
                      QPoint(Platform::TwipsToPx(60 + 600), Platform::TwipsToPx(rowTop + 120)));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(1).value<qint16>(), 1);
    const auto& pos = plot->Traces().Kind(PlotCore::kTime).Positions;
    EXPECT_EQ(pos, (std::vector<qint16>{3, 0, 1, 4, 2}));  // the two in front moved back by one
    // tick box: hides the trace, keeps the order
    const int tickTop = legend->RowTopTwips(0);
    QTest::mouseClick(legend, Qt::LeftButton, {},
                      QPoint(Platform::TwipsToPx(60 + 1700), Platform::TwipsToPx(tickTop + 120)));
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(plot->Traces().Kind(PlotCore::kTime).Table[0].Shown, 0);
    EXPECT_EQ(plot->Traces().Kind(PlotCore::kTime).Positions, pos);
    // title double click collapses, a kind change expands again
    QTest::mouseDClick(legend, Qt::LeftButton, {}, QPoint(Platform::TwipsToPx(300), Platform::TwipsToPx(90)));
    EXPECT_EQ(legend->height(), Platform::TwipsToPx(210));
    plot->MenuPlotType(kMagn);
    EXPECT_EQ(legend->HeightTwips(), 8 * 220 + 540);
    EXPECT_FALSE(legend->RowVisible(2));  // "IR-S" is not listed
    EXPECT_EQ(TraceSelector::TraceLongName("IR-C Win", &lang), "IR Cut Window");
    EXPECT_EQ(TraceSelector::TraceLongName("IR-S", &lang), "");
}

// The legend lets the curves under it show through: a blue trace passing under its margin stays
// blue there, not the legend's grey.
TEST_F(PlotControlTest, CurvesShowThroughTheLegend) {
    MakePlot(kMagn);
    plot->resize(1084, 341);
    plot->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(plot.get()));
    auto& c = views.AeqResultCurves;
    FillCurves();
    c.MagnIrcsEq.assign(c.MagnIrcsEq.size(), 6);
    plot->PlotEnabled(true);
    plot->AddCurve(9, kMagn, 0xFF0000);  // &HBBGGRR: blue
    const TraceSelector* legend = plot->TraceLegend();
    ASSERT_TRUE(legend->isVisible());
    const QImage img = Picture(*plot);
    const int y = int(std::lround(PlotCore::YToPixel(6, views.MagnRanges[0], img.height())));
    ASSERT_GT(y, legend->y());
    ASSERT_LT(y + 1, legend->y() + legend->height());
    int blueOverRed = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        const QColor px = img.pixelColor(legend->x() + 1, y + dy);
        blueOverRed = std::max(blueOverRed, px.blue() - px.red());
    }
    EXPECT_GT(blueOverRed, 80);
}

TEST_F(PlotControlTest, TraceStateFiles) {
    MakePlot(kMagn, 1);
    ASSERT_TRUE(plot->SavePlotPosTraces(1));
    const auto bytes = Platform::ReadWholeFile(tmp.path() + "/PlotPosTraces1.tmp");
    ASSERT_TRUE(bytes.has_value());
    ASSERT_EQ(bytes->size(), 72u);
    const std::vector<quint8> magn(bytes->begin() + 10, bytes->begin() + 30);
    EXPECT_EQ(magn, (std::vector<quint8>{4, 0, 3, 0, 9, 0, 1, 0, 6, 0, 5, 0, 2, 0, 7, 0, 8, 0, 0, 0}));

    // a saved order comes back in a new plot of the same index only
    plot->TraceLegend()->LabelTrace_Click(4);  // "Target" to the front
    ASSERT_TRUE(plot->SavePlotPosTraces(1));
    ASSERT_TRUE(plot->SavePlotTraces(1));
    const auto order = plot->Traces().Kind(kMagn).Positions;
    MakePlot(kMagn, 1);
    EXPECT_EQ(plot->Traces().Kind(kMagn).Positions, order);
    EXPECT_TRUE(plot->LoaPlotTraces(1));
    MakePlot(kMagn, 2);
    EXPECT_EQ(plot->Traces().Kind(kMagn).Positions, DefaultPositions(kMagn));
    EXPECT_FALSE(plot->LoaPlotTraces(2));  // no file: default visibility
    EXPECT_EQ(plot->Traces().Kind(kMagn).Table[9].Shown, -1);
    EXPECT_EQ(plot->Traces().Kind(kMagn).Table[0].Shown, 0);

    // a corrupt or short position file gives the defaults; the save replaces the whole file
    std::vector<quint8> bad(*bytes);
    bad[10] = 7;  // two magnitude traces at position 7
    ASSERT_TRUE(Platform::SaveWholeFile(tmp.path() + "/PlotPosTraces2.tmp", bad));
    MakePlot(kMagn, 2);
    EXPECT_EQ(plot->Traces().Kind(kMagn).Positions, DefaultPositions(kMagn));
    const std::vector<quint8> shortFile(bytes->begin(), bytes->begin() + 40);
    ASSERT_TRUE(Platform::SaveWholeFile(tmp.path() + "/PlotPosTraces2.tmp", shortFile));
    MakePlot(kMagn, 2);
    EXPECT_EQ(plot->Traces().Kind(kMagn).Positions, DefaultPositions(kMagn));
    std::vector<quint8> longFile(*bytes);
    longFile.resize(100, 0x77);
    ASSERT_TRUE(Platform::SaveWholeFile(tmp.path() + "/PlotTraces2.tmp", longFile));
    ASSERT_TRUE(plot->SavePlotTraces(2));
    EXPECT_EQ(Platform::ReadWholeFile(tmp.path() + "/PlotTraces2.tmp")->size(), 72u);
}

// A disk that fills up part-way fails the save and leaves the old state file as it was.
TEST_F(PlotControlTest, TraceStateFilesKeepTheirOldContentWhenASaveFails) {
    MakePlot(kMagn, 1);
    struct Case {
        const char* file;
        std::function<bool()> save;
    };
    const Case kCases[] = {{"PlotPosTraces1.tmp", [this] { return plot->SavePlotPosTraces(1); }},
                           {"PlotTraces1.tmp", [this] { return plot->SavePlotTraces(1); }}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.file);
        const QString path = tmp.path() + "/" + c.file;
        ASSERT_TRUE(c.save());
        const auto size = std::size_t(QFileInfo(path).size());
        ASSERT_GT(size, 1u);
        for (std::size_t limit : {std::size_t(0), size - 1}) {
            const std::vector<quint8> old = {'o', 'l', 'd'};
            ASSERT_TRUE(Platform::SaveWholeFile(path, old));
            EXPECT_EQ(TestSupport::RunWithFileSizeLimit(limit, c.save), false) << limit;
            EXPECT_EQ(Platform::ReadWholeFile(path), old) << limit;
        }
    }
}

TEST_F(PlotControlTest, ReInitPosTraceRestoresDefaultsAndTheLegendShowsThem) {
    MakePlot(kMagn);
    plot->TraceLegend()->LabelTrace_Click(5);
    plot->ReInitPosTrace(4, 9, 6, 6, 6);
    EXPECT_EQ(plot->Traces().Kind(kMagn).Positions, DefaultPositions(kMagn));
    const TraceSelector* legend = plot->TraceLegend();
    // top to bottom: "IR-CS Equalized", "IR-CS", ..., only the first two ticked
    EXPECT_EQ(legend->Positions()[9], 0);
    EXPECT_EQ(legend->Positions()[3], 1);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(legend->Records()[std::size_t(i)].Shown, (i == 3 || i == 9) ? -1 : 0);
}

TEST_F(PlotControlTest, MarkersShowOnlyOnTheMagnitudeKind) {
    MakePlot(kMagn);
    rows.TargetPeqRows.Rows.resize(10);
    rows.TargetPeqRows.LastRow = 0;
    rows.TargetPeqRows.Rows[0] = {"1000", "0", "1", -1, -1, -1};
    plot->PlotEnabled(true);
    plot->CursorsShown(true);
    EXPECT_TRUE(plot->LabelTarget(0)->isVisibleTo(plot.get()));
    EXPECT_TRUE(plot->FrameScaleInternal()->isVisibleTo(plot.get()));
    plot->PlotTypeIndex(2);
    EXPECT_FALSE(plot->LabelTarget(0)->isVisibleTo(plot.get()));
    EXPECT_TRUE(plot->CursorsShown());
    plot->PlotTypeIndex(1);
    EXPECT_TRUE(plot->LabelTarget(0)->isVisibleTo(plot.get()));
}

// Pictures for a person to look at: every kind with the default traces, English and Chinese.
TEST_F(PlotControlTest, ReviewPictures) {
    QDir().mkpath(PLOT_REVIEW_DIR);
    FillCurves(2048);
    views.ShowCorrPoints = {0, 0};
    for (qint16 language : {0, 1}) {
        lang.Language = language;
        FillPlotTypeNames(lang);
        for (qint16 kind = 0; kind <= 4; ++kind) {
            MakePlot(kind);
            plot->LoaPlotTraces(0);  // no file: the default visibility
            AddAllCurves();
            plot->PlotEnabled(true);
            const QString file = QString("%1/plot-kind%2-%3.png").arg(PLOT_REVIEW_DIR).arg(kind).arg(language == 0 ? "en" : "zh");
            EXPECT_TRUE(plot->grab().save(file)) << file.toStdString();
        }
    }
}
