// Pages, channel selection, the output EQ view and the block-diagram navigation.
#include "rackpilot/blockcmd/blockcommands.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/editwin/editpopulation.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/starttables.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/plots/allchannelsplotdialog.h"
#include "rackpilot/plots/channelplotwindow.h"
#include "rackpilot/plots/plotdocking.h"
#include "rackpilot/widgets/editpagebar.h"

namespace {
// Carries out page changes as methods of the edit window itself, with the current device, page and
// selected channel held in the shared DeviceSlots tables. A click leads to ChangePages, which
// makes sure the plot exists, refills the controls with CommDisabled set, refreshes the curves and
// picks the frame to show. Standby overrides that last step, and the cover remembers which frames
// it hid. PlotClickView runs a modal plot dialog and afterwards refreshes the window's own plot.
bool InStandby(qint16 idx) {
    return DeviceTables::DeviceSettings[idx][DeviceTables::SettingsField::kStandby] == 1;
}
}  // namespace

void DeviceEditWindow::ChangePages(qint16 idx, qint16 nPg) {
    if (!DeviceTables::IsValidSlot(idx)) return;
    // Has to come first, as the following line and the window title further down use m_plot
    // directly.
    EnsurePlotWindow();
    m_plot->ResetCursorBig();
    DeviceSlots::EditChannel[idx] = nPg;
    // The plot refers to the selected channel on every page (the docked one shows on channel
    // pages only, a floating one on all), so its curves are computed whichever page opens.
    const auto fillSelectedChannel = [this, idx] {
        // The old value is put back rather than cleared, so a caller that had already set the flag
        // to -1 still finds it at -1 afterwards.
        const qint16 saved = DeviceLink::CommDisabled;
        DeviceLink::CommDisabled = -1;
        BlockCommands::FillEditWindow(*this, idx);
        DeviceLink::CommDisabled = saved;
        qint16 dev = idx, ch = DeviceSlots::SelChannel[idx];
        PlotCurves::RefreshChannelPlot(dev, ch);
    };
    if (nPg >= 0 && nPg <= 7) {
        // Set ahead of the fill because the lambda takes the plot's channel from here. Pages 8 and
        // 9 do not write it and so keep the last channel chosen.
        DeviceSlots::SelChannel[idx] = nPg;
        fillSelectedChannel();
        if (nPg <= 3) {
            FrameInOut[0]->setVisible(true);
            FrameInOut[1]->setVisible(false);
            FrameInOut[2]->setVisible(false);
            FrameInOut[0]->raise();
        } else {
            SetPageChannel(idx, DeviceSlots::SelChannel[idx]);
        }
        BlockCommands::ShowStandbyState(idx);
        // A device in standby gets its data refreshed all the same; only showing the frame is left
        // out, since that would undo the cover's hiding.
        if (!InStandby(idx)) ShowPageFrame(0);
    } else if (nPg == 8) {
        fillSelectedChannel();
        BlockCommands::LockPageControls(*this, idx);
        BlockCommands::ShowStandbyState(idx);
        if (!InStandby(idx)) ShowPageFrame(1);
    } else if (nPg == 9) {
        fillSelectedChannel();
        BlockCommands::ShowPageControls(*this, idx);
        BlockCommands::ShowStandbyState(idx);
        if (!InStandby(idx)) ShowPageFrame(2);
    } else {
        // A page outside 0 to 9 ends here, before the frames, the plot frame or the title change.
        return;
    }
    UpdatePlotFrame();
    if (PlotDocking::DockState == 2) {
        const qint16 ch = DeviceSlots::SelChannel[idx];
        m_plot->setWindowTitle(
            DeviceTables::DeviceTable[idx].Name + QStringLiteral(" - ") +
            CommonHelpers::LinkCaption[idx] + QStringLiteral(" - CH-") +
            QString::fromLatin1(CommonHelpers::ChannelLetters[ch].data(),
                                qsizetype(CommonHelpers::ChannelLetters[ch].size())));
    }
}

