// Group EQ in the running program: the band count chosen in the add-group dialog bounds every
// group band edit, group records from a session are range-checked before anything is sent, a
// member row opens the edit window as EDIT does, and the group plot reads out a dragged handle
// and keeps a band's gain through a sideways drag.
#include <QAction>
#include <QFileInfo>
#include <QSignalSpy>
#include <cmath>
#include <complex>

#include "common/device/qvalues.h"
#include "common/widgets/choicebox.h"
#include "common/widgets/flatpushbutton.h"
#include "common/widgets/updownstepper.h"
#include "rackpilot/app/tests/editprogramfixture.h"
#include "rackpilot/dspmath/filtermath.h"
#include "rackpilot/groups/groupeqplot.h"
#include "rackpilot/groups/grouping.h"
#include "rackpilot/groups/groupmembersdialog.h"
#include "rackpilot/groups/groupwindow.h"
#include "rackpilot/groups/groupwindows.h"
#include "rackpilot/link/groupservices.h"
#include "rackpilot/link/sessionfiles.h"
#include "rackpilot/link/starttables.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/mainwin/mainstate.h"
#include "rackpilot/plots/channelplotwindow.h"
#include "rackpilot/plots/responseplot.h"
#include "rackpilot/widgets/inputpeqeditor.h"

namespace {
namespace PF = DeviceTables::ProgramField;

class GroupEqTest : public EditProgramTest {
protected:
    void Connect() {
        PutDeviceState();
        ListSimulator();
        ConnectThroughToolbar(1);
        ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
        sim.ClearLog();
        TestSupport::MessageBoxes().Clear();
    }

    // Group g in use with inputs of the simulator, as a session or project brings it.
    void MakeGroup(qint16 g, std::initializer_list<qint16> inputs, qint16 peqCount) {
        GroupRecord& r = Main().Groups.GroupTable[g];
        r.Name = QStringLiteral("G%1").arg(g);
        r.InUse = -1;
        r.PeqCount = peqCount;
        for (qint16 i : inputs) {
            r.Members[kSlot * 4 + i] = -1;
            r.ChannelWords[kSlot + 33 * i] = -1;
        }
    }

    GroupWindow* ShowWindow(qint16 g) {
        app->MainWindow().GroupServices.ShowGroupWindow(g);
        GroupWindow* w = app->GroupWindows().Existing(g);
        EXPECT_NE(w, nullptr);
        if (w) {
            EXPECT_TRUE(UserDriver::WaitShown(w));
        }
        return w;
    }

    // An input of the simulator as the add-group dialog names it.
    static QString Channel(const char* letter) {
        return DeviceTables::DeviceTable[kSlot].Name + " CH-" + letter + " 127.0.0.1";
    }

    // The bands of the PEQ band frames sent for input i.
    std::vector<int> BandsSent(int input) const {
        std::vector<int> out;
        for (const auto& f : sim.Frames())
            if (f.size() == 13 && f[3] == DeviceLink::CmdPeqBand && f[5] == input)
                out.push_back(f[6]);
        return out;
    }
};

// ADD with a band count asks before the group's flat bands replace the members' own: No keeps
// the dialog open with nothing sent, Yes sends the bands. The count then bounds every group band
// edit: FLAT leaves a member's band beyond it alone.
TEST_F(GroupEqTest, TheChosenBandCountBoundsTheGroupAndFlatLeavesTheMembersOwnBands) {
    const int band9 = 4 * 9;  // band 9 of input 0: the member's own, 1 kHz at +5 dB
    program[PF::kInPeqFreqHigh + band9] = 0x03;
    program[PF::kInPeqFreqLow + band9] = 0xE8;
    program[PF::kInPeqQ + band9] = 21;
    program[PF::kInPeqGain + band9] = 40;
    Connect();

    bool added = false;
    UserDriver::WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<GroupMembersDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(UserDriver::Click(dialog->ImageCheckChn(4 * kSlot + 0)));
        ASSERT_TRUE(UserDriver::Click(dialog->ImageCheckChn(4 * kSlot + 1)));
        EXPECT_EQ(dialog->LabelMaxFilter()->text(), "0");
        UpDownStepper* count = dialog->UpDownMaxFilter();
        ASSERT_TRUE(UserDriver::Click(count, QPoint(count->width() * 3 / 4, count->height() / 2)));
        EXPECT_EQ(dialog->LabelMaxFilter()->text(), "7");
        EXPECT_EQ(dialog->ComboSync()->MyCaption, "Flat");
        for (auto answer : {Platform::MsgResult::No, Platform::MsgResult::Yes}) {
            TestSupport::MessageBoxes().Clear();
            TestSupport::MessageBoxes().QueueAnswer(answer);
            ASSERT_TRUE(UserDriver::Click(dialog->Button(0)));  // ADD
            ASSERT_EQ(BoxTexts().size(), 1u);
            EXPECT_TRUE(BoxTexts()[0].startsWith(InstalledText("StrGroupReplacesBands").arg(7)));
            EXPECT_TRUE(BoxTexts()[0].contains(Channel("B")));
            if (answer == Platform::MsgResult::No) {
                EXPECT_TRUE(dialog->isVisible());
                EXPECT_EQ(Main().Groups.GroupTable[0].InUse, 0);
                EXPECT_TRUE(Sent().isEmpty());
            }
        }
        added = true;
    });
    ASSERT_TRUE(UserDriver::Click(Main().ImageButton[7]));  // add group
    ASSERT_TRUE(added);
    EXPECT_EQ(Main().Groups.GroupTable[0].PeqCount, 7);
    for (int input : {0, 1}) {
        SCOPED_TRACE(input);
        EXPECT_EQ(BandsSent(input), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    }

    GroupWindow* w = app->GroupWindows().Existing(0);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(UserDriver::WaitShown(w));
    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Click(w->GroupPeq()->FlatButton()));
    for (int input : {0, 1}) {
        SCOPED_TRACE(input);
        for (int b : BandsSent(input)) EXPECT_LT(b, 7);
    }
    EXPECT_EQ(DeviceTables::ProgramImages[kSlot][PF::kInPeqGain + band9], 40);
}

