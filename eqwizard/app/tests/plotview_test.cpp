// The running tool's plot-view buttons (one, two or three plots per plot page) clicked with the
// mouse: the plots laid out, the pressed picture, the trace state saved on a change only and read
// back on entering the design page, the view kept for the next start; and the design page
// brought in line with the channel's correction availability and limits.
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <set>

#include "common/device/programimage.h"
#include "common/widgets/uilayout.h"
#include "eqwizard/app/plotviewpicture.h"
#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/design/designcontrols.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/listen/listenplot.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/plotengine/tracetables.h"
#include "eqwizard/shell/wizardnavigation.h"
#include "eqwizard/verify/verifyplot.h"
#include "eqwizard/widgets/plotsettingsdialog.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "eqwizard/engine/aeqengine.h"
#include "platform/color.h"
#include "platform/savefile.h"
#include "platform/testsupport/testdialogs.h"
#include "platform/twips.h"

namespace {

using namespace ToolTest;
using UiLayout::Height;
using UiLayout::Left;
using UiLayout::Top;
using UiLayout::Width;
namespace PF = ::DeviceTables::ProgramField;

// A click on control opens the colour picker, where the user types 10, 20, 30 and presses OK.
void PickColour(QWidget* control) {
    bool seen = false;
    UserDriver::WhenModal([&seen](QWidget* dialog) {
        auto* picker = qobject_cast<QColorDialog*>(dialog);
        ASSERT_NE(picker, nullptr);
        seen = true;
        QLineEdit* html = nullptr;
        for (QLineEdit* e : picker->findChildren<QLineEdit*>())
            if (e->isVisible() && e->text().startsWith(QLatin1Char('#'))) html = e;
        ASSERT_NE(html, nullptr);
        EXPECT_TRUE(UserDriver::Type(html, QStringLiteral("#0a141e"), false));
        auto* box = picker->findChild<QDialogButtonBox*>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(UserDriver::Click(box->button(QDialogButtonBox::Ok)));
    });
    EXPECT_TRUE(UserDriver::Click(control));
    EXPECT_TRUE(seen) << "no colour picker";
}

class PlotViewTest : public ToolFolderTest {
protected:
    void SetUp() override {
        ToolFolderTest::SetUp();
        TestSupport::MessageBoxes().Clear();
    }
    void TearDown() override {
        tool.reset();
        TestSupport::MessageBoxes().Clear();
        ToolFolderTest::TearDown();
    }
    // Starts the tool in the shared folder; its window as the tool shows it.
    WizardWindow* Start() {
        tool = StartTool();
        WizardWindow* w = tool->Wizard();
        EXPECT_TRUE(Exposed(w));
        return w;
    }
    // Starts the tool as rackpilot does for a user who chose Chinese.
    bool StartInChinese() {
        HandOverTest::Device d;
        d.Slot = kSlot;
        d.Channel = 5;
        d.Name = QStringLiteral("Amp1");
        d.Port = server->Port;
        d.Language = 1;
        if (!HandOverTest::Write(HandOver(), d)) return false;
        tool = std::make_unique<EqWizardApp>([](int) {});
        return tool->Start({"eqwizard", "12", QString::number(server->Port)}, home.filePath("Bin"));
    }
    QString Tmp(const QString& name) const { return home.filePath("AEQ/Tmp/" + name); }
    // Every trace state file of the design and listen plots.
    QStringList TraceFiles() const {
        QStringList out;
        for (const char* name : {"PlotTraces", "PlotPosTraces", "PlotTracesListen",
                                 "PlotPosTracesListen"})
            for (int i = 0; i < 3; ++i) out << Tmp(QString::fromLatin1(name) + QString::number(i) + ".tmp");
        return out;
    }
    bool AnyTraceFile() const {
        for (const QString& f : TraceFiles())
            if (QFile::exists(f)) return true;
        return false;
    }
    void ClickView(WizardWindow* w, int i) {
        QLabel* image = w->Image(QStringLiteral("ImagePlotView(%1)").arg(i));
        ASSERT_NE(image, nullptr);
        ASSERT_TRUE(UserDriver::Click(image));
    }
    // The view buttons show view pressed, the others normal.
    static void ExpectPressed(WizardWindow* w, int view) {
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const QImage shown =
                w->Image(QStringLiteral("ImagePlotView(%1)").arg(i))->pixmap().toImage();
            EXPECT_EQ(shown, PlotViewPicture(i + 1, i == view).toImage());
            EXPECT_NE(shown, PlotViewPicture(i + 1, i != view).toImage());
        }
    }
    // The design page shows plots design plots stacked down to the window's bottom edge (at
    // least the floors), nothing else.
    static void ExpectDesignPlots(WizardWindow* w, int plots) {
        const double area = std::max(
            Platform::PxToTwips(w->frameGeometry().height()) - Top(w->DesignPlots[0]), 9390.0);
        const double heights[] = {area - 600, area / 2 - 330, area / 3 - 240};
        const double h = double(float(heights[plots - 1]));
        const double width = std::max(
            Platform::PxToTwips(w->frameGeometry().width()) - Left(w->DesignPlots[0]), 14040.0);
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            QWidget* p = w->DesignPlots[i];
            EXPECT_EQ(p->isVisible(), int(i) < plots);
            EXPECT_FALSE(w->MeasurePlots[i]->isVisible());
            if (int(i) >= plots) continue;
            EXPECT_EQ(Height(p), h);
            EXPECT_EQ(Width(p), double(float(width - 240)));
            EXPECT_EQ(Left(p), Left(w->DesignPlots[0]));
            EXPECT_EQ(Top(p), 810 + double(i) * (h + 60));
        }
        EXPECT_EQ(Left(w->DesignPlots[0]), Left(w->PageFrame(2)) + Width(w->PageFrame(2)) + 60);
    }

    std::unique_ptr<EqWizardApp> tool;
};

