// Pages, channel selection, the output EQ view and the block-diagram navigation.
#include "rackpilot/blockcmd/modeditdevice.h"
#include "rackpilot/dspmath/modgraph.h"
#include "rackpilot/editwin/editpopulation.h"
#include "rackpilot/editwin/frmeditdevice.h"
#include "rackpilot/link/moddevice.h"
#include "rackpilot/link/modrxtx.h"
#include "rackpilot/link/modvar.h"
#include "rackpilot/link/starttables.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/plots/frmplotedit.h"
#include "rackpilot/plots/frmviewgraph.h"
#include "rackpilot/plots/modexpandewin.h"
#include "rackpilot/widgets/ucbtnpage.h"

namespace {
bool InStandby(qint16 idx) {
    return ModVar::DeviceSettings[idx][ModVar::SettingsField::kStandby] == 1;
}
}  // namespace

void FrmEditDevice::ChangePages(qint16 idx, qint16 nPg) {
    if (!ModVar::IsValidSlot(idx)) return;
    EnsurePlotWindow();
    m_plot->ResetCursorBig();
    ModDevice::EditChannel[idx] = nPg;
    // The docked plot shows the selected channel on every page, so its curves are computed
    // whichever page opens.
    const auto fillSelectedChannel = [this, idx] {
        const qint16 saved = ModRxTx::CommDisabled;
        ModRxTx::CommDisabled = -1;
        ModEditDevice::FillEditWindow(*this, idx);
        ModRxTx::CommDisabled = saved;
        qint16 dev = idx, ch = ModDevice::SelChannel[idx];
        ModGraph::RefreshChannelPlot(dev, ch);
    };
    if (nPg >= 0 && nPg <= 7) {
        ModDevice::SelChannel[idx] = nPg;
        fillSelectedChannel();
        if (nPg <= 3) {
            FrameInOut[0]->setVisible(true);
            FrameInOut[1]->setVisible(false);
            FrameInOut[2]->setVisible(false);
            FrameInOut[0]->raise();
        } else {
            SetPageChannel(idx, ModDevice::SelChannel[idx]);
        }
        ModEditDevice::ShowStandbyState(idx);
        if (!InStandby(idx)) ShowPageFrame(0);
    } else if (nPg == 8) {
        fillSelectedChannel();
        ModEditDevice::LockPageControls(*this, idx);
        ModEditDevice::ShowStandbyState(idx);
        if (!InStandby(idx)) ShowPageFrame(1);
    } else if (nPg == 9) {
        fillSelectedChannel();
        ModEditDevice::ShowPageControls(*this, idx);
        ModEditDevice::ShowStandbyState(idx);
        if (!InStandby(idx)) ShowPageFrame(2);
    } else {
        return;
    }
    if (ModExpandeWin::DockState == 2) {
        const qint16 ch = ModDevice::SelChannel[idx];
        m_plot->setWindowTitle(
            ModVar::DeviceTable[idx].Name + QStringLiteral(" - ") + ModCommon::LinkCaption[idx] +
            QStringLiteral(" - CH-") +
            QString::fromLatin1(ModCommon::ChannelLetters[ch].data(),
                                qsizetype(ModCommon::ChannelLetters[ch].size())));
    }
}

void FrmEditDevice::ShowPageFrame(int page) {
    if (page < 0 || page > 2) return;
    for (int i = 0; i < 3; ++i) FramePage[std::size_t(i)]->setVisible(i == page);
    FramePage[std::size_t(page)]->raise();
}

void FrmEditDevice::ShowStandbyCover(bool shown) {
    QWidget* cover = FramePage[3];
    if (shown == !cover->isHidden()) return;
    if (shown) {
        // A hidden page hands its keyboard focus on to a control outside the pages.
        cover->show();
        for (std::size_t i = 0; i < 3; ++i) {
            m_pagesUnderCover[i] = !FramePage[i]->isHidden();
            FramePage[i]->hide();
        }
    } else {
        for (std::size_t i = 0; i < 3; ++i)
            if (m_pagesUnderCover[i]) FramePage[i]->show();
        m_pagesUnderCover = {};
        cover->hide();
    }
}

void FrmEditDevice::SetPageChannel(qint16 idx, qint16 ch) {
    if (ch < 4 || ch > 7 || !ModVar::IsValidSlot(idx)) return;
    FrameInOut[0]->setVisible(false);
    const qint16 f = ModVar::ProgramLists[idx].EqOpen[ch];
    FrameInOut[1]->setVisible(f == 0);
    FrameInOut[2]->setVisible(f == 1);
    if (f != 0)
        FrameInOut[2]->raise();
    else
        FrameInOut[1]->raise();
}

void FrmEditDevice::BlockTitleClick(int page) {
    ChangePages(ModDevice::CurrentDevice, qint16(page));
    UCButtonPage->Upload(ModDevice::EditChannel[ModDevice::CurrentDevice], 0);
    TextFocus[page]->setFocus();
}

void FrmEditDevice::PageBarClick(qint16 nPg) {
    ChangePages(ModDevice::CurrentDevice, nPg);
    if (nPg >= 0 && nPg <= 10) TextFocus[nPg]->setFocus();
}

void FrmEditDevice::EqOpenClick(int i) {
    const qint16 d = ModDevice::CurrentDevice;
    const qint16 ch = ModDevice::SelChannel[d];
    if (ch < 0 || ch > 7) return;
    ModVar::ProgramLists[d].EqOpen[ch] = i == 0 ? 1 : 0;
    SetPageChannel(d, ch);
}

void FrmEditDevice::PlotClickView() {
    ModRxTx::Busy = -1;
    {
        QPointer<FrmViewGraph> view = new FrmViewGraph(this);
        view->setAttribute(Qt::WA_DeleteOnClose);
        view->Form_Load();
        view->exec();
        if (view) delete view.data();
    }
    ModRxTx::Busy = 0;
    qint16 d = ModDevice::CurrentDevice, ch = ModDevice::SelChannel[d];
    ModGraph::RefreshChannelPlot(d, ch);
}
