// The edit window against the simulator: opening, pages, population, close protocol.
#include <QSignalSpy>

#include "common/widgets/ucbutton.h"
#include "rackpilot/dynamics/ucgain.h"
#include "rackpilot/dynamics/ucpeaklimiter.h"
#include "rackpilot/dynamics/ucrmscmp.h"
#include "rackpilot/editwin/stripcontrols.h"
#include "rackpilot/editwin/tests/editwinfixture.h"
#include "rackpilot/editwin/ucblockinput.h"
#include "rackpilot/editwin/ucblockoutput.h"
#include "rackpilot/plots/frmplotedit.h"
#include "rackpilot/widgets/ucbtnpage.h"
#include "rackpilot/widgets/ucpeqinp.h"
#include "rackpilot/widgets/ucpeqout.h"

namespace {
// The page frame drawn on top: the last raised of the four.
int TopPage(const FrmEditDevice& w) {
    // QWidget::raise() moves a widget to the end of its parent's child list, so the index in
    // children() doubles as stacking height and can be read without painting the window.
    const QObjectList& order = w.Body->children();
    int top = -1;
    // Starting at -1 with a strict comparison skips a frame that is not a child of Body, because
    // indexOf returns -1 for it. If none of the four is found, the result is -1.
    qsizetype at = -1;
    for (int i = 0; i < 4; ++i)
        if (order.indexOf(w.FramePage[i]) > at) {
            at = order.indexOf(w.FramePage[i]);
            top = i;
        }
    return top;
}

QString GainText(UCGain* g) { return g->Text1(0)->text(); }
}  // namespace

// Device 2 gets a real link to the simulator, so a frame caused by mere viewing would land in its
// log. One window is opened, walked through pages 0 to 9, moved between two devices and closed,
// and the log must still be empty.
TEST_F(EditWinTest, OpeningShowsTitleAndRoutingPageAndNothingReachesTheDevice) {
    ListDevice(2, 7);
    ASSERT_EQ(ModRxTx::TcpLink.Connect(2, "127.0.0.1", sim.Port(), 2000), 0);
    ModRxTx::BusIdTable[2] = 1;
    // The log is emptied after connecting, so the final check counts only what the window itself
    // sends.
    sim.ClearLog();

    Open(kDev);
    EXPECT_TRUE(host->IsOpen());
    EXPECT_EQ(W().windowTitle(), "AMP1 - IP:127.0.0.1 - P3: BAR");
    EXPECT_EQ(ModDevice::EditChannel[kDev], 9);
    EXPECT_EQ(TopPage(W()), 2);
    EXPECT_EQ(ModVar::DeviceTable[kDev].EditOpen, -1);
    for (qint16 page = 0; page <= 9; ++page) W().ChangePages(kDev, page);
    // Page 5 is left selected so that coming back from device 2 proves the page is remembered per
    // device and not per window.
    W().ChangePages(kDev, 5);
    Open(2);  // re-targeted: the other device comes up on its own page
    EXPECT_EQ(ModDevice::CurrentDevice, 2);
    EXPECT_EQ(ModDevice::EditChannel[2], 9);
    Open(kDev);
    EXPECT_EQ(ModDevice::EditChannel[kDev], 5);
    EXPECT_EQ(ModDevice::SelChannel[kDev], 5);
    W().close();
    EXPECT_FALSE(host->IsOpen());
    EXPECT_TRUE(sim.Frames().empty());
    EXPECT_EQ(ModRxTx::CommDisabled, 0);
}

// The window is reopened for each link kind without a close in between, so the title has to be
// rebuilt on every opening. Link 255 leaves the middle part empty even though an address is set,
// hence the two spaces between the dashes.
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
        ModVar::DeviceTable[kDev].Link = c.link;
        ModVar::DeviceTable[kDev].Address = c.address;
        Open(kDev);
        EXPECT_EQ(W().windowTitle(), c.title);
    }
}