TEST_F(PlotViewTest, ViewButtonsLayOutTheDesignPageSaveOnAChangeAndComeBackAtTheNextStart) {
    WizardWindow* w = Start();
    ASSERT_TRUE(w && w->PageDesign);
    ASSERT_EQ(w->PlotState.PlotViewIndex, 2);  // three plots without a kept view
    ExpectPressed(w, 2);
    ASSERT_TRUE(ShowPage(w, 2));
    ASSERT_EQ(w->Navigation.CurrentPage, 2);
    ExpectDesignPlots(w, 3);

    // The view shown: nothing saved, nothing laid out.
    const qint64 layouts = w->Layout.PlotResizeCalls;
    ClickView(w, 2);
    EXPECT_FALSE(AnyTraceFile());
    EXPECT_EQ(w->Layout.PlotResizeCalls, layouts);

    struct Case {
        int view, plots;
    };
    const Case kCases[] = {{0, 1}, {1, 2}, {2, 3}, {1, 2}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.view);
        for (const QString& f : TraceFiles()) QFile::remove(f);
        ClickView(w, c.view);
        EXPECT_EQ(w->PlotState.PlotViewIndex, c.view);
        ExpectPressed(w, c.view);
        ExpectDesignPlots(w, c.plots);
        // Every plot's trace state went to its file; a design plot's file holds its shown flags.
        for (const QString& f : TraceFiles()) EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
        for (std::size_t i = 0; i < 3; ++i) {
            const auto bytes = Platform::ReadWholeFile(Tmp(QStringLiteral("PlotTraces%1.tmp").arg(i)));
            ASSERT_TRUE(bytes);
            const TraceTables& t = w->DesignPlots[i]->Traces();
            EXPECT_EQ(DecodeTraceShown(*bytes, t.Counts()), t.ShownValues());
        }
    }

    // Entering the design page reads the shown flags back: a flag changed in plot 0's file
    // while the measure page was up is shown afterwards.
    ASSERT_TRUE(ShowPage(w, 1));
    ExpectPressed(w, 1);
    KindValues shown = w->DesignPlots[0]->Traces().ShownValues();
    shown[1][0] = qint16(shown[1][0] == 0 ? -1 : 0);
    ASSERT_TRUE(Platform::SaveWholeFile(Tmp("PlotTraces0.tmp"), EncodeTraceValues(shown)));
    ASSERT_TRUE(ShowPage(w, 2));
    EXPECT_EQ(w->DesignPlots[0]->Traces().ShownValues(), shown);
    ExpectDesignPlots(w, 2);

    // The end of the tool saves the trace state and the view.
    for (const QString& f : TraceFiles()) QFile::remove(f);
    w->close();
    for (const QString& f : TraceFiles()) EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
    tool.reset();

    w = Start();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->PlotState.PlotViewIndex, 1);
    ExpectPressed(w, 1);
    ASSERT_TRUE(ShowPage(w, 2));
    ExpectDesignPlots(w, 2);
    EXPECT_EQ(w->DesignPlots[0]->Traces().ShownValues(), shown);
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
}

