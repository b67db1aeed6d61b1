// The edit window against the simulator: opening, pages, population, close protocol.
#include <QSignalSpy>

#include "common/widgets/flatpushbutton.h"
#include "rackpilot/dynamics/gainfader.h"
#include "rackpilot/dynamics/peaklimiterpanel.h"
#include "rackpilot/dynamics/rmscompressorpanel.h"
#include "rackpilot/editwin/inputstrip.h"
#include "rackpilot/editwin/outputstrip.h"
#include "rackpilot/editwin/stripcontrols.h"
#include "rackpilot/editwin/tests/editwinfixture.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/plots/channelplotwindow.h"
#include "rackpilot/widgets/editpagebar.h"
#include "rackpilot/widgets/inputpeqeditor.h"
#include "rackpilot/widgets/outputpeqeditor.h"

namespace {
// The page frame drawn on top: the last raised of the four.
int TopPage(const DeviceEditWindow& w) {
    // Qt's raise() moves a widget to the end of its parent's children list, so the highest index
    // among the four frames is the one painted last. A frame that is not a child of Body gives -1
    // from indexOf and can never win.
    const QObjectList& order = w.Body->children();
    int top = -1;
    qsizetype at = -1;
    for (int i = 0; i < 4; ++i)
        if (order.indexOf(w.FramePage[i]) > at) {
            at = order.indexOf(w.FramePage[i]);
            top = i;
        }
    return top;
}

QString GainText(GainFader* g) { return g->ValueBox(0)->text(); }
}  // namespace

TEST_F(EditWinTest, OpeningShowsTitleAndRoutingPageAndNothingReachesTheDevice) {
    ListDevice(2, 7);
    ASSERT_EQ(DeviceLink::TcpLink.Connect(2, "127.0.0.1", sim.Port(), 2000), 0);
    DeviceTables::DeviceTable[2].BusId = 1;
    // Clearing the log after the second connection keeps connection traffic out of the empty-log
    // check at the end.
    sim.ClearLog();

    Open(kDev);
    EXPECT_TRUE(host->IsOpen());
    EXPECT_EQ(W().windowTitle(), "AMP1 - IP:127.0.0.1 - P3: BAR");
    EXPECT_EQ(slotState.EditChannel[kDev], 9);
    EXPECT_EQ(TopPage(W()), 2);
    EXPECT_EQ(DeviceTables::DeviceTable[kDev].EditOpen, -1);
    // Ends on page 5 rather than 9, so that slot 1 remembers a page different from slot 2's and
    // the re-targeting below can tell the two apart.
    for (qint16 page = 0; page <= 9; ++page) W().Pages().ChangePages(kDev, page);
    W().Pages().ChangePages(kDev, 5);
    Open(2);  // re-targeted: the other device comes up on its own page
    EXPECT_EQ(W().Slots.CurrentDevice, 2);
    EXPECT_EQ(slotState.EditChannel[2], 9);
    Open(kDev);
    // The page is kept per slot: showing slot 2 on page 9 has left slot 1's 5 alone.
    EXPECT_EQ(slotState.EditChannel[kDev], 5);
    EXPECT_EQ(slotState.SelChannel[kDev], 5);
    W().close();
    EXPECT_FALSE(host->IsOpen());
    EXPECT_TRUE(sim.Frames().empty());
    EXPECT_EQ(DeviceLink::CommDisabled, 0);
}

// Link 2 puts "IP:" before the address and 0 shows USB alone. Link 255 leaves the part between the
// dashes empty although an address is set, hence the two spaces. The window stays open between
// cases, so Show must rebuild the title of an open window too.
TEST_F(EditWinTest, TitleByLinkKind) {
    struct Case {
        qint16 link;
        QString address, title;
    };
    const Case kCases[] = {{2, "10.0.0.5", "AMP1 - IP:10.0.0.5 - P3: BAR"},
                           {0, "USB", "AMP1 - USB - P3: BAR"},
                           {255, "10.0.0.5", "AMP1 -  - P3: BAR"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.link);
        DeviceTables::DeviceTable[kDev].Link = c.link;
        DeviceTables::DeviceTable[kDev].Address = c.address;
        Open(kDev);
        EXPECT_EQ(W().windowTitle(), c.title);
    }
}

