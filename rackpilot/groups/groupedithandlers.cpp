// rackpilot/groups/groupedithandlers.cpp — the group window's user actions (title bar buttons,
// mute, sync, member rows, scroll bar, fader, PEQ editor and plot cursors) and what the group
// operations show in it.
#include <QEvent>
#include <QMouseEvent>
#include <algorithm>

#include "common/widgets/uilayout.h"
#include "platform/msgbox.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/groups/groupeditparts.h"
#include "rackpilot/groups/grouping.h"
#include "rackpilot/groups/groupwindow.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/devicetables.h"

using namespace GroupEditParts;

// ---- What the group operations show

void GroupWindow::RefreshMuteIndicator(qint16 group) {
    // The flag reads -1 just while RefreshGroupWindow runs. A return added between the two
    // assignments has to put the 0 back, or the window would look as if it were still refreshing.
    m_state.RefreshingGroupWindow = -1;
    Grouping::RefreshGroupWindow(m_groups, m_curves, m_views, group);
    m_state.RefreshingGroupWindow = 0;
}

void GroupWindow::ShowGain(quint8 code) { m_gain->Upload(code); }

void GroupWindow::ShowMute(qint32 fill, qint32 border, qint16 picture) {
    m_shapeMute->SetColors(fill, border);
    m_mutePicture = picture;
    // Colours carry red in the low byte: picture 0 gives grey, 1 red and 2 yellow. The clamp keeps
    // an out-of-range picture inside the table, while m_mutePicture keeps the number as passed in.
    static constexpr std::array<qint32, 3> kPictureColor = {0xC0C0C0, 0x0000FF, 0x00FFFF};
    SetTextColor(m_imgWinMute, kPictureColor[std::clamp<int>(picture, 0, 2)]);
}

// The five bytes run type, frequency high, frequency low, Q, gain, the order in which the handlers
// below hand them to SetGroupBand. The plot ignores its half of this call while one of its handles
// is being dragged.
void GroupWindow::ShowPeqBand(qint16 b, const std::array<quint8, 5>& band) {
    m_peq->UploadSingleFilter(b, band[0], band[1], band[2], band[3], band[4]);
    m_plot->SetPosCursor(m_group, b);
}

void GroupWindow::ShowPeqEnable(quint8 bypass) {
    m_peq->UploadEQByp(bypass);
    m_plot->SetAllPosCursor(m_group);
}

void GroupWindow::MarkPeqBand(qint16 b, bool flag) { m_peq->PEQMarkOut(b, flag); }

void GroupWindow::RefreshPlot() { m_plot->RefreshPlot(m_group); }

// ---- Handlers

void GroupWindow::IdentifyGroup() { m_plot->ResetCursorBig(); }
void GroupWindow::ToggleWindowMode() {
    IdentifyGroup();
    qint16& mode = m_state.GroupWindowMode[m_group];
    // mode refers to the stored entry, so InitGroupWindow already finds the flipped value and the
    // button text below follows it. 1 - mode swaps 0 and 1, which relies on the entry holding
    // nothing else.
    mode = qint16(1 - mode);
    InitGroupWindow(m_group);
    m_winBtn[1]->setText(mode == 0 ? QStringLiteral("\u25AD") : QStringLiteral("\u25A1"));
}

void GroupWindow::ImageSettings_Click() {
    IdentifyGroup();
    if (m_actions.EditSettings) m_actions.EditSettings(m_group);
}

// The button's fill colour doubles as the state: yellow means that the members differ, and one
// click then mutes the whole group. Otherwise the stored flag flips, 0 to 1 or 1 to 0. The record
// is written before SendGroupMute, which gets just the group number and the tables, and the
// indicator is redrawn last.
void GroupWindow::Mute_Click() {
    IdentifyGroup();
    GroupRecord& r = m_groups.GroupTable[m_group];
    if (m_shapeMute->Fill() == 0x00FFFF)  // mixed members: mute them all
        r.Mute = 1;
    else
        r.Mute = quint8(1 - r.Mute);
    Grouping::SendGroupMute(m_groups, m_blockServices, m_curves.DeviceHooks, m_live, m_group);
    RefreshMuteIndicator(m_group);
}

// The label's own text decides whether a click counts: refreshSyncToGroup writes "NO" for a member
// whose PEQ is out of step, so a click on "OK" or on the initial "-" ends here. Changing that text
// in one place without the other would disable the click.
void GroupWindow::LabelSync_Click(qint16 index) {
    IdentifyGroup();
    if (!m_rows[index] || m_rows[index]->LabelSync->text() != QLatin1String("NO")) return;
    // Member indices are device * 4 + input, so index 13 is device 3, input 1.
    const qint16 device = qint16(index / 4), input = qint16(index & 3);
    // A locked PEQ is reported ahead of a channel conflict, and either one stops the sync before
    // anything is sent. With both present the user sees just the lock message.
    if (Grouping::PeqUserLocked(device)) {
        Platform::MsgBox(m_groupMessages[0] + QStringLiteral(",") + m_groupMessages[2],
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation, m_syncText);
        return;
    }
    if (m_groups.ChannelConflict[index] != 0) {
        Platform::MsgBox(m_groupMessages[0] + QStringLiteral(".\r\n") + m_groupMessages[3],
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation, m_syncText);
        return;
    }
    Grouping::SyncMemberToGroup(m_groups, m_curves, m_blockServices, m_live, m_group, device,
                                input);
}