// Before any measurement the design page's plots (time, magnitude, phase) show an empty grid
// with numbered axes, as the measure page's plots do, not black pictures.
TEST_F(PlotViewTest, BeforeAMeasurementTheDesignPlotsShowTheirGridsAndAxes) {
    WizardWindow* w = Start();
    ASSERT_TRUE(w);
    ASSERT_TRUE(ShowPage(w, 2));
    ExpectDesignPlots(w, 3);
    const QString dir = QString::fromLocal8Bit(qgetenv("REVIEW_DIR"));
    if (!dir.isEmpty() && QDir().mkpath(dir))
        w->grab().save(QDir(dir).filePath(QStringLiteral("design-before-measuring.png")));
    for (std::size_t i = 0; i < 3; ++i) {
        const DesignPlot* plot = w->DesignPlots[i];
        SCOPED_TRACE(plot->PlotTypeIndex());
        // Grid lines: the picture a user sees is not all black.
        const QImage shown = plot->Pic()->grab().toImage();
        int lit = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if ((shown.pixel(x, y) & 0xFFFFFF) != 0) ++lit;
        EXPECT_GT(lit, shown.width() + shown.height()) << "no grid";
        // Both axes numbered.
        int xTicks = 0, yTicks = 0;
        for (int t = 0; t < 21; ++t)
            if (QLabel* l = plot->LabelX(t); l->isVisible() && !l->text().isEmpty()) ++xTicks;
        for (int t = 0; t < 16; ++t)
            if (QLabel* l = plot->LabelY(t); l->isVisible() && !l->text().isEmpty()) ++yTicks;
        EXPECT_GE(xTicks, 3);
        EXPECT_GE(yTicks, 3);
    }
}

// The tool serves output 2 (channel 5). Its crossover mode decides what it can take (0: FIR and
// IIR, 1: IIR only, 3: FIR only), its EQ-mode bit the IIR filter limit (15 instead of 22).
// rackpilot tells the tool of a change as it does: the hand-over file rewritten, then the
// change notice on the bridge.
TEST_F(PlotViewTest, EnteringTheDesignPageFitsTypeAndLimitsToTheChannel) {
    WizardWindow* w = Start();
    ASSERT_TRUE(w && w->PageDesign);
    DesignPage& d = *w->PageDesign;
    const Platform::AeqEngine& engine = *tool->Engine();
    // flags: bit 0 only a bypass changed, bit 1 the channel's mode changed.
    const auto changeChannel = [this, w](quint8 xover, bool fifteen, quint8 flags) {
        HandOverTest::Device dev;
        dev.Slot = kSlot;
        dev.Channel = 5;
        dev.Port = server->Port;
        dev.ProgramBytes = {{PF::kXoverMode + 1, xover},
                            {PF::kOutputEqMode, quint8(fifteen ? 0x02 : 0x00)}};
        ASSERT_TRUE(HandOverTest::Write(HandOver(), dev));
        QSignalSpy refreshed(w, &WizardWindow::DeviceChanged);
        ASSERT_TRUE(SendChangeNotice(flags));
        ASSERT_TRUE(QTest::qWaitFor([&refreshed] { return refreshed.count() == 1; }, 5000));
    };
    struct Case {
        quint8 xover;
        bool fifteen;
        qint16 type, after;
    };
    const Case kCases[] = {
        {0, false, 0, 0}, {0, false, 1, 1}, {0, true, 2, 2},  //
        {1, false, 0, 1}, {1, true, 1, 1},  {1, false, 2, 1},  //
        {3, true, 0, 0},  {3, false, 1, 0}, {3, false, 2, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.xover) << " type " << c.type);
        // The type is chosen with the mouse while the channel takes both; the filter count is
        // typed while the IIR frame shows.
        ASSERT_TRUE(OpenPanel(w, 2, 4));
        changeChannel(0, false, 0x01);
        ASSERT_TRUE(UserDriver::Click(d.CorrType.LabelSelCorr[2]));
        ASSERT_TRUE(UserDriver::Type(d.Iir.TextnFilterIIR, QStringLiteral("20")));
        ASSERT_TRUE(UserDriver::Click(d.CorrType.LabelSelCorr[std::size_t(c.type)]));
        ASSERT_EQ(w->DesignForm.AeqTypeParams.CorrType, c.type);
        ASSERT_EQ(engine.Inputs().iir.FilterCount, 20);

        ASSERT_TRUE(ShowPage(w, 1));
        TestSupport::MessageBoxes().Clear();
        changeChannel(c.xover, c.fifteen, 0x02);
        ASSERT_TRUE(ShowPage(w, 2));
        EXPECT_EQ(w->DesignForm.AeqTypeParams.CorrType, c.after);
        EXPECT_EQ(engine.Inputs().corrType, c.after);
        EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
        EXPECT_EQ(d.Fir.FirTapLimit, 512);
        EXPECT_EQ(d.Iir.IirFilterLimit, c.fifteen ? 15 : 22);
        EXPECT_EQ(engine.Inputs().iir.FilterCount, c.fifteen ? 15 : 20);
        EXPECT_EQ(d.Iir.TextnFilterIIR->text(), QString::number(c.fifteen ? 15 : 20));
    }

    // A change notice seen on the design page fits the design the same way at the next tick.
    changeChannel(0, false, 0x01);
    ASSERT_TRUE(UserDriver::Click(d.CorrType.LabelSelCorr[2]));
    ASSERT_EQ(w->DesignForm.AeqTypeParams.CorrType, 2);
    TestSupport::MessageBoxes().Clear();
    changeChannel(1, true, 0x01);  // a bypass only: no message
    EXPECT_EQ(w->DesignForm.AeqTypeParams.CorrType, 1);
    EXPECT_EQ(d.Iir.IirFilterLimit, 15);
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
}