// Every page of a four-output (2) and a two-output (7) model shows the fixture's values.
TEST_F(EditWinTest, EveryPageShowsTheDevicesValues) {
    for (qint16 model : {2, 7}) {
        SCOPED_TRACE(model);
        ListDevice(kDev, model);
        // The previous model's run leaves the slot on its last output page (7 after the
        // four-output model), so the page is put back for an equal start.
        slotState.EditChannel[kDev] = 9;
        Open(kDev);
        const int channels = model == 2 ? 4 : 2;
        // Faders 0..3 are the inputs and 4..7 the outputs. For c = 4 the fixture stores 600 - 10 *
        // 5 = 550, shown as -5.
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(GainText(W().GainFaders[c]), QString::number(-(c + 1))) << c;
        for (int i = 0; i < 8; ++i) {
            // Cells alternate between the two mix rows, with the column advancing every second
            // cell. For i = 5, a = 1 and b = 2: the fixture byte is 12 without the 0x80 on bit, so
            // the cell reads -18 and is off.
            const int a = i % 2, b = i / 2;
            EXPECT_EQ(W().MixerCells[i]->Text(), QString::number((a == 0 ? -10 : -20) + b)) << i;
            EXPECT_EQ(W().MixerCells[i]->Status(), a == 0 ? 1 : 0) << i;
        }
        for (int c = 0; c < channels; ++c) {
            EXPECT_EQ(W().BlockInp[c]->NameLabel()->text(), QString("IN %1").arg(c));
            EXPECT_EQ(W().BlockOut[c]->NameLabel()->text(), QString("OUT %1").arg(c));
        }
        QStringList thresholds;
        // Fader 8, the PEQ editors and the delay box are shared by the channel pages, so each page
        // change must reload them. Page c is input c and page 4 + c is output c: page 5 is output
        // 1, with gain -6 and band 0 at 600 Hz.
        for (int c = 0; c < channels; ++c) {
            W().Pages().ChangePages(kDev, qint16(c));
            EXPECT_EQ(GainText(W().GainFaders[8]), QString::number(-(c + 1)));
            EXPECT_EQ(W().InpPeq->RowControls(0).TextPeqFreq->text(),
                      QString::number(100 * (c + 1)));
            W().Pages().ChangePages(kDev, qint16(4 + c));
            EXPECT_EQ(GainText(W().GainFaders[8]), QString::number(-(c + 5)));
            EXPECT_EQ(W().OutPeq->RowControls(0).TextPeqFreq->text(),
                      QString::number(100 * (c + 5)));
            EXPECT_EQ(W().TextDly->text(), QString::number(c + 1));
            thresholds << W().OutRmsCmp->ValueBox(0)->text() + "/" +
                              W().OutPeakLimiter->ValueBox(0)->text();
        }
        // Only distinctness is checked here: a page still showing its predecessor's compressor and
        // limiter thresholds would yield a duplicate and a shorter list.
        thresholds.removeDuplicates();
        EXPECT_EQ(thresholds.size(), channels) << thresholds.join(' ').toStdString();
        W().close();
    }
    EXPECT_TRUE(sim.Frames().empty());
}

TEST_F(EditWinTest, PagesSelectChannelsAndTheOutputEqView) {
    Open(kDev);
    W().Pages().ChangePages(kDev, 2);
    EXPECT_EQ(TopPage(W()), 0);
    EXPECT_FALSE(W().FrameInOut[0]->isHidden());
    W().Pages().ChangePages(kDev, 8);  // the level page keeps the selected channel
    EXPECT_EQ(TopPage(W()), 1);
    EXPECT_EQ(slotState.SelChannel[kDev], 2);
    // The flag is indexed by page number, so 6 is output 2. It is set before the page change
    // because that is when the frame is chosen.
    DeviceTables::ProgramLists[kDev].EqOpen[6] = 1;
    W().Pages().ChangePages(kDev, 6);
    // isHidden() reports the widget's own state, whatever its ancestors do, so the check does not
    // depend on the window being on screen.
    EXPECT_TRUE(W().FrameInOut[2]->isVisibleTo(&W()) || !W().FrameInOut[2]->isHidden());
    EXPECT_TRUE(W().FrameInOut[1]->isHidden());
    W().BtnEqOpen[1]->Click();  // back to the standard frame, for this output only
    EXPECT_EQ(DeviceTables::ProgramLists[kDev].EqOpen[6], 0);
    EXPECT_TRUE(W().FrameInOut[2]->isHidden());
    // A title of output strip 2 opens page 6.
    W().Pages().ChangePages(kDev, 9);
    // Emitting the strip's signal stands in for a mouse click. The detour over page 9 matters: the
    // slot was already on 6, and the check below would otherwise pass without any navigation.
    emit W().BlockOut[2]->BlockTitleClick(4);
    EXPECT_EQ(slotState.EditChannel[kDev], 6);
    // In standby the page frames stay behind the standby page.
    DeviceTables::DeviceSettings[kDev][SF::kStandby] = 1;
    W().Pages().ChangePages(kDev, 1);
    EXPECT_EQ(TopPage(W()), 3);
    EXPECT_TRUE(sim.Frames().empty());
}

