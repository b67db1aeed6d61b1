// Pages, channel selection, the output EQ view and the block-diagram navigation.
#include "rackpilot/editwin/pagenavigator.h"

#include "common/widgets/flatpushbutton.h"
#include "rackpilot/blockcmd/blockcommands.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/editwin/editpopulation.h"
#include "rackpilot/editwin/editwindowcontrols.h"
#include "rackpilot/editwin/inputstrip.h"
#include "rackpilot/editwin/outputstrip.h"
#include "rackpilot/editwin/plotdock.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/starttables.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/plots/allchannelsplotdialog.h"
#include "rackpilot/plots/channelplotwindow.h"
#include "rackpilot/widgets/editpagebar.h"

namespace {
// Decides which page of the edit window is on show and keeps the controls, the plot and the
// standby cover in step with it. Clicks on the page bar and on the strips' titles both end in
// ChangePages, which records the page, refills the controls, refreshes the curves and then shows a
// frame unless the device is in standby. EditChannel holds the page and SelChannel the last
// channel page, so pages 8 and 9 still refer to a channel. Each output channel also remembers
// which of its two EQ views was open.
bool InStandby(qint16 idx) {
    return DeviceTables::DeviceSettings[idx][DeviceTables::SettingsField::kStandby] == 1;
}
}  // namespace

void PageNavigator::ChangePages(qint16 idx, qint16 nPg) {
    if (!DeviceTables::IsValidSlot(idx)) return;
    m_dock.Plot()->ResetCursorBig();
    m_c.Slots.EditChannel[idx] = nPg;
    // The plot refers to the selected channel on every page (the docked one shows on channel
    // pages only, a floating one on all), so its curves are computed whichever page opens.
    const auto fillSelectedChannel = [this, idx] {
        {
            // The inner block ends the guard's life right after the fill, so it no longer applies
            // when the curves are refreshed.
            const DeviceLink::NoSend quiet;
            BlockCommands::FillEditWindow(m_c, idx);
        }
        qint16 dev = idx, ch = m_c.Slots.SelChannel[idx];
        PlotCurves::RefreshChannelPlot(m_c.Curves, dev, ch);
    };
    if (nPg >= 0 && nPg <= 7) {
        // Must precede the fill, which reads SelChannel. Opening page 5 stores 5; going on to page
        // 8 leaves it at 5, and the plot stays on that channel.
        m_c.Slots.SelChannel[idx] = nPg;
        fillSelectedChannel();
        if (nPg <= 3) {
            m_c.FrameInOut[0]->setVisible(true);
            m_c.FrameInOut[1]->setVisible(false);
            m_c.FrameInOut[2]->setVisible(false);
            m_c.FrameInOut[0]->raise();
        } else {
            SetPageChannel(idx, m_c.Slots.SelChannel[idx]);
        }
        BlockCommands::ShowStandbyState(m_c.BlockViews, idx);
        // During standby ShowPageFrame would show a frame that the cover keeps hidden, so it is
        // skipped.
        if (!InStandby(idx)) ShowPageFrame(0);
    } else if (nPg == 8) {
        fillSelectedChannel();
        BlockCommands::LockPageControls(m_c, idx);
        BlockCommands::ShowStandbyState(m_c.BlockViews, idx);
        if (!InStandby(idx)) ShowPageFrame(1);
    } else if (nPg == 9) {
        fillSelectedChannel();
        BlockCommands::ShowPageControls(m_c, idx);
        BlockCommands::ShowStandbyState(m_c.BlockViews, idx);
        if (!InStandby(idx)) ShowPageFrame(2);
    } else {
        return;
    }
    m_dock.UpdateFrame();
    if (m_dock.State().DockState == 2) {
        const qint16 ch = m_c.Slots.SelChannel[idx];
        // The letters are passed with their length, so they need no terminating zero.
        m_dock.Plot()->setWindowTitle(
            DeviceTables::DeviceTable[idx].Name + QStringLiteral(" - ") +
            DeviceTables::DeviceTable[idx].LinkCaption + QStringLiteral(" - CH-") +
            QString::fromLatin1(ChannelMarks::ChannelLetters[ch].data(),
                                qsizetype(ChannelMarks::ChannelLetters[ch].size())));
    }
}