// The toolbar's settings button opens the plot settings: the last run's colour file is the
// colours in use from the start; reset colours and Apply give every plot the defaults and rewrite
// the file; reset traces brings back the default shown traces and saves them.
TEST_F(PlotViewTest, SettingsButtonRecoloursEveryPlotAndResetsTheTraces) {
    TraceColorSet mine = kDefaultTraceColors;
    for (quint32& c : mine) c ^= 0x102030;
    ASSERT_TRUE(QDir().mkpath(Tmp(QString())));
    ASSERT_TRUE(SaveTraceColors(Tmp("TraceColor.tmp"), mine));
    WizardWindow* w = Start();
    ASSERT_TRUE(w);
    ASSERT_TRUE(ShowPage(w, 2));
    // Magnitude colours of each plot against the catalogue list of its family.
    const auto expectColours = [w] {
        const auto same = [](const TraceTables& t, const std::vector<quint32>& list) {
            const auto& colors = t.Kind(1).Colors;
            for (std::size_t i = 0; i < colors.size() && i < list.size(); ++i)
                if (colors[i].Color != list[i]) return false;
            return !colors.empty();
        };
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(
                same(w->DesignPlots[std::size_t(i)]->Traces(), w->PlotState.DesignColorsMagn));
            EXPECT_TRUE(
                same(w->ListenPlots[std::size_t(i)]->Traces(), w->PlotState.ListenColorsMagn));
            EXPECT_TRUE(
                same(w->VerifyPlots[std::size_t(i)]->Traces(), w->PlotState.VerifyColorsMagn));
        }
    };
    EXPECT_EQ(w->PlotState.TraceColors, mine);
    const std::vector<quint32> customMagn = w->PlotState.DesignColorsMagn;

    // No trace file yet: the defaults. A file that hides every magnitude trace of plot 0,
    // written while the measure page is up, is read on entering the design page.
    const KindValues defaults = w->DesignPlots[0]->Traces().ShownValues();
    KindValues hidden = defaults;
    for (qint16& v : hidden[1]) v = 0;
    ASSERT_TRUE(ShowPage(w, 1));
    ASSERT_TRUE(Platform::SaveWholeFile(Tmp("PlotTraces0.tmp"), EncodeTraceValues(hidden)));
    ASSERT_TRUE(ShowPage(w, 2));
    ASSERT_EQ(w->DesignPlots[0]->Traces().ShownValues(), hidden);

    TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::Yes);  // apply the colours
    TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::Yes);  // reset the traces
    bool seen = false;
    UserDriver::WhenModal([&seen](QWidget* dialog) {
        auto* d = qobject_cast<PlotSettingsDialog*>(dialog);
        if (!d) return;
        seen = true;
        EXPECT_TRUE(UserDriver::Click(d->ButtonResetColor()));
        // The dialog's one-second tick marks the edit as pending: APPLY blinks.
        EXPECT_TRUE(QTest::qWaitFor([d] { return d->ButtonApply()->Status() == 1; }, 3000));
        EXPECT_TRUE(UserDriver::Click(d->ButtonApply()));
        EXPECT_TRUE(UserDriver::Click(d->ButtonResetTraces()));
        EXPECT_TRUE(UserDriver::Click(d->ButtonExit()));
    });
    ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ToolbarSettings"))));
    ASSERT_TRUE(seen);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown().size(), 2u);

    EXPECT_EQ(w->PlotState.TraceColors, kDefaultTraceColors);
    EXPECT_NE(w->PlotState.DesignColorsMagn, customMagn);
    expectColours();
    const auto file = Platform::ReadWholeFile(Tmp("TraceColor.tmp"));
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, EncodeTraceColors(kDefaultTraceColors));

    EXPECT_EQ(w->DesignPlots[0]->Traces().ShownValues(), defaults);
    const auto traces = Platform::ReadWholeFile(Tmp("PlotTraces0.tmp"));
    ASSERT_TRUE(traces);
    EXPECT_EQ(DecodeTraceShown(*traces, w->DesignPlots[0]->Traces().Counts()), defaults);
}

