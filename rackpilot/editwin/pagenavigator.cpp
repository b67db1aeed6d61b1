// Pages, channel selection, the output EQ view and the block-diagram navigation.
#include "rackpilot/editwin/pagenavigator.h"

#include "common/widgets/flatpushbutton.h"
#include "rackpilot/blockcmd/blockcommands.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/editwin/editpopulation.h"
#include "rackpilot/editwin/inputstrip.h"
#include "rackpilot/editwin/outputstrip.h"
#include "rackpilot/editwin/plotdock.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/slotcaptions.h"
#include "rackpilot/link/starttables.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/plots/allchannelsplotdialog.h"
#include "rackpilot/plots/channelplotwindow.h"
#include "rackpilot/plots/plotdocking.h"
#include "rackpilot/widgets/editpagebar.h"

namespace {
bool InStandby(qint16 idx) {
    return DeviceTables::DeviceSettings[idx][DeviceTables::SettingsField::kStandby] == 1;
}
}  // namespace

void PageNavigator::ChangePages(qint16 idx, qint16 nPg) {
    if (!DeviceTables::IsValidSlot(idx)) return;
    m_w.Dock().Plot()->ResetCursorBig();
    DeviceSlots::EditChannel[idx] = nPg;
    // The plot refers to the selected channel on every page (the docked one shows on channel
    // pages only, a floating one on all), so its curves are computed whichever page opens.
    const auto fillSelectedChannel = [this, idx] {
        const qint16 saved = DeviceLink::CommDisabled;
        DeviceLink::CommDisabled = -1;
        BlockCommands::FillEditWindow(m_w, idx);
        DeviceLink::CommDisabled = saved;
        qint16 dev = idx, ch = DeviceSlots::SelChannel[idx];
        PlotCurves::RefreshChannelPlot(dev, ch);
    };
    if (nPg >= 0 && nPg <= 7) {
        DeviceSlots::SelChannel[idx] = nPg;
        fillSelectedChannel();
        if (nPg <= 3) {
            m_w.FrameInOut[0]->setVisible(true);
            m_w.FrameInOut[1]->setVisible(false);
            m_w.FrameInOut[2]->setVisible(false);
            m_w.FrameInOut[0]->raise();
        } else {
            SetPageChannel(idx, DeviceSlots::SelChannel[idx]);
        }
        BlockCommands::ShowStandbyState(idx);
        if (!InStandby(idx)) ShowPageFrame(0);
    } else if (nPg == 8) {
        fillSelectedChannel();
        BlockCommands::LockPageControls(m_w, idx);
        BlockCommands::ShowStandbyState(idx);
        if (!InStandby(idx)) ShowPageFrame(1);
    } else if (nPg == 9) {
        fillSelectedChannel();
        BlockCommands::ShowPageControls(m_w, idx);
        BlockCommands::ShowStandbyState(idx);
        if (!InStandby(idx)) ShowPageFrame(2);
    } else {
        return;
    }
    m_w.Dock().UpdateFrame();
    if (PlotDocking::DockState == 2) {
        const qint16 ch = DeviceSlots::SelChannel[idx];
        m_w.Dock().Plot()->setWindowTitle(
            DeviceTables::DeviceTable[idx].Name + QStringLiteral(" - ") +
            SlotCaptions::LinkCaption[idx] + QStringLiteral(" - CH-") +
            QString::fromLatin1(ChannelMarks::ChannelLetters[ch].data(),
                                qsizetype(ChannelMarks::ChannelLetters[ch].size())));
    }
}

void PageNavigator::ShowPageFrame(int page) {
    if (page < 0 || page > 2) return;
    for (int i = 0; i < 3; ++i) m_w.FramePage[std::size_t(i)]->setVisible(i == page);
    m_w.FramePage[std::size_t(page)]->raise();
}

void PageNavigator::ShowStandbyCover(bool shown) {
    QWidget* cover = m_w.FramePage[3];
    if (shown == !cover->isHidden()) return;
    if (shown) {
        // A hidden page hands its keyboard focus on to a control outside the pages.
        cover->show();
        for (std::size_t i = 0; i < 3; ++i) {
            m_pagesUnderCover[i] = !m_w.FramePage[i]->isHidden();
            m_w.FramePage[i]->hide();
        }
    } else {
        for (std::size_t i = 0; i < 3; ++i)
            if (m_pagesUnderCover[i]) m_w.FramePage[i]->show();
        m_pagesUnderCover = {};
        cover->hide();
    }
}

void PageNavigator::SetPageChannel(qint16 idx, qint16 ch) {
    if (ch < 4 || ch > 7 || !DeviceTables::IsValidSlot(idx)) return;
    m_w.FrameInOut[0]->setVisible(false);
    const qint16 f = DeviceTables::ProgramLists[idx].EqOpen[ch];
    m_w.FrameInOut[1]->setVisible(f == 0);
    m_w.FrameInOut[2]->setVisible(f == 1);
    if (f != 0)
        m_w.FrameInOut[2]->raise();
    else
        m_w.FrameInOut[1]->raise();
}

void PageNavigator::BlockTitleClick(int page) {
    ChangePages(DeviceSlots::CurrentDevice, qint16(page));
    m_w.PageBar->Upload(DeviceSlots::EditChannel[DeviceSlots::CurrentDevice], 0);
    m_w.TextFocus[page]->setFocus();
}

void PageNavigator::PageBarClick(qint16 nPg) {
    ChangePages(DeviceSlots::CurrentDevice, nPg);
    if (nPg >= 0 && nPg <= 10) m_w.TextFocus[nPg]->setFocus();
}

void PageNavigator::EqOpenClick(int i) {
    const qint16 d = DeviceSlots::CurrentDevice;
    const qint16 ch = DeviceSlots::SelChannel[d];
    if (ch < 0 || ch > 7) return;
    DeviceTables::ProgramLists[d].EqOpen[ch] = i == 0 ? 1 : 0;
    SetPageChannel(d, ch);
}

void PageNavigator::ConnectPageControls() {
    for (int i = 0; i < 4; ++i) {
        QObject::connect(m_w.BlockInp[i], &InputStrip::BlockTitleClick, &m_w,
                         [this, i](qint16) { BlockTitleClick(i); });
        QObject::connect(m_w.BlockOut[i], &OutputStrip::BlockTitleClick, &m_w,
                         [this, i](qint16) { BlockTitleClick(i + 4); });
    }
    QObject::connect(m_w.PageBar, &EditPageBar::PageChanged, &m_w,
                     [this](qint16 p) { PageBarClick(p); });
    for (int i = 0; i < 2; ++i)
        QObject::connect(m_w.BtnEqOpen[i], &FlatPushButton::Click, &m_w,
                         [this, i] { EqOpenClick(i); });
}