// Pressing turns the device's highlight on and LabelDev_MouseUp turns it off, so the two have to
// stay paired. The device number is index / 4; the input plays no part.
void GroupWindow::LabelDev_MouseDown(qint16 index) {
    IdentifyGroup();
    if (m_actions.HighlightDevice) m_actions.HighlightDevice(qint16(index / 4), true);
}

void GroupWindow::LabelDev_MouseUp(qint16 index) {
    if (m_actions.HighlightDevice) m_actions.HighlightDevice(qint16(index / 4), false);
}

void GroupWindow::LabelDev_DblClick(qint16 index) {
    IdentifyGroup();
    if (!m_rows[index]) return;
    // area is used again after ShowMember returns, to put the first cursor back, so the row has to
    // survive that call.
    QWidget* area = m_rows[index]->LabelDev;
    area->setCursor(UiLayout::PointerCursor(11));
    if (m_actions.ShowMember) m_actions.ShowMember(qint16(index / 4), qint16(index & 3));
    area->setCursor(UiLayout::PointerCursor(99));
}

// The scroll value counts rows, not twips: a value of 3 lifts the list by three row heights. The
// list is moved as one widget, so the rows keep their own places inside it.
void GroupWindow::ScrollList() {
    UiLayout::SetTop(m_movable, -kRowHeight * m_scroll->ScrollValue());
}

void GroupWindow::VScroll_ValueChanged(qint32 value) {
    IdentifyGroup();
    // The value is stored first because ScrollList reads it back from the scroll bar and takes no
    // argument.
    m_scroll->ScrollValue(value);
    ScrollList();
}

void GroupWindow::VScroll_ValueScrollChanged() { ScrollList(); }

void GroupWindow::GroupGainSlider_Change(quint8 gain) {
    IdentifyGroup();
    // ApplyGroupGain is given the group number and not the gain, so the record has to hold the new
    // value before the call.
    m_groups.GroupTable[m_group].Gain = gain;
    Grouping::ApplyGroupGain(m_groups, m_views, m_curves.DeviceHooks, m_live, m_group);
}

void GroupWindow::GroupPeq_Band(qint16 band, qint16 type, qint16 freqHigh, qint16 freqLow, qint16 q,
                                qint16 gain) {
    IdentifyGroup();
    // A band that does not belong to the group is dropped before the record is touched, so nothing
    // is shown or sent for it.
    if (!Grouping::IsGroupBand(m_groups, m_group, band)) return;
    Grouping::SetGroupBand(
        m_groups.GroupTable[m_group], band,
        {quint8(type), quint8(freqHigh), quint8(freqLow), quint8(q), quint8(gain)});
    AfterBandEdit(band);
}

// Common ending of the single-band edits from the editor and from the plot cursors. The record
// must already hold the new bytes, since just the band number is passed on to be shown, plotted
// and sent.
void GroupWindow::AfterBandEdit(qint16 band) {
    Grouping::ShowGroupPeqBand(m_groups, m_curves, m_views, m_group, band);
    PlotCurves::RefreshGroupPlot(m_curves, m_group);
    Grouping::SendGroupPeqBand(m_groups, m_curves, m_live, m_group, band);
}

void GroupWindow::GroupPeq_Bypass(qint16 bypass) {
    IdentifyGroup();
    m_groups.GroupTable[m_group].PeqBypass = quint8(bypass);
    Grouping::ShowGroupPeqEnable(m_groups, m_views, m_group);
    PlotCurves::RefreshGroupPlot(m_curves, m_group);
    Grouping::SendGroupPeqEnable(m_groups, m_curves, m_blockServices, m_live, m_group);
}

void GroupWindow::GroupPeq_Flat(const std::vector<quint8>& bands) {
    IdentifyGroup();
    // Each band takes five bytes, so band 2 reads bytes 10 to 14. A list too short for all kBands
    // bands is ignored whole rather than applied in part.
    if (bands.size() < 5 * GroupRecord::kBands) return;
    for (qint16 b = 0; b < GroupRecord::kBands; ++b) {
        if (!Grouping::IsGroupBand(m_groups, m_group, b)) continue;  // the members' own bands stay
        const std::size_t o = 5 * std::size_t(b);
        Grouping::SetGroupBand(m_groups.GroupTable[m_group], b,
                               {bands[o], bands[o + 1], bands[o + 2], bands[o + 3], bands[o + 4]});
        Grouping::ShowGroupPeqBand(m_groups, m_curves, m_views, m_group, b);
    }
    // Sending waits until the loop is done, so the bands go out in one call and the curve is
    // redrawn once, not once for each band.
    Grouping::SendGroupPeqBands(m_groups, m_curves, m_live, m_group);
    PlotCurves::RefreshGroupPlot(m_curves, m_group);
}