// A colour picked for "AEQ" in the running tool: Escape and Cancel drop it, Apply gives it to the
// AEQ traces of every plot and to the colour file, and the next start, here in Chinese, begins
// with it. The dialog sweeps clean in both languages.
TEST_F(PlotViewTest, APickedColourReachesThePlotsOnlyThroughApplyAndOutlivesARestart) {
    const quint32 picked = 0x1E140A;  // 10, 20, 30
    const quint32 aeqDefault = kDefaultTraceColors[3];
    // The colours of the "AEQ" traces of every design and listen plot: legend texts, and drawn
    // colours of traces that have data.
    const auto aeqColours = [](WizardWindow* w) {
        std::set<quint32> out;
        const auto add = [&out](const TraceTables& t) {
            const KindTraces& k = t.Kind(1);
            for (std::size_t i = 0; i < k.Table.size() && i < k.Colors.size(); ++i)
                if (k.Table[i].Name == QLatin1String("AEQ")) {
                    if (k.Colors[i].ColorSet) out.insert(k.Colors[i].Color);  // drawn
                    out.insert(k.Table[i].ColorText.toUInt());
                }
        };
        for (std::size_t i = 0; i < 3; ++i) {
            add(w->DesignPlots[i]->Traces());
            add(w->ListenPlots[i]->Traces());
        }
        return out;
    };
    const auto open = [](WizardWindow* w, const std::function<void(PlotSettingsDialog*)>& act) {
        bool seen = false;
        UserDriver::WhenModal([&](QWidget* dialog) {
            auto* s = qobject_cast<PlotSettingsDialog*>(dialog);
            ASSERT_NE(s, nullptr);
            seen = true;
            act(s);
        });
        EXPECT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ToolbarSettings"))));
        EXPECT_TRUE(seen);
    };
    const auto blinks = [](PlotSettingsDialog* s) {
        return QTest::qWaitFor([s] { return s->ButtonApply()->Status() == 1; }, 3000);
    };

    WizardWindow* w = Start();
    ASSERT_TRUE(w);
    ASSERT_TRUE(ShowPage(w, 2));
    ASSERT_EQ(aeqColours(w), std::set<quint32>{aeqDefault});

    // Picked through the trace's name, then Escape: nothing reaches the plots or the file.
    open(w, [&](PlotSettingsDialog* s) {
        EXPECT_EQ(s->windowTitle(), "AEQ Settings");
        EXPECT_TRUE(UserDriver::Sweep(s));
        PickColour(s->TraceLabel(3));
        EXPECT_EQ(s->BoxColor(3), Platform::ColorFromVb(picked));
        EXPECT_TRUE(UserDriver::Key(s, Qt::Key_Escape));
    });
    EXPECT_EQ(w->PlotState.TraceColors, kDefaultTraceColors);
    EXPECT_EQ(aeqColours(w), std::set<quint32>{aeqDefault});
    EXPECT_FALSE(QFile::exists(Tmp("TraceColor.tmp")));

    // Reopened it shows the colours in use; picked through the box, Cancel (Yes) takes it back;
    // picked again, Apply (Yes) gives it to the plots and the file.
    open(w, [&](PlotSettingsDialog* s) {
        EXPECT_EQ(s->BoxColor(3), Platform::ColorFromVb(aeqDefault));
        PickColour(s->ColorBox(3));
        ASSERT_TRUE(blinks(s));
        TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::Yes);
        EXPECT_TRUE(UserDriver::Click(s->ButtonCancel()));
        EXPECT_EQ(s->BoxColor(3), Platform::ColorFromVb(aeqDefault));
        EXPECT_EQ(aeqColours(w), std::set<quint32>{aeqDefault});
        PickColour(s->ColorBox(3));
        ASSERT_TRUE(blinks(s));
        TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::Yes);
        EXPECT_TRUE(UserDriver::Click(s->ButtonApply()));
        EXPECT_EQ(aeqColours(w), std::set<quint32>{picked});
        EXPECT_TRUE(UserDriver::Click(s->ButtonExit()));
    });
    EXPECT_EQ(TestSupport::MessageBoxes().Shown().size(), 2u);
    TraceColorSet mine = kDefaultTraceColors;
    mine[3] = picked;
    EXPECT_EQ(w->PlotState.TraceColors, mine);
    const auto file = Platform::ReadWholeFile(Tmp("TraceColor.tmp"));
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, EncodeTraceColors(mine));

    // The next start, in Chinese.
    EndTool(tool);
    ASSERT_TRUE(StartInChinese());
    w = tool->Wizard();
    ASSERT_TRUE(Exposed(w));
    ASSERT_TRUE(ShowPage(w, 2));
    EXPECT_EQ(w->PlotState.TraceColors, mine);
    EXPECT_EQ(aeqColours(w), std::set<quint32>{picked});
    open(w, [&](PlotSettingsDialog* s) {
        EXPECT_EQ(s->windowTitle(), QString::fromUtf8("AEQ 设置"));
        EXPECT_TRUE(UserDriver::Sweep(s));
        EXPECT_EQ(s->BoxColor(3), Platform::ColorFromVb(picked));
        EXPECT_TRUE(UserDriver::Click(s->ButtonExit()));
    });
}