// Every page of a four-output (2) and a two-output (7) model shows the fixture's values.
TEST_F(EditWinTest, EveryPageShowsTheDevicesValues) {
    for (qint16 model : {2, 7}) {
        SCOPED_TRACE(model);
        ListDevice(kDev, model);
        // The pass for model 2 ends on page 7, which belongs to an output the two-output model
        // lacks, so the page is put back to 9 before each opening.
        ModDevice::EditChannel[kDev] = 9;
        Open(kDev);
        const int channels = model == 2 ? 4 : 2;
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(GainText(W().UCGains[c]), QString::number(-(c + 1))) << c;
        // Cells alternate between two rows: i = 5 gives row a = 1 and output b = 2, so it shows
        // -20 + 2 = -18 and is off, while cell 4 shows -8 and is on.
        for (int i = 0; i < 8; ++i) {
            const int a = i % 2, b = i / 2;
            EXPECT_EQ(W().UCRout1[i]->Text(), QString::number((a == 0 ? -10 : -20) + b)) << i;
            EXPECT_EQ(W().UCRout1[i]->Status(), a == 0 ? 1 : 0) << i;
        }
        for (int c = 0; c < channels; ++c) {
            EXPECT_EQ(W().UCBlockInp[c]->Label300()->text(), QString("IN %1").arg(c));
            EXPECT_EQ(W().UCBlockOut[c]->Label300()->text(), QString("OUT %1").arg(c));
        }
        // The threshold values themselves are not compared. Each output's compressor and limiter
        // texts are joined, and as many distinct strings as outputs must remain; a page still
        // showing the previous output would leave a duplicate.
        QStringList thresholds;
        for (int c = 0; c < channels; ++c) {
            W().ChangePages(kDev, qint16(c));
            EXPECT_EQ(GainText(W().UCGains[8]), QString::number(-(c + 1)));
            EXPECT_EQ(W().UCInpPeq->RowControls(0).TextPeqOutFreq->text(),
                      QString::number(100 * (c + 1)));
            W().ChangePages(kDev, qint16(4 + c));
            // UCGains[8] is one fader shared by the channel pages, so each page change must refill
            // it. Page 6 (c = 2) shows -7, and its first band shows 700 Hz.
            EXPECT_EQ(GainText(W().UCGains[8]), QString::number(-(c + 5)));
            EXPECT_EQ(W().UCOutPeq->RowControls(0).TextPeqOutFreq->text(),
                      QString::number(100 * (c + 5)));
            EXPECT_EQ(W().TextDly->text(), QString::number(c + 1));
            thresholds << W().UCOutRmsCmp->Text1(0)->text() + "/" +
                              W().UCOutPeakLimiter->Text1(0)->text();
        }
        thresholds.removeDuplicates();
        EXPECT_EQ(thresholds.size(), channels) << thresholds.join(' ').toStdString();
        W().close();
    }
    EXPECT_TRUE(sim.Frames().empty());
}

TEST_F(EditWinTest, PagesSelectChannelsAndTheOutputEqView) {
    Open(kDev);
    W().ChangePages(kDev, 2);
    EXPECT_EQ(TopPage(W()), 0);
    // isHidden() reports the frame's own state, whereas isVisible() would also depend on the
    // parents being shown.
    EXPECT_FALSE(W().FrameInOut[0]->isHidden());
    W().ChangePages(kDev, 8);  // the level page keeps the selected channel
    EXPECT_EQ(TopPage(W()), 1);
    EXPECT_EQ(ModDevice::SelChannel[kDev], 2);
    // EqOpen is indexed by page, so entry 6 belongs to output 2. It is set before the page change
    // because showing the page is what picks between FrameInOut[1] and FrameInOut[2].
    ModVar::ProgramLists[kDev].EqOpen[6] = 1;
    W().ChangePages(kDev, 6);
    EXPECT_TRUE(W().FrameInOut[2]->isVisibleTo(&W()) || !W().FrameInOut[2]->isHidden());
    EXPECT_TRUE(W().FrameInOut[1]->isHidden());
    W().UCBtnEqOpen[1]->Click();  // back to the standard frame, for this output only
    EXPECT_EQ(ModVar::ProgramLists[kDev].EqOpen[6], 0);
    EXPECT_TRUE(W().FrameInOut[2]->isHidden());
    // A title of output strip 2 opens page 6.
    W().ChangePages(kDev, 9);
    emit W().UCBlockOut[2]->BlockTitleClick(4);
    EXPECT_EQ(ModDevice::EditChannel[kDev], 6);
    // In standby the page frames stay behind the standby page.
    ModVar::DeviceSettings[kDev][SF::kStandby] = 1;
    W().ChangePages(kDev, 1);
    EXPECT_EQ(TopPage(W()), 3);
    EXPECT_TRUE(sim.Frames().empty());
}