// A new group started from its member's channel takes that channel's bands: nothing to replace,
// so no question and no band sent; the group window shows the member's +5 dB bell as band 1.
TEST_F(GroupEqTest, ANewGroupStartedFromItsMembersChannelKeepsTheMembersOwnBands) {
    program[PF::kInPeqFreqHigh] = 0x03;  // input A, band 0: 1 kHz, +5 dB
    program[PF::kInPeqFreqLow] = 0xE8;
    program[PF::kInPeqQ] = 21;
    program[PF::kInPeqGain] = 40;
    Connect();
    const QString a = Channel("A");
    ASSERT_TRUE(UserDriver::ClickIntoDialog(Main().ImageButton[7], [&a](QWidget* modal) {
        auto* dialog = qobject_cast<GroupMembersDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(UserDriver::Click(dialog->ImageCheckChn(4 * kSlot + 0)));
        UpDownStepper* count = dialog->UpDownMaxFilter();
        ASSERT_TRUE(UserDriver::Click(count, QPoint(count->width() * 3 / 4, count->height() / 2)));
        QStringList offered;
        UserDriver::WhenPopup([&](QWidget* popup) {
            for (QAction* a : popup->actions()) offered << a->text();
            EXPECT_TRUE(UserDriver::ChooseMenuItem(a));
        });
        ASSERT_TRUE(UserDriver::Click(dialog->ComboSync()));
        EXPECT_EQ(offered, (QStringList{"Flat", a}));  // flat and the ticked channels
        EXPECT_EQ(dialog->ComboSync()->MyCaption, a);
        EXPECT_EQ(dialog->SyncSource(), 4 * kSlot + 0);
        ASSERT_TRUE(UserDriver::Click(dialog->Button(0)));  // ADD
    }));
    EXPECT_TRUE(BoxTexts().isEmpty()) << BoxTexts().join(" | ").toStdString();
    const GroupRecord& r = Main().Groups.GroupTable[0];
    ASSERT_EQ(r.InUse, -1);
    EXPECT_EQ(r.PeqCount, 7);
    EXPECT_EQ(Grouping::GroupBand(r, 0), (std::array<quint8, 5>{0, 0x03, 0xE8, 21, 40}));
    EXPECT_TRUE(BandsSent(0).empty());
    EXPECT_EQ(DeviceTables::ProgramImages[kSlot][PF::kInPeqGain], 40);
}