// A colour file that cannot be written: Apply still recolours the plots, and the user is told in
// the tool's language that the next start will not find the colours.
TEST_F(PlotViewTest, AColourFileThatCannotBeWrittenIsReportedInTheUsersLanguage) {
    ASSERT_TRUE(QDir().mkpath(Tmp("TraceColor.tmp")));
    ASSERT_TRUE(StartInChinese());
    WizardWindow* w = tool->Wizard();
    ASSERT_TRUE(Exposed(w));
    bool seen = false;
    UserDriver::WhenModal([&seen](QWidget* dialog) {
        auto* s = qobject_cast<PlotSettingsDialog*>(dialog);
        ASSERT_NE(s, nullptr);
        seen = true;
        PickColour(s->ColorBox(3));
        ASSERT_TRUE(QTest::qWaitFor([s] { return s->ButtonApply()->Status() == 1; }, 3000));
        TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::Yes);
        EXPECT_TRUE(UserDriver::Click(s->ButtonApply()));
        EXPECT_TRUE(UserDriver::Click(s->ButtonExit()));
    });
    ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ToolbarSettings"))));
    ASSERT_TRUE(seen);
    EXPECT_EQ(w->PlotState.TraceColors[3], 0x1E140Au);
    const auto& shown = TestSupport::MessageBoxes().Shown();
    ASSERT_EQ(shown.size(), 2u);  // the Apply question, then the failure
    EXPECT_EQ(shown[1].Text, QString::fromUtf8("无法写入曲线颜色，下次启动时将无法恢复。"));
    EXPECT_EQ(shown[1].Title, QString::fromUtf8("错误"));
}

}  // namespace