// Touches frames 0 to 2 only; frame 3 is the standby cover and has its own method.
void PageNavigator::ShowPageFrame(int page) {
    if (page < 0 || page > 2) return;
    for (int i = 0; i < 3; ++i) m_c.FramePage[std::size_t(i)]->setVisible(i == page);
    m_c.FramePage[std::size_t(page)]->raise();
}

void PageNavigator::ShowStandbyCover(bool shown) {
    QWidget* cover = m_c.FramePage[3];
    // A repeated call must stop here: a second showing would record the frames as already hidden,
    // and taking the cover down would then restore none of them.
    if (shown == !cover->isHidden()) return;
    if (shown) {
        // A hidden page hands its keyboard focus on to a control outside the pages.
        cover->show();
        for (std::size_t i = 0; i < 3; ++i) {
            // isHidden reports the frame's own state, so the record is right even while the window
            // itself is not on screen.
            m_pagesUnderCover[i] = !m_c.FramePage[i]->isHidden();
            m_c.FramePage[i]->hide();
        }
    } else {
        for (std::size_t i = 0; i < 3; ++i)
            if (m_pagesUnderCover[i]) m_c.FramePage[i]->show();
        m_pagesUnderCover = {};
        cover->hide();
    }
}

// Serves output channels 4 to 7 only. A stored 0 selects frame 1 and a stored 1 selects frame 2,
// with the input frame hidden in both cases.
void PageNavigator::SetPageChannel(qint16 idx, qint16 ch) {
    if (ch < 4 || ch > 7 || !DeviceTables::IsValidSlot(idx)) return;
    m_c.FrameInOut[0]->setVisible(false);
    const qint16 f = DeviceTables::ProgramLists[idx].EqOpen[ch];
    m_c.FrameInOut[1]->setVisible(f == 0);
    m_c.FrameInOut[2]->setVisible(f == 1);
    if (f != 0)
        m_c.FrameInOut[2]->raise();
    else
        m_c.FrameInOut[1]->raise();
}

void PageNavigator::BlockTitle_Click(int page) {
    ChangePages(m_c.Slots.CurrentDevice, qint16(page));
    // The click came from a strip, so the page bar has to be told the new page; PageBarClick needs
    // no such step.
    m_c.PageBar->Upload(m_c.Slots.EditChannel[m_c.Slots.CurrentDevice], 0);
    m_c.TextFocus[page]->setFocus();
}

void PageNavigator::PageBarClick(qint16 nPg) {
    ChangePages(m_c.Slots.CurrentDevice, nPg);
    if (nPg >= 0 && nPg <= 10) m_c.TextFocus[nPg]->setFocus();
}

void PageNavigator::EqOpenClick(int i) {
    const qint16 d = m_c.Slots.CurrentDevice;
    const qint16 ch = m_c.Slots.SelChannel[d];
    if (ch < 0 || ch > 7) return;
    // Button 0 stores 1 and button 1 stores 0. The choice is kept per channel, so it returns when
    // that output is selected again.
    DeviceTables::ProgramLists[d].EqOpen[ch] = i == 0 ? 1 : 0;
    SetPageChannel(d, ch);
}

void PageNavigator::ConnectPageControls() {
    for (int i = 0; i < 4; ++i) {
        // The lambdas ignore the block index, so any title of a strip opens that strip's page: i
        // for inputs, i + 4 for outputs. The window is the connection context, which drops the
        // connections when it is destroyed; since they capture this, the navigator must live as
        // long as they can fire.
        QObject::connect(m_c.BlockInp[i], &InputStrip::BlockTitleClick, m_c.Window,
                         [this, i](qint16) { BlockTitle_Click(i); });
        QObject::connect(m_c.BlockOut[i], &OutputStrip::BlockTitleClick, m_c.Window,
                         [this, i](qint16) { BlockTitle_Click(i + 4); });
    }
    QObject::connect(m_c.PageBar, &EditPageBar::PageChanged, m_c.Window,
                     [this](qint16 p) { PageBarClick(p); });
    for (int i = 0; i < 2; ++i)
        QObject::connect(m_c.BtnEqOpen[i], &FlatPushButton::Click, m_c.Window,
                         [this, i] { EqOpenClick(i); });
}