TEST_F(GroupEqTest, AnOutOfRangeSessionGroupIsRefusedWithAMessageAndSendsNothing) {
    struct Case {
        const char* what;
        std::function<void(GroupRecord&)> spoil;
    };
    const Case cases[] = {
        {"gain code 250", [](GroupRecord& r) { r.Gain = 250; }},
        {"filter type 200", [](GroupRecord& r) { r.PeqType[2] = 200; }},
        {"band count 13", [](GroupRecord& r) { r.PeqCount = 13; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Grouping::ResetAllGroups(Main().Groups);
        MakeGroup(0, {0, 1}, 3);
        c.spoil(Main().Groups.GroupTable[0]);
        ASSERT_TRUE(DeviceSlots::SaveSession(Folders().AppPath, Main().Groups,
                                             Main().Curves.DeviceHooks, Main().LastPath(),
                                             Main().Language.Table().Language)
                        .isEmpty());

        app.reset();
        splash.reset();
        ResetGlobals();
        TestSupport::MessageBoxes().Clear();
        ASSERT_TRUE(Start());
        EXPECT_EQ(BoxTexts(), QStringList{InstalledText("StrWrongFileFormat") + "\r\ntmpPrj.grp"});
        EXPECT_EQ(Main().Groups.GroupTable[0].InUse, 0);
        EXPECT_EQ(app->GroupWindows().Existing(0), nullptr);

        sim.ClearLog();
        ListSimulator();
        ConnectThroughToolbar(1);
        for (const auto& f : sim.Frames())  // no gain, mute or PEQ band reached the amplifier
            EXPECT_TRUE(f[3] != 0x03 && f[3] != 0x04 && f[3] != DeviceLink::CmdPeqBand)
                << ProgramTesting::Hex(f).toStdString();
    }
}

TEST_F(GroupEqTest, AMemberRowOpensTheEditWindowWithItsPlotDocked) {
    Connect();
    MakeGroup(0, {2}, 1);
    GroupWindow* w = ShowWindow(0);
    ASSERT_NE(w, nullptr);
    const qint16 row = 4 * kSlot + 2;
    ASSERT_NE(w->LabelCh(row), nullptr);
    EXPECT_EQ(w->LabelCh(row)->text(), "CH C");
    EXPECT_LE(w->LabelCh(row)->fontMetrics().horizontalAdvance("CH C"), w->LabelCh(row)->width());

    ASSERT_FALSE(app->EditWindow().IsOpen());
    ASSERT_TRUE(UserDriver::DoubleClick(w->LabelDev(row)));
    ASSERT_TRUE(app->EditWindow().IsOpen());
    EXPECT_EQ(Main().Slots().EditChannel[kSlot], 2);
    ChannelPlotWindow* plot = W().PlotWindow();
    ASSERT_NE(plot, nullptr);
    EXPECT_TRUE(plot->isVisible());
    EXPECT_EQ(plot->parentWidget(), W().FrameParPlot);
}

TEST_F(GroupEqTest, TheGroupPlotReadsOutADraggedBandAndQHandle) {
    Connect();
    MakeGroup(0, {0}, 2);
    GroupWindow* w = ShowWindow(0);
    ASSERT_NE(w, nullptr);
    GroupEqPlot* plot = w->PlotEqGroup();
    ASSERT_TRUE(UserDriver::Click(plot->LabelCursor()));  // handles on
    QLabel* handle = plot->BandHandle(0);
    ASSERT_TRUE(handle->isVisible());
    EXPECT_TRUE(UserDriver::Sweep(w));
    // Neither CURSOR nor a held handle's read-out covers a picture button.
    ASSERT_TRUE(UserDriver::Press(handle));
    EXPECT_TRUE(plot->Plot()->LabelShowAxis->isVisible());
    const ResponsePlot* picture = plot->Plot();
    for (QWidget* button :
         std::initializer_list<QWidget*>{picture->ImageToOriginal, picture->ImageZoomX[0],
                                         picture->ImageZoomX[1], picture->ImageShiftY[0],
                                         picture->ImageShiftY[1]})
        EXPECT_TRUE(UserDriver::Reachable(button));
    EXPECT_TRUE(UserDriver::Reachable(plot->LabelCursor()));
    ASSERT_TRUE(UserDriver::Release(handle));

    // The read-out as each reported step leaves it (the release hides it again).
    QStringList duringBand, duringQ;
    QObject::connect(plot, &GroupEqPlot::BandCursorMoved, plot, [&] {
        QLabel* r = plot->Plot()->LabelShowAxis;
        duringBand << r->text();
    });
    QObject::connect(plot, &GroupEqPlot::QCursorMoved, plot, [&] {
        QLabel* r = plot->Plot()->LabelShowAxis;
        duringQ << r->text();
    });
    const QPoint c(handle->width() / 2, handle->height() / 2);
    ASSERT_TRUE(UserDriver::Drag(handle, c, c + QPoint(30, -20)));
    ASSERT_FALSE(duringBand.isEmpty());
    for (const QString& t : duringBand) {
        EXPECT_TRUE(t.startsWith("Freq=")) << t.toStdString();
        EXPECT_TRUE(t.contains("Hz; Gain=") && t.contains("dB; Q=")) << t.toStdString();
    }
    EXPECT_FALSE(plot->Plot()->LabelShowAxis->isVisible());  // hidden at the release

    QLabel* q = plot->QHandle(0);
    ASSERT_TRUE(q->isVisible());
    const QPoint qc(q->width() / 2, q->height() / 2);
    ASSERT_TRUE(UserDriver::Drag(q, qc, qc + QPoint(15, 0)));
    ASSERT_FALSE(duringQ.isEmpty());
    EXPECT_TRUE(duringQ.front().startsWith("Freq=")) << duringQ.front().toStdString();
    EXPECT_TRUE(duringQ.front().contains("; Q=")) << duringQ.front().toStdString();
    EXPECT_FALSE(plot->Plot()->LabelShowAxis->isVisible());
}

// A group band typed in the group's editor and then dragged only sideways keeps its gain on
// every member, whatever pixel row the gain falls on.
TEST_F(GroupEqTest, AGroupHandleDraggedSidewaysKeepsTheTypedGain) {
    Connect();
    MakeGroup(0, {0}, 1);
    GroupWindow* w = ShowWindow(0);
    ASSERT_NE(w, nullptr);
    GroupEqPlot* plot = w->PlotEqGroup();
    ASSERT_TRUE(UserDriver::Click(plot->LabelCursor()));  // handles on
    QLabel* handle = plot->BandHandle(0);
    const PeqEditorBase::Row& band0 = w->GroupPeq()->RowControls(0);
    for (int index = 0; index <= 60; ++index) {
        const double gain = index / 2.0 - 15;
        SCOPED_TRACE(gain);
        ASSERT_TRUE(UserDriver::Type(band0.TextPeqFreq, "1000"));
        ASSERT_TRUE(UserDriver::Type(band0.TextPeqGain, QString::number(gain)));
        ASSERT_EQ(Main().Groups.GroupTable[0].PeqGain[0], index);
        const QPoint grab(handle->width() / 2, handle->height() / 2);
        ASSERT_TRUE(UserDriver::Drag(handle, grab, grab + QPoint(24, 0)));
        EXPECT_EQ(Main().Groups.GroupTable[0].PeqGain[0], index);
        EXPECT_EQ(DeviceTables::ProgramImages[kSlot][PF::kInPeqGain], index);  // input A's band 0
    }
}
}  // namespace

namespace {

// The group plot draws the group's typed bell as the textbook peak filter at 48 kHz.
TEST_F(GroupEqTest, TheGroupPlotDrawsTheTypedBell) {
    Connect();
    MakeGroup(0, {0, 1}, 3);
    GroupWindow* w = ShowWindow(0);
    ASSERT_NE(w, nullptr);
    const auto& row = w->GroupPeq()->RowControls(1);
    ASSERT_TRUE(UserDriver::Type(row.TextPeqFreq, "1000"));
    ASSERT_TRUE(UserDriver::Type(row.TextPeqGain, "6"));
    ASSERT_TRUE(UserDriver::Type(row.TextPeqQ, "1"));
    const GroupRecord& r = Main().Groups.GroupTable[0];
    ASSERT_EQ(r.PeqGain[1], 42);
    const double q = Platform::kDeviceQValues[r.PeqQ[1] + 5];
    const double k = std::tan(M_PI * 1000 / 48000), v = std::pow(10, 6 / 20.0);
    const double qe = q * FilterMath::BellPoly(1, 6);
    const double d = 1 + k / qe + k * k;
    const double b0 = (1 + v * k / qe + k * k) / d, b1 = 2 * (k * k - 1) / d,
                 b2 = (1 - v * k / qe + k * k) / d, a1 = 2 * (k * k - 1) / d,
                 a2 = (1 - k / qe + k * k) / d;
    ResponsePlot* plot = w->PlotEqGroup()->Plot();
    const auto& points = plot->Pic->Traces().at(0).Points;
    for (double f : {100.0, 500.0, 1000.0, 2000.0, 8000.0}) {
        SCOPED_TRACE(f);
        const std::complex<double> z = std::polar(1.0, -2 * M_PI * f / 48000);
        const double db = 20 * std::log10(std::abs((b0 + b1 * z + b2 * z * z) /
                                                   (1.0 + a1 * z + a2 * z * z)));
        const double x = plot->Engine().FreqToX(f);
        QPoint best = points.at(0);
        for (const QPoint& p : points)
            if (std::abs(p.x() - x) < std::abs(best.x() - x)) best = p;
        EXPECT_NEAR(best.y(), plot->Engine().ValueToY(db), 3.0);
    }
}

}  // namespace