// IdentifyGroup is left out here on purpose of the drag: it shrinks enlarged handles and hides the
// Q handles, which would disturb the one under the mouse.
void GroupWindow::BandCursorMoved(qint16 band, qint32 frequency, qint16 gainIndex, qint16) {
    if (!Grouping::IsGroupBand(m_groups, m_group, band)) return;
    GroupRecord& r = m_groups.GroupTable[m_group];
    // The gain byte holds the band's bypass in bit 7 and the gain index below it, so the bit is
    // read before the byte is rebuilt. With bypass 1 and index 40 the new byte is 168. A frequency
    // of 1000 is split into high byte 3 and low byte 232.
    const qint16 bypass = BitBytes::GetBit(7, r.PeqGain[band]);
    r.PeqFreqHigh[band] = quint8((frequency >> 8) & 0xFF);
    r.PeqFreqLow[band] = quint8(frequency & 0xFF);
    r.PeqGain[band] = quint8(bypass * 128 + (gainIndex & 127));
    AfterBandEdit(band);
}

void GroupWindow::QCursorMoved(qint16 band, qint16 qIndex, qint16) {
    if (!Grouping::IsGroupBand(m_groups, m_group, band)) return;
    m_groups.GroupTable[m_group].PeqQ[band] = quint8(qIndex);
    AfterBandEdit(band);
}
// ---- Events

bool GroupWindow::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    // A greyed window (the AEQ tool at work) takes no click: a filter still sees its labels' mouse.
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                       type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
    if (auto* w = qobject_cast<QWidget*>(watched); mouse && w && !w->isEnabled()) return true;
    // me is null for events that carry no mouse data. It is read just in the press and move
    // branches, after the type has been checked, and new uses need the same check.
    const auto* me = dynamic_cast<QMouseEvent*>(event);
    const bool release = type == QEvent::MouseButtonRelease;
    if (watched == m_moveWindow || watched == m_title || watched == m_syncWarning) {
        if (type == QEvent::MouseButtonPress) {
            IdentifyGroup();
            m_dragging = true;
            m_grab = {qint32(UiLayout::Twips(me->position().x())),
                      qint32(UiLayout::Twips(me->position().y()))};
        } else if (type == QEvent::MouseMove && m_dragging) {
            // Positions are relative to the watched widget, which travels with the window, so
            // m_grab stays fixed for the whole drag. Grabbed at 300 twips and now at 450, the
            // window moves by 150, which brings the pointer back to 300 within the widget.
            const double dy = UiLayout::Twips(me->position().y()) - m_grab.y();
            const double dx = UiLayout::Twips(me->position().x()) - m_grab.x();
            move(x() + UiLayout::Px(dx), y() + UiLayout::Px(dy));
            // The place is saved on each step of the drag and in twips, so the stored position is
            // current even before the button is released.
            m_groups.Places.WindowTop[m_group] = qint32(UiLayout::Twips(y()));
            m_groups.Places.WindowLeft[m_group] = qint32(UiLayout::Twips(x()));
        } else if (release) {
            m_dragging = false;
        } else if (type == QEvent::MouseButtonDblClick) {
            ToggleWindowMode();
        } else {
            return false;
        }
        return true;
    }
    if (release && watched == m_winBtn[0]) {
        IdentifyGroup();
        close();
        return true;
    }
    if (release && watched == m_winBtn[1]) {
        ToggleWindowMode();
        return true;
    }
    if (release && watched == m_settings) {
        ImageSettings_Click();
        return true;
    }
    if (release && (watched == m_labelMute || watched == m_imgWinMute)) {
        Mute_Click();
        return true;
    }
    // Indices 0 to 3 would belong to device 0, which has no member rows, so the search begins at
    // device 1. Each match returns straight after its handler, and row is not used again once the
    // handler has run.
    for (qint16 i = 4; i < 4 * DeviceTables::kSlotCount; ++i) {
        Row* row = m_rows[i].get();
        if (!row) continue;
        if (watched == row->LabelSync && release) {
            LabelSync_Click(i);
            return true;
        }
        if (watched == row->LabelDev && type == QEvent::MouseButtonDblClick) {
            LabelDev_DblClick(i);
            return true;
        }
        if (watched == row->LabelDev && type == QEvent::MouseButtonPress) {
            LabelDev_MouseDown(i);
            return true;
        }
        if (watched == row->LabelDev && release) {
            LabelDev_MouseUp(i);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