TEST_F(EditWinTest, OutputBypassButtonsAreCaptionedByTheirState) {
    struct Case {
        quint8 bits;
        qint16 peqStatus;
        const char* peqCaption;
        const char* firCaption;
    };
    // Each bypass byte holds one bit per output. Page 5 is output 1, so 0x02 is its bit: set means
    // bypassed, which gives status 0 and the caption "OFF".
    const Case kCases[] = {{0x00, 1, "ON", "ON"}, {0x02, 0, "OFF", "OFF"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.bits);
        ModVar::ProgramImages[kDev][PF::kOutputPeqBypass] = c.bits;
        ModVar::ProgramImages[kDev][PF::kTargetPeqBypass] = c.bits;
        ModVar::ProgramImages[kDev][PF::kFirBypass] = c.bits;
        ModDevice::EditChannel[kDev] = 5;
        Open(kDev);
        for (UCButton* b : {W().UCBtnOutPEQByp, W().UCBtnOutTargetPEQByp}) {
            EXPECT_EQ(b->Status(), c.peqStatus);
            EXPECT_EQ(b->Caption(), c.peqCaption);
        }
        EXPECT_EQ(W().UCBtnFirByp->Caption(), c.firCaption);
    }
}

TEST_F(EditWinTest, LockTooltipsKeepTheirStateAcrossALanguageChange) {
    ModVar::DeviceSettings[kDev][SF::kUiLock] = 1;
    ModVar::DeviceSettings[kDev][SF::kFrontPanelLock] = 1;
    ModVar::ProgramLists[kDev].AdminState = 1;
    for (qint16 language : {0, 1}) {
        SCOPED_TRACE(language);
        ModLanguage::Language = language;
        // The texts are reloaded only after Language is assigned, and the window is then opened
        // again so that it picks them up while the lock states stay set.
        ModLanguageStrings::SetLanguageTexts();
        Open(kDev);
        EXPECT_EQ(W().ImageBtn[4]->toolTip(), ModLanguage::GetString("StrUnLockGUI"));
        EXPECT_EQ(W().ImageBtn[15]->toolTip(), ModLanguage::GetString("StrunLockPanel"));
        EXPECT_EQ(W().ImageBtn[5]->toolTip(), ModLanguage::GetString("StrAdminLogout"));
        EXPECT_EQ(W().LblBtn[5]->text(), ModLanguage::GetString("StrLogoutlc"));
        // Without this check, a lookup that returned an empty string for both sides would satisfy
        // the comparisons above.
        EXPECT_FALSE(W().ImageBtn[4]->toolTip().isEmpty());
    }
    EXPECT_EQ(W().Label10[12]->text(), QString::fromUtf8("目标 PEQ"));
    EXPECT_EQ(W().LabelStatusEdit->text(), ModLanguage::GetString("StrONLINE"));
}

TEST_F(EditWinTest, ClosingResetsTheClosedDeviceAndNeverReopens) {
    ListDevice(2, 2);
    Open(kDev);
    ModVar::DeviceTable[2].EditOpen = -1;  // the device program code closes the window for
    // The window is showing kDev here, so unloading device 2 must reset only that device's entry
    // and leave kDev marked as open.
    host->Unload(2);
    EXPECT_EQ(ModVar::DeviceTable[2].EditOpen, 0);
    EXPECT_EQ(ModVar::DeviceTable[2].EditWindow, 255);
    EXPECT_EQ(ModVar::DeviceTable[kDev].EditOpen, -1);
    EXPECT_EQ(W().PlotWindow(), nullptr);

    int closed = 0;
    Open(kDev);
    W().Closed = [&] {  // a close handler that closes again must not loop or reopen
        ++closed;
        W().close();
    };
    W().close();
    // The nested close() must not run the handler a second time, so the count stays at one.
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(host->IsOpen());
    EXPECT_EQ(ModVar::DeviceTable[kDev].EditOpen, 0);

    W().Closed = [&] { host->Show(kDev); };  // reopened from its own close handler
    Open(kDev);
    // Shutdown runs the handler, which asks for the window again. Neither that request nor the
    // direct Show that follows may bring it back.
    host->Shutdown();
    EXPECT_FALSE(host->IsOpen());
    host->Show(kDev);
    EXPECT_FALSE(host->IsOpen());
    EXPECT_TRUE(sim.Frames().empty());
}
