// rackpilot/groups/groupedithandlers.cpp — the group window's user actions (title bar buttons,
// mute, sync, member rows, scroll bar, fader, PEQ editor and plot cursors) and what the group
// operations show in it.
#include <QEvent>
#include <QMouseEvent>
#include <algorithm>

#include "platform/msgbox.h"
#include "rackpilot/dspmath/modgraph.h"
#include "rackpilot/groups/frmgroupedit.h"
#include "rackpilot/groups/groupeditparts.h"
#include "rackpilot/groups/modgroup.h"
#include "rackpilot/link/modcommon.h"
#include "rackpilot/link/modvar.h"
#include "common/widgets/uilayout.h"

using namespace GroupEditParts;

// ---- What the group operations show

void FrmGroupEdit::ShowGain(quint8 code) { m_gain->Upload(code); }

void FrmGroupEdit::ShowMute(qint32 fill, qint32 border, qint16 picture) {
    m_shapeMute->SetColors(fill, border);
    m_mutePicture = picture;
    static constexpr std::array<qint32, 3> kPictureColor = {0xC0C0C0, 0x0000FF, 0x00FFFF};
    SetTextColor(m_imgWinMute, kPictureColor[std::clamp<int>(picture, 0, 2)]);
}

void FrmGroupEdit::ShowPeqBand(qint16 b, const std::array<quint8, 5>& band) {
    m_peq->UploadSingleFilter(b, band[0], band[1], band[2], band[3], band[4]);
    m_plot->SetPosCursor(m_group, b);
}

void FrmGroupEdit::ShowPeqEnable(quint8 bypass) {
    m_peq->UploadEQByp(bypass);
    m_plot->SetAllPosCursor(m_group);
}

void FrmGroupEdit::MarkPeqBand(qint16 b, bool flag) { m_peq->PEQMarkOut(b, flag); }

void FrmGroupEdit::RefreshPlot() { m_plot->RefreshPlot(m_group); }

// ---- Handlers

void FrmGroupEdit::IdentifyGroup() {
    m_plot->ResetCursorBig();
    for (qint16 g = 0; g < ModGroup::kGroupCount; ++g) {
        if (ModGroup::GroupTable[g].WindowHandle == m_handle) {
            ModGroup::CurrentGroup = g;
            return;
        }
    }
}
void FrmGroupEdit::ToggleWindowMode() {
    IdentifyGroup();
    qint16& mode = ModGroup::GroupWindowMode[m_group];
    mode = qint16(1 - mode);
    InitFrmGroup(m_group);
    m_winBtn[1]->setText(mode == 0 ? QStringLiteral("\u25AD") : QStringLiteral("\u25A1"));
}

void FrmGroupEdit::ImageSettings_Click() {
    IdentifyGroup();
    if (m_actions.EditSettings) m_actions.EditSettings(m_group);
}

void FrmGroupEdit::Mute_Click() {
    IdentifyGroup();
    GroupRecord& r = ModGroup::GroupTable[m_group];
    if (m_shapeMute->Fill() == 0x00FFFF)  // mixed members: mute them all
        r.Mute = 1;
    else
        r.Mute = quint8(1 - r.Mute);
    ModGroup::ApplyGroupMute(m_group);
}

void FrmGroupEdit::LabelSync_Click(qint16 index) {
    IdentifyGroup();
    if (!m_rows[index] || m_rows[index]->LabelSync->text() != QLatin1String("NO")) return;
    const qint16 device = qint16(index / 4), input = qint16(index & 3);
    if (ModGroup::PeqUserLocked(device)) {
        Platform::MsgBox(m_groupMessages[0] + QStringLiteral(",") + m_groupMessages[2],
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation, m_syncText);
        return;
    }
    if (ModGroup::ChannelConflict[index] != 0) {
        Platform::MsgBox(m_groupMessages[0] + QStringLiteral(".\r\n") + m_groupMessages[3],
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation, m_syncText);
        return;
    }
    ModGroup::SyncMemberToGroup(m_group, device, input);
}

void FrmGroupEdit::LabelDev_MouseDown(qint16 index) {
    IdentifyGroup();
    if (m_actions.HighlightDevice) m_actions.HighlightDevice(qint16(index / 4), true);
}

void FrmGroupEdit::LabelDev_MouseUp(qint16 index) {
    if (m_actions.HighlightDevice) m_actions.HighlightDevice(qint16(index / 4), false);
}

void FrmGroupEdit::LabelDev_DblClick(qint16 index) {
    IdentifyGroup();
    if (!m_rows[index]) return;
    QWidget* area = m_rows[index]->LabelDev;
    area->setCursor(UiLayout::PointerCursor(11));
    if (m_actions.ShowMember) m_actions.ShowMember(qint16(index / 4), qint16(index & 3));
    area->setCursor(UiLayout::PointerCursor(99));
}