// Values outside 0 to 2 are ignored, so the cover in FramePage[3] cannot be switched through this
// method.
void DeviceEditWindow::ShowPageFrame(int page) {
    if (page < 0 || page > 2) return;
    for (int i = 0; i < 3; ++i) FramePage[std::size_t(i)]->setVisible(i == page);
    FramePage[std::size_t(page)]->raise();
}

void DeviceEditWindow::ShowStandbyCover(bool shown) {
    QWidget* cover = FramePage[3];
    // Acts only on a real change of state. Without this test, showing the cover twice would
    // overwrite m_pagesUnderCover with all false.
    if (shown == !cover->isHidden()) return;
    if (shown) {
        // A hidden page hands its keyboard focus on to a control outside the pages.
        cover->show();
        for (std::size_t i = 0; i < 3; ++i) {
            m_pagesUnderCover[i] = !FramePage[i]->isHidden();
            FramePage[i]->hide();
        }
    } else {
        // Only frames that were showing before come back. The record is then cleared, so the next
        // showing starts fresh.
        for (std::size_t i = 0; i < 3; ++i)
            if (m_pagesUnderCover[i]) FramePage[i]->show();
        m_pagesUnderCover = {};
        cover->hide();
    }
}

// Input channels 0 to 3 return at once, which leaves their frame in FrameInOut[0] untouched. For
// an output, EqOpen picks which of the two other frames is shown and raised.
void DeviceEditWindow::SetPageChannel(qint16 idx, qint16 ch) {
    if (ch < 4 || ch > 7 || !DeviceTables::IsValidSlot(idx)) return;
    FrameInOut[0]->setVisible(false);
    const qint16 f = DeviceTables::ProgramLists[idx].EqOpen[ch];
    FrameInOut[1]->setVisible(f == 0);
    FrameInOut[2]->setVisible(f == 1);
    if (f != 0)
        FrameInOut[2]->raise();
    else
        FrameInOut[1]->raise();
}

void DeviceEditWindow::BlockTitleClick(int page) {
    ChangePages(DeviceSlots::CurrentDevice, qint16(page));
    // Brings the page bar into line, because the page was changed from the block diagram and not
    // from the bar.
    PageBar->Upload(DeviceSlots::EditChannel[DeviceSlots::CurrentDevice], 0);
    TextFocus[page]->setFocus();
}

void DeviceEditWindow::PageBarClick(qint16 nPg) {
    ChangePages(DeviceSlots::CurrentDevice, nPg);
    if (nPg >= 0 && nPg <= 10) TextFocus[nPg]->setFocus();
}

void DeviceEditWindow::EqOpenClick(int i) {
    const qint16 d = DeviceSlots::CurrentDevice;
    const qint16 ch = DeviceSlots::SelChannel[d];
    if (ch < 0 || ch > 7) return;
    // Stored before SetPageChannel runs, which reads this entry to choose the frame.
    DeviceTables::ProgramLists[d].EqOpen[ch] = i == 0 ? 1 : 0;
    SetPageChannel(d, ch);
}

void DeviceEditWindow::PlotClickView() {
    // Stays at -1 for as long as the dialog is open, since exec returns only when it closes.
    DeviceLink::Busy = -1;
    {
        // With WA_DeleteOnClose the dialog may already be gone when exec returns. The QPointer
        // turns null in that case, so the delete below cannot run on a destroyed object.
        QPointer<AllChannelsPlotDialog> view = new AllChannelsPlotDialog(this);
        view->setAttribute(Qt::WA_DeleteOnClose);
        view->Form_Load();
        view->exec();
        if (view) delete view.data();
    }
    DeviceLink::Busy = 0;
    qint16 d = DeviceSlots::CurrentDevice, ch = DeviceSlots::SelChannel[d];
    // The curves are computed again for the selected channel once the dialog has closed.
    PlotCurves::RefreshChannelPlot(d, ch);
}