// Each bypass byte holds one bit per output. Page 5 is output 1, whose bit is 0x02: set means
// bypassed, giving status 0 and "OFF"; clear gives status 1 and "ON".
TEST_F(EditWinTest, OutputBypassButtonsAreCaptionedByTheirState) {
    struct Case {
        quint8 bits;
        qint16 peqStatus;
        const char* peqCaption;
        const char* firCaption;
    };
    const Case kCases[] = {{0x00, 1, "ON", "ON"}, {0x02, 0, "OFF", "OFF"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.bits);
        DeviceTables::ProgramImages[kDev][PF::kOutputPeqBypass] = c.bits;
        DeviceTables::ProgramImages[kDev][PF::kTargetPeqBypass] = c.bits;
        DeviceTables::ProgramImages[kDev][PF::kFirBypass] = c.bits;
        // Must precede Open, which brings the window up on the page remembered for the slot.
        slotState.EditChannel[kDev] = 5;
        Open(kDev);
        for (FlatPushButton* b : {W().BtnOutPEQByp, W().BtnOutTargetPEQByp}) {
            EXPECT_EQ(b->Status(), c.peqStatus);
            EXPECT_EQ(b->Caption(), c.peqCaption);
        }
        EXPECT_EQ(W().BtnFirByp->Caption(), c.firCaption);
    }
}

TEST_F(EditWinTest, LockTooltipsKeepTheirStateAcrossALanguageChange) {
    DeviceTables::DeviceSettings[kDev][SF::kUiLock] = 1;
    DeviceTables::DeviceSettings[kDev][SF::kFrontPanelLock] = 1;
    DeviceTables::ProgramLists[kDev].AdminState = 1;
    // Expected texts come from the same language table, so these checks prove that the key for the
    // locked or logged-in state is used, not its wording.
    for (qint16 shown : {0, 1}) {
        SCOPED_TRACE(shown);
        language.SetLanguage(shown);
        Open(kDev);
        EXPECT_EQ(W().ToolbarImages[EditToolbar::UiLock]->toolTip(),
                  language.Table().Text("StrUnLockGUI"));
        EXPECT_EQ(W().ToolbarImages[EditToolbar::FrontPanelLock]->toolTip(),
                  language.Table().Text("StrunLockPanel"));
        EXPECT_EQ(W().ToolbarImages[EditToolbar::Login]->toolTip(),
                  language.Table().Text("StrAdminLogout"));
        EXPECT_EQ(W().ToolbarCaptions[EditToolbar::Login]->text(),
                  language.Table().Text("StrLogoutlc"));
        // Keeps the comparisons above from passing merely because both sides are empty.
        EXPECT_FALSE(W().ToolbarImages[EditToolbar::UiLock]->toolTip().isEmpty());
    }
    // The loop leaves language 1 selected, so the section title must be the Chinese one.
    EXPECT_EQ(W().SectionTitles[12]->text(), QString::fromUtf8("目标 PEQ"));
    EXPECT_EQ(W().LabelStatusEdit->text(), language.Table().Text("StrONLINE"));
}

TEST_F(EditWinTest, ClosingResetsTheClosedDeviceAndNeverReopens) {
    ListDevice(2, 2);
    Open(kDev);
    DeviceTables::DeviceTable[2].EditOpen = -1;  // the device program code closes the window for
    host->Unload(2);
    EXPECT_EQ(DeviceTables::DeviceTable[2].EditOpen, 0);
    EXPECT_EQ(DeviceTables::DeviceTable[2].EditWindow, 255);
    EXPECT_EQ(DeviceTables::DeviceTable[kDev].EditOpen, -1);
    EXPECT_EQ(W().PlotWindow(), nullptr);

    int closed = 0;
    Open(kDev);
    W().Closed = [&] {  // a close handler that closes again must not loop or reopen
        ++closed;
        W().close();
    };
    W().close();
    // The nested close() must not run the handler a second time.
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(host->IsOpen());
    EXPECT_EQ(DeviceTables::DeviceTable[kDev].EditOpen, 0);

    W().Closed = [&] { host->Show(kDev); };  // reopened from its own close handler
    Open(kDev);
    // Shutdown closes the window and so runs the handler, whose Show must have no effect; a later
    // Show from outside is ignored as well.
    host->Shutdown();
    EXPECT_FALSE(host->IsOpen());
    host->Show(kDev);
    EXPECT_FALSE(host->IsOpen());
    EXPECT_TRUE(sim.Frames().empty());
}