void FrmGroupEdit::ScrollList() { UiLayout::SetTop(m_mobile, -kRowHeight * m_scroll->ucmValue()); }

void FrmGroupEdit::VScroll_ValueChanged(qint32 value) {
    IdentifyGroup();
    m_scroll->ucmValue(value);
    ScrollList();
}

void FrmGroupEdit::VScroll_ValueScrollChanged() { ScrollList(); }

void FrmGroupEdit::UCGroupGain_Change(quint8 gain) {
    IdentifyGroup();
    ModGroup::GroupTable[m_group].Gain = gain;
    ModGroup::ApplyGroupGain(m_group);
}

void FrmGroupEdit::UCGroupPeq_Band(qint16 band, qint16 type, qint16 freqHigh, qint16 freqLow,
                                   qint16 q, qint16 gain) {
    IdentifyGroup();
    if (!ModGroup::IsGroupBand(m_group, band)) return;
    ModGroup::SetGroupBand(
        ModGroup::GroupTable[m_group], band,
        {quint8(type), quint8(freqHigh), quint8(freqLow), quint8(q), quint8(gain)});
    AfterBandEdit(band);
}

void FrmGroupEdit::AfterBandEdit(qint16 band) {
    ModGroup::ShowGroupPeqBand(m_group, band);
    ModGraph::RefreshGroupPlot(m_group);
    ModGroup::SendGroupPeqBand(m_group, band);
}

void FrmGroupEdit::UCGroupPeq_Bypass(qint16 bypass) {
    IdentifyGroup();
    ModGroup::GroupTable[m_group].PeqBypass = quint8(bypass);
    ModGroup::ShowGroupPeqEnable(m_group);
    ModGraph::RefreshGroupPlot(m_group);
    ModGroup::SendGroupPeqEnable(m_group);
}

void FrmGroupEdit::UCGroupPeq_Flat(const std::vector<quint8>& bands) {
    IdentifyGroup();
    if (bands.size() < 5 * GroupRecord::kBands) return;
    for (qint16 b = 0; b < GroupRecord::kBands; ++b) {
        if (!ModGroup::IsGroupBand(m_group, b)) continue;  // the members' own bands stay
        const std::size_t o = 5 * std::size_t(b);
        ModGroup::SetGroupBand(ModGroup::GroupTable[m_group], b,
                               {bands[o], bands[o + 1], bands[o + 2], bands[o + 3], bands[o + 4]});
        ModGroup::ShowGroupPeqBand(m_group, b);
    }
    ModGroup::SendGroupPeqBands(m_group);
    ModGraph::RefreshGroupPlot(m_group);
}

void FrmGroupEdit::BandCursorMoved(qint16 band, qint32 frequency, qint16 gainIndex, qint16) {
    if (!ModGroup::IsGroupBand(m_group, band)) return;
    GroupRecord& r = ModGroup::GroupTable[m_group];
    const qint16 bypass = ModCommon::GetBit(7, r.PeqGain[band]);
    r.PeqFreqHigh[band] = quint8((frequency >> 8) & 0xFF);
    r.PeqFreqLow[band] = quint8(frequency & 0xFF);
    r.PeqGain[band] = quint8(bypass * 128 + (gainIndex & 127));
    AfterBandEdit(band);
}

void FrmGroupEdit::QCursorMoved(qint16 band, qint16 qIndex, qint16) {
    if (!ModGroup::IsGroupBand(m_group, band)) return;
    ModGroup::GroupTable[m_group].PeqQ[band] = quint8(qIndex);
    AfterBandEdit(band);
}
// ---- Events

bool FrmGroupEdit::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    // A greyed window (the AEQ tool at work) takes no click: a filter still sees its labels' mouse.
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                       type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
    if (auto* w = qobject_cast<QWidget*>(watched); mouse && w && !w->isEnabled()) return true;
    const auto* me = dynamic_cast<QMouseEvent*>(event);
    const bool release = type == QEvent::MouseButtonRelease;
    if (watched == m_moveFrm || watched == m_title || watched == m_syncWarning) {
        if (type == QEvent::MouseButtonPress) {
            IdentifyGroup();
            m_dragging = true;
            ModCommon::DragX = qint32(UiLayout::Twips(me->position().x()));
            ModCommon::DragY = qint32(UiLayout::Twips(me->position().y()));
        } else if (type == QEvent::MouseMove && m_dragging) {
            const double dy = UiLayout::Twips(me->position().y()) - ModCommon::DragY;
            const double dx = UiLayout::Twips(me->position().x()) - ModCommon::DragX;
            move(x() + UiLayout::Px(dx), y() + UiLayout::Px(dy));
            ModGroup::WindowTop[m_group] = qint32(UiLayout::Twips(y()));
            ModGroup::WindowLeft[m_group] = qint32(UiLayout::Twips(x()));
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
    for (qint16 i = 4; i < 4 * ModVar::kSlotCount; ++i) {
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
