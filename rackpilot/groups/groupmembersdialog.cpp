/*
 * Modal window that picks the member channels of a group and how many PEQ bands the group drives,
 * for a new group or an existing one. Form_Load fills m_state, one entry per channel at 4 x slot +
 * channel: 0 unticked, 1 ticked, 2 taken elsewhere. Clicks change only that state and the choices
 * beside it; group records and devices are touched once the ADD or OK button runs
 * ActionButtons_Click. A new group takes its settings from the starting channel, then its record
 * is filled and sent to the members. An edited group releases its unticked channels first, then
 * has its record rewritten and sent.
 */
#include "rackpilot/groups/groupmembersdialog.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QValidator>
#include <algorithm>

#include "common/device/programimage.h"
#include "common/widgets/choicebox.h"
#include "common/widgets/flatpushbutton.h"
#include "common/widgets/uilayout.h"
#include "common/widgets/updownstepper.h"
#include "platform/color.h"
#include "platform/cp1252.h"
#include "platform/msgbox.h"
#include "platform/scrolledview.h"
#include "platform/vbnum.h"
#include "rackpilot/groups/grouping.h"
#include "rackpilot/groups/groupwindow.h"
#include "rackpilot/groups/groupwindows.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/slotwindows.h"
#include "rackpilot/link/starttables.h"

using UiLayout::Place;

namespace {
namespace SF = DeviceTables::SettingsField;

// Geometry, twips.
constexpr double kTitleHeight = 345;
// Rows are 15 twips higher than their pitch, so neighbours overlap by that much; the list height
// must therefore add one full row height after the last pitch.
constexpr double kRowPitch = 300, kRowHeight = 315;
constexpr double kRowWidth = 5400;
constexpr double kGridLeft = 120;
constexpr double kNameTop = kTitleHeight + 300;
constexpr double kTabTop = kNameTop + 420;
constexpr double kTabHeight = 285;
constexpr double kScrollWidth = 255;
constexpr double kSyncRowHeight = 420;  // the starting-channel row of a new group
constexpr qint16 kBandsPerStep = 7;     // the band-count choice counts in steps of seven bands
// One step allows 0 or 7 bands. Two steps would give 14, more than the 12 bands an input has.
constexpr qint16 kMaxBandSteps = 1;     // of the 12 input PEQ bands
const QColor kBack{32, 32, 32};
const QColor kTitleBack{45, 45, 48};

// Parent owns the label, so callers that never change the text can drop the returned pointer.
QLabel* MakeLabel(QWidget* parent, double left, double top, double width,
                  const QString& text = {}) {
    auto* l = new QLabel(text, parent);
    l->setFont(UiLayout::DesignFont(8, false));
    l->setStyleSheet(QStringLiteral("color: #C0C0C0; background: transparent;"));
    Place(l, left, top, width, 225);
    return l;
}

bool Listed(int d) { return DeviceTables::DeviceTable[d].Listed != 0; }

// Caption of starting channel 0, which is no real channel since slots begin at 1.
const QString kFlat = QStringLiteral("Flat");

// A channel as the starting-channel popup and the band question name it.
QString ChannelName(int d, int c) {
    const auto letter = ChannelMarks::ChannelLetters[std::size_t(c)];
    const DeviceEntry& e = DeviceTables::DeviceTable[d];
    return e.Name + QStringLiteral(" CH-") +
           QString::fromLatin1(letter.data(), qsizetype(letter.size())) + QStringLiteral(" ") +
           e.Address;
}

// Refuses a name with a character that has no single-byte form: the record keeps it in one.
class Cp1252Validator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        return Platform::IsCp1252(input) ? Acceptable : Invalid;
    }
};
}  // namespace

// ---- ChannelCheck

ChannelCheck::ChannelCheck(QWidget* parent) : QWidget(parent) {
    setCursor(UiLayout::PointerCursor(99));
}

// The early return saves a repaint when a refresh sets the picture the box already shows.
void ChannelCheck::SetPicture(qint16 picture) {
    if (picture == m_picture) return;
    m_picture = picture;
    update();
}

void ChannelCheck::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // One pixel is taken off right and bottom because drawRect with a one-pixel pen draws just
    // beyond the rectangle's size; without it the border there would be clipped.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    // Pictures 0..2 are the states of a channel outside the edited group and 3..5 the same states
    // of a current member, so 3 is red and empty, 4 red with a tick, and 2 and 5 both plain grey.
    const bool red = m_picture == 3 || m_picture == 4;
    const bool grey = m_picture == 2 || m_picture == 5;
    p.fillRect(r, red ? QColor(220, 30, 30) : grey ? QColor(128, 128, 128) : QColor(255, 255, 255));
    p.setPen(QColor(0, 0, 0));
    p.drawRect(r);
    if (m_picture == 1 || m_picture == 4) {
        QPen pen(QColor(0, 0, 0));
        pen.setWidthF(1.6);
        p.setPen(pen);
        p.drawPolyline(QPolygonF{QPointF(r.width() * 0.2, r.height() * 0.5),
                                 QPointF(r.width() * 0.42, r.height() * 0.75),
                                 QPointF(r.width() * 0.8, r.height() * 0.25)});
    }
}

// Acts on release and only inside the box, so the user can still cancel by dragging off it before
// letting go.
void ChannelCheck::mouseReleaseEvent(QMouseEvent* e) {
    if (isEnabled() && rect().contains(e->position().toPoint())) emit Click();
}

// ---- The dialog

GroupMembersDialog::GroupMembersDialog(GroupWindowSet& set, qint16 editGroup, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_set(set), m_editGroup(editGroup) {
    // The constructor only builds widgets and connections; Form_Load at its end gives them their
    // places and contents, so it must stay after the last widget is created.
    const LanguageTable::TextOf Text{m_set.Texts().Table};
    setModal(true);
    m_titleBar = new QWidget(this);
    m_titleBar->setAutoFillBackground(true);
    QPalette pal = m_titleBar->palette();
    pal.setColor(QPalette::Window, kTitleBack);
    m_titleBar->setPalette(pal);
    m_title = MakeLabel(m_titleBar, 120, 60, 4000);
    m_moveWindow = new QWidget(m_titleBar);
    // The transparent strip over the title bar and the close mark have no classes of their own:
    // eventFilter handles the mouse for both.
    m_moveWindow->installEventFilter(this);
    m_closeImage = new QLabel(QStringLiteral("\u2715"), m_titleBar);
    m_closeImage->setStyleSheet(QStringLiteral("color: #C0C0C0;"));
    m_closeImage->setCursor(UiLayout::PointerCursor(99));
    m_closeImage->installEventFilter(this);

    MakeLabel(this, kGridLeft, kNameTop - 240, 3000, Text("StrGROUPNAME"));
    m_name = new QLineEdit(QStringLiteral("Default"), this);
    m_name->setMaxLength(kMaxNameLength);
    m_name->setValidator(new Cp1252Validator(m_name));

    m_frameTab = new QWidget(this);
    MakeLabel(m_frameTab, 60, 30, 2000, Text("StrDEVICE"));
    MakeLabel(m_frameTab, 3300, -180 + 30, 2000, Text("StrCHANNELS"))->hide();
    for (int c = 0; c < 4; ++c)
        MakeLabel(m_frameTab, 3300 + 540 * c, 30, 300, QString(QChar(u'A' + c)));
    m_fix = new QWidget(this);
    m_movable = new QWidget(m_fix);
    m_scroll = new QScrollBar(Qt::Vertical, this);
    Platform::MarkScrolledView(m_fix, m_scroll);
    // The rows all sit on m_movable, which slides inside the clipping frame m_fix. The bar counts
    // rows, so value 3 puts the top at -900 twips.
    connect(m_scroll, &QScrollBar::valueChanged, this,
            [this](int v) { UiLayout::SetTop(m_movable, -kRowPitch * v); });
    for (int i = 0; i < 2; ++i) {
        m_btn[i] = new FlatPushButton(this);
        connect(m_btn[i], &FlatPushButton::Click, this, [this, i] { ActionButtons_Click(i); });
    }
    m_frameSync = new QWidget(this);
    MakeLabel(m_frameSync, 0, 45, 1400, Text("StrGroupStartFrom"));
    m_comboSync = new ChoiceBox(m_frameSync);
    Place(m_comboSync, 1400, 0, kRowWidth - 1400, 300);
    connect(m_comboSync, &ChoiceBox::Click, this, [this] { ComboSync_Click(); });
    m_syncMenu = new QMenu(this);
    m_frameMaxFilter = new QWidget(this);
    MakeLabel(m_frameMaxFilter, 0, 30, 900, QStringLiteral("NR. PEQ"));
    m_upDownMaxFilter = new UpDownStepper(m_frameMaxFilter);
    Place(m_upDownMaxFilter, 900, 0, 600, 285);
    m_upDownMaxFilter->Initialize(0, kMaxBandSteps, 0, true, 600, 285);
    connect(m_upDownMaxFilter, &UpDownStepper::UpDownClick, this,
            [this](qint16, qint16 value) { UpDownMaxFilter_Change(value); });
    m_labelMaxFilter = MakeLabel(m_frameMaxFilter, 1590, 30, 400);
    Form_Load();
}

void GroupMembersDialog::Form_Load() {
    const LanguageTable::TextOf Text{m_set.Texts().Table};
    using namespace UiLayout;
    m_settingsMode = m_editGroup != kNewGroup;
    // An edit group outside the table leaves edited null: no channel starts as a member, and the
    // OK button later returns without doing anything.
    const qint16 edit = m_editGroup;
    const GroupRecord* edited = m_settingsMode && edit >= 0 && edit < Grouping::kGroupCount
                                    ? &m_set.Groups().GroupTable[edit]
                                    : nullptr;
    // Rows of all 32 slots.
    for (int d = 1; d < kSlots; ++d) {
        // All slots get their widgets here, listed or not, so m_check is filled for k = 4 and up;
        // entries 0..3 belong to slot 0, which has no row.
        m_frame[d] = new QWidget(m_movable);
        Place(m_frame[d], 0, 0, kRowWidth, kRowHeight);
        m_labelName[d] = MakeLabel(m_frame[d], 60, 45, 1800);
        m_labelIp[d] = MakeLabel(m_frame[d], 1860, 45, 1400);
        for (int c = 0; c < 4; ++c) {
            auto* box = new ChannelCheck(m_frame[d]);
            Place(box, 3300 + 540 * c, 60, 195, 195);
            const qint16 k = qint16(4 * d + c);
            connect(box, &ChannelCheck::Click, this, [this, k] { ImageCheckChn_Click(k); });
            m_check[k] = box;
        }
    }
    m_syncSource = 0;
    m_comboSync->Initialize(kFlat, 10, QString(), 0x202020, 0xC0C0C0, true, 300,
                            float(kRowWidth - 1400));
    m_btn[0]->Initialize(Text("StrADD"), 8, QString(), 0, 0, 0, true, 285, 1125);
    m_btn[1]->Initialize(Text("StrCLOSE"), 8, QString(), 0, 0, 0, true, 285, 1125);

    int row = -1;
    double bottom = 0;
    for (int d = 1; d < kSlots; ++d) {
        if (!Listed(d)) {
            m_frame[d]->hide();
            continue;
        }
        ++row;
        const DeviceEntry& e = DeviceTables::DeviceTable[d];
        SetTop(m_frame[d], kRowPitch * row);
        m_frame[d]->show();
        m_labelIp[d]->setText(e.Address);
        m_labelName[d]->setText(e.Name);
        // Height of the visible rows only: three listed devices give 2 x 300 + 315 = 915 twips,
        // and rows past kVisibleRows add nothing because the scroll bar reaches them.
        if (row < kVisibleRows) bottom = kRowPitch * row + kRowHeight;
        for (int c = 0; c < 4; ++c) {
            const qint16 k = qint16(4 * d + c);
            // An edited group starts from its own record, so its members are ticked. For a new
            // group, a channel whose device already carries a group bit is taken, even when no
            // group record here names it.
            if (m_settingsMode)
                m_state[k] = edited && edited->ChannelWords[d + 33 * c] != 0 ? 1 : 0;
            else
                m_state[k] =
                    BitBytes::GetBit(c, DeviceTables::DeviceSettings[d][SF::kDeviceGroupBits]) ? 2
                                                                                               : 0;
            ShowChannelCheck(k);
            m_check[k]->setVisible(c < DeviceSlots::GetInputCount(qint16(d)));
        }
        // Channels of the other groups in use become taken, whatever was set above. The edited
        // group is skipped, or its own members would be greyed out and could not be unticked.
        for (qint16 g = 0; g < Grouping::kGroupCount; ++g) {
            const GroupRecord& other = m_set.Groups().GroupTable[g];
            if (other.InUse == 0 || (m_settingsMode && g == edit)) continue;
            for (int c = 0; c < 4; ++c) {
                // The two tables index a channel differently: slot 5, channel 2 is channel word 5
                // + 33 x 2 = 71 but state 4 x 5 + 2 = 22.
                if (other.ChannelWords[d + 33 * c] == 0) continue;
                m_state[4 * d + c] = 2;
                ShowChannelCheck(qint16(4 * d + c));
            }
        }
    }
    const int listed = row + 1;
    // Geometry.
    const bool scroll = listed > kVisibleRows;
    const double s = scroll ? kScrollWidth : 0;
    Place(m_movable, 0, 0, kRowWidth, 32 * kRowPitch);
    Place(m_frameTab, kGridLeft, kTabTop, kRowWidth, kTabHeight);
    Place(m_fix, kGridLeft, kTabTop + kTabHeight, kRowWidth, bottom);
    Place(m_scroll, kGridLeft + kRowWidth, kTabTop, kScrollWidth, bottom + kTabHeight);
    Place(m_name, kGridLeft, kNameTop, kRowWidth + s - 90, 300);
    // The scroll bar widens the window instead of covering the rows: 5640 twips without it, 5895
    // with it.
    const double width = kGridLeft + kRowWidth + s + 120;
    // A new group chooses the channel it starts from in a row of its own above the buttons.
    const double syncTop = kTabTop + kTabHeight + bottom + 240;
    // Worked for three listed devices: syncTop is 1065 + 285 + 915 + 240 = 2505, where the buttons
    // stand when editing; for a new group they move down to 2925.
    const double buttonsTop = syncTop + (m_settingsMode ? 0 : kSyncRowHeight);
    Place(m_frameSync, kGridLeft, syncTop, kRowWidth, 300);
    m_frameSync->setVisible(!m_settingsMode);
    Place(m_btn[0], kGridLeft + kRowWidth + s - 1125, buttonsTop, 1125, 285);
    Place(m_btn[1], kGridLeft, buttonsTop, 1125, 285);
    Place(m_frameMaxFilter, kGridLeft + 1125 + 240, buttonsTop, 2000, 285);
    Place(m_titleBar, 0, 0, width, kTitleHeight);
    Place(m_moveWindow, 0, 0, width, kTitleHeight);
    Place(m_closeImage, width - 300 - 90, 30, 300, 285);
    // The drag strip spans the whole title bar, so the close mark must lie above it to receive its
    // own clicks.
    m_closeImage->raise();
    resize(Px(width), Px(buttonsTop + 285 + 120));
    m_scroll->setVisible(scroll);
    m_scroll->setEnabled(scroll);
    {
        // With signals blocked the valueChanged handler does not run, so the rows are put back to
        // the top explicitly below.
        const QSignalBlocker quiet(m_scroll);
        m_scroll->setRange(0, scroll ? listed - kVisibleRows : 0);
        m_scroll->setValue(0);
    }
    SetTop(m_movable, 0);

    if (!m_settingsMode) {
        m_title->setText(Text("StrAddGroup"));
        m_btn[0]->cCaption(Text("StrADD"));
        m_groupFilterCount = 0;
        m_upDownMaxFilter->SetValues(0);
    } else {
        // The stepper can show only 0 or 1, so the record's count is rounded to the nearest step
        // and clamped: 7 gives 1, 3 gives 0, and 12 rounds to 2 and is held at 1.
        m_groupFilterCount = edited ? edited->PeqCount : 0;
        m_upDownMaxFilter->SetValues(qint16(
            std::clamp<double>(Platform::RoundHalfEven(m_groupFilterCount / double(kBandsPerStep)),
                               0, kMaxBandSteps)));
        m_name->setText(edited ? edited->Name : QString());
        // Trailing blanks are cut for the title only; the name field keeps them, and they go back
        // to the record with the name.
        QString shown = m_name->text();
        while (shown.endsWith(QLatin1Char(' '))) shown.chop(1);
        m_title->setText(shown + QStringLiteral(": ") + Text("StrSettingsLC"));
        m_btn[0]->cCaption(QStringLiteral("OK"));
    }
    m_labelMaxFilter->setText(QString::number(m_groupFilterCount));
}

// Brings one box in line with its state. Membership is read from the record, not from m_state, so
// a member the user unticks stays red but empty (picture 3) until OK, showing which channels are
// about to leave.
void GroupMembersDialog::ShowChannelCheck(qint16 k) {
    const int d = k / 4, c = k % 4;
    ChannelCheck* box = m_check[k];
    if (!box) return;
    box->setEnabled(m_state[k] != 2);
    const qint16 edit = m_editGroup;
    const bool member = m_settingsMode && edit >= 0 && edit < Grouping::kGroupCount &&
                        m_set.Groups().GroupTable[edit].ChannelWords[d + 33 * c] != 0;
    box->SetPicture(qint16(m_state[k] + (member ? 3 : 0)));
}

void GroupMembersDialog::ImageCheckChn_Click(qint16 k) {
    // Only 0 and 1 toggle. A taken channel must stay at 2, since 1 - 2 would give -1, which is no
    // state.
    if (m_state[k] == 2) return;
    m_state[k] = qint16(1 - m_state[k]);
    ShowChannelCheck(k);
    // The starting channel must be one of the ticked ones, so unticking it falls back to flat.
    if (m_state[k] == 0 && m_syncSource == k) DevGroupMenuItemSelected(0);  // no longer ticked
}

void GroupMembersDialog::UpDownMaxFilter_Change(qint16 value) {
    // Turns steps into bands, 0 to 0 and 1 to 7; the clamp keeps a value outside the range from
    // becoming a band count.
    m_groupFilterCount = qint16(kBandsPerStep * std::clamp<qint16>(value, 0, kMaxBandSteps));
    m_labelMaxFilter->setText(QString::number(m_groupFilterCount));
}

// Index is 4 x slot + channel, so 22 means slot 5, channel 2. Index 0, or a slot that is not
// listed, selects flat; m_syncSource and the caption change together so the box names what ADD
// will copy.
void GroupMembersDialog::DevGroupMenuItemSelected(qint16 index) {
    const int d = index / 4, c = index % 4;
    const bool channel = index > 0 && d >= 1 && d < kSlots && Listed(d);
    m_syncSource = channel ? index : 0;
    m_comboSync->cCaption(channel ? ChannelName(d, c) : kFlat);
}

void GroupMembersDialog::ComboSync_Click() {
    // Built anew at each opening because the ticks may have changed since the last one. Clearing
    // deletes the old actions, and their connections go with them.
    m_syncMenu->clear();
    const auto add = [this](const QString& caption, qint16 index) {
        QAction* a = m_syncMenu->addAction(caption);
        a->setCheckable(true);
        a->setChecked(index == m_syncSource);
        connect(a, &QAction::triggered, this, [this, index] { DevGroupMenuItemSelected(index); });
    };
    add(kFlat, 0);
    for (int d = 1; d < kSlots; ++d)
        for (int c = 0; c < 4; ++c)
            if (Listed(d) && m_state[4 * d + c] == 1) add(ChannelName(d, c), qint16(4 * d + c));
    // popup returns at once; the choice arrives later through the triggered connections, so
    // nothing may follow here that expects it.
    m_syncMenu->popup(m_comboSync->mapToGlobal(QPoint(0, m_comboSync->height())));
}

// Asks before bands 0..n-1 of ticked channels are overwritten, naming each channel that differs.
// It compares with the group's record, so that must already hold the bands to be sent. With n = 0,
// or when nothing differs, it agrees without a question.
bool GroupMembersDialog::AgreedToReplaceBands(qint16 group, qint16 n) {
    const LanguageTable::TextOf Text{m_set.Texts().Table};
    QStringList replaced;
    for (qint16 d = 1; d < kSlots; ++d) {
        for (qint16 c = 0; c < 4; ++c) {
            // A channel whose PEQ is locked for the user is not named, since group PEQ values stay
            // off it and nothing of it would be replaced.
            if (!Listed(d) || m_state[4 * d + c] != 1 || Grouping::PeqUserLocked(d)) continue;
            if (m_settingsMode && !Grouping::CanApplyToChannel(m_set.Groups(), group, d, c))
                continue;
            for (qint16 b = 0; b < n; ++b) {
                // The comparison includes the PEQ bypass, so a channel with equal bands but
                // another bypass is named too. The first difference is enough, and the break keeps
                // each channel to one line.
                if (Grouping::SameAsGroupBand(m_set.Groups(), group, d, c, b)) continue;
                replaced << ChannelName(d, c);
                break;
            }
        }
    }
    if (replaced.isEmpty()) return true;
    // The number is put in before the names are appended, so a percent sign in a device name
    // cannot be taken for a placeholder.
    const QString text = Text("StrGroupReplacesBands").arg(n) + QStringLiteral(":\r\n") +
                         replaced.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n") +
                         Text("Strdoyouwanttocontinue");
    return Platform::MsgBox(text, Platform::MsgButtons::YesNo, Platform::MsgIcon::Question,
                            Text(m_settingsMode ? "StrGroupSettings" : "StrAddGroup")) ==
           Platform::MsgResult::Yes;
}

// Taken channels do not count: a group needs at least one channel ticked in this window.
bool GroupMembersDialog::AnyTicked() const {
    for (int d = 1; d < kSlots; ++d)
        for (int c = 0; c < 4; ++c)
            if (Listed(d) && m_state[4 * d + c] == 1) return true;
    return false;
}

// close runs reject before it returns, so the flag is needed only around this call. Left set, it
// would suppress the question at a later close by the user.
void GroupMembersDialog::CloseByProgram() {
    m_set.State().ClosingByProgram = -1;
    close();
    m_set.State().ClosingByProgram = 0;
}

void GroupMembersDialog::ActionButtons_Click(int index) {
    const LanguageTable::TextOf Text{m_set.Texts().Table};
    if (index == 1) {
        // In settings mode the user can still refuse in reject, and the dialog then stays open.
        close();
        return;
    }
    if (!m_settingsMode) {
        // Takes the lowest free record; the bound is tested first so that the table is never read
        // past its end.
        qint16 g = 0;
        while (g < Grouping::kGroupCount && m_set.Groups().GroupTable[g].InUse != 0) ++g;
        if (g == Grouping::kGroupCount) return;  // the opener checked for a free record
        if (!AnyTicked()) {
            Platform::MsgBox(Text("StrCantcreateanewGroupselectchannel"), Platform::MsgButtons::Ok,
                             Platform::MsgIcon::Exclamation, Text("StrAddGroup"));
            return;
        }
        // The record is free until AddNewGroup: a refusal leaves it as it was.
        const GroupRecord before = m_set.Groups().GroupTable[g];
        // Must come before the question, which compares the ticked channels with the bands copied
        // here.
        Grouping::CopyChannelPeqToGroup(m_set.Groups(), g, m_syncSource);
        if (!AgreedToReplaceBands(g, m_groupFilterCount)) {
            m_set.Groups().GroupTable[g] = before;
            return;
        }
        AddNewGroup(g);
        SyncGroup(g);
        CloseByProgram();
        m_set.ShowGroupWindow(g);
        return;
    }
    const qint16 g = m_editGroup;
    if (g < 0 || g >= Grouping::kGroupCount) return;
    if (!AnyTicked()) {
        Platform::MsgBox(Text("StrCantclosesettingsGroupselectchannel"), Platform::MsgButtons::Ok,
                         Platform::MsgIcon::Exclamation, Text("StrGroupSettings"));
        return;
    }
    if (!AgreedToReplaceBands(g, m_groupFilterCount)) return;
    // The order matters: RemovedChnfromGroup finds the leaving channels by the old Members
    // entries, which AddNewGroup clears. Run the other way round, an unticked channel would be
    // missed and its device would keep the group's claim.
    RemovedChnfromGroup(g);
    AddNewGroup(g);
    SyncGroupEdit(g);
    CloseByProgram();
    m_set.InitGroupWindow(g);
}

// Writes the window's choices into the record and sends nothing. It serves new and edited groups
// alike; gain, mute and PEQ values in the record are left as they are.
bool GroupMembersDialog::AddNewGroup(qint16 group) {
    GroupRecord& r = m_set.Groups().GroupTable[group];
    r.Name = m_name->text();
    r.InUse = -1;
    r.WindowState = 0;
    r.WindowHandle = 255;
    r.WindowHandle2 = 255;
    r.SyncMode = 2;
    // Members is rebuilt from the ticks alone, so old entries have to go first. Channel words are
    // changed only for states 0 and 1; a taken channel keeps its word.
    r.Members.fill(0);
    for (int d = 1; d < kSlots; ++d) {
        if (!Listed(d)) continue;
        for (int c = 0; c < 4; ++c) {
            const int k = 4 * d + c;
            if (m_state[k] == 1) {
                r.ChannelWords[d + 33 * c] = -1;
                r.Members[k] = -1;
            } else if (m_state[k] == 0) {
                r.ChannelWords[d + 33 * c] = 0;
            }
        }
    }
    r.PeqCount = m_groupFilterCount;
    return true;
}

// Brings each member of a new group to the group's values, one channel at a time, and then marks
// it as grouped on its device. It reads Members, so AddNewGroup must have run.
bool GroupMembersDialog::SyncGroup(qint16 group) {
    GroupRecord& r = m_set.Groups().GroupTable[group];
    for (qint16 d = 1; d < kSlots; ++d) {
        for (qint16 c = 0; c < 4; ++c) {
            if (r.Members[4 * d + c] != -1) continue;
            Grouping::SendChannelGain(m_set.Groups(), m_set.EditWindow(), group, d, c);
            // The flag covers the mute call alone and is reset right after it, so the other sends
            // of this loop run without it.
            m_set.State().RefreshingGroupWindow = -1;
            Grouping::SendChannelMute(m_set.Groups(), m_set.BlockServices(), m_set.EditWindow(),
                                      group, d, c);
            m_set.State().RefreshingGroupWindow = 0;
            r.PeqCount = m_groupFilterCount;
            Grouping::PushGroupPeq(m_set.Groups(), m_set.Curves(), m_set.BlockServices(),
                                   m_set.EditWindow(), group, d, c, r.PeqCount);
            // PushGroupPeq only changes the band mask in the settings image, so the channel's
            // group bytes have to be sent after it.
            Grouping::SendChannelGroupBytes(d, c);
            // The bit goes into the settings image before the device's group byte is sent. Each
            // channel has its own bit in one byte shared by the device, so SetBit leaves the other
            // channels' claims standing.
            BitBytes::SetBit(c, 1, DeviceTables::DeviceSettings[d][SF::kDeviceGroupBits]);
            Grouping::SendDeviceGroupByte(d);
            if (DeviceTables::DeviceTable[d].EditOpen != 0)
                SlotWindows::SyncChannelToggle(DeviceSlots::Views, d, c);
        }
    }
    return false;
}

// The same steps for an edited group, but values go only to members that CanApplyToChannel accepts
// at that moment. The others stay in the record without being sent any.
void GroupMembersDialog::SyncGroupEdit(qint16 group) {
    const GroupRecord& r = m_set.Groups().GroupTable[group];
    for (qint16 d = 1; d < kSlots; ++d) {
        for (qint16 c = 0; c < 4; ++c) {
            const int k = 4 * d + c;
            if (r.Members[k] != -1) continue;
            if (Grouping::CanApplyToChannel(m_set.Groups(), group, d, c)) {
                Grouping::SendChannelGain(m_set.Groups(), m_set.EditWindow(), group, d, c);
                Grouping::SendChannelMute(m_set.Groups(), m_set.BlockServices(), m_set.EditWindow(),
                                          group, d, c);
            }
            // Asked again because the gain and mute exchanges lie in between; the PEQ step goes by
            // the answer after them.
            if (Grouping::CanApplyToChannel(m_set.Groups(), group, d, c)) {
                Grouping::PushGroupPeq(m_set.Groups(), m_set.Curves(), m_set.BlockServices(),
                                       m_set.EditWindow(), group, d, c, r.PeqCount);
                Grouping::SendChannelGroupBytes(d, c);
            }
            // The group bit depends on the conflict mark alone, not on CanApplyToChannel: a member
            // in conflict keeps its device's group byte unchanged.
            if (m_set.Groups().ChannelConflict[k] == 0) {
                BitBytes::SetBit(c, 1, DeviceTables::DeviceSettings[d][SF::kDeviceGroupBits]);
                Grouping::SendDeviceGroupByte(d);
            }
            if (DeviceTables::DeviceTable[d].EditOpen != 0)
                SlotWindows::SyncChannelToggle(DeviceSlots::Views, d, c);
        }
    }
}

// Releases the channels that were members and are now unticked. Their Members entries stay set
// here, as AddNewGroup rebuilds that table next.
void GroupMembersDialog::RemovedChnfromGroup(qint16 group) {
    GroupRecord& r = m_set.Groups().GroupTable[group];
    for (qint16 d = 1; d < kSlots; ++d) {
        for (qint16 c = 0; c < 4; ++c) {
            const int k = 4 * d + c;
            if (r.Members[k] != -1 || r.ChannelWords[d + 33 * c] == 0 || m_state[k] != 0) continue;
            r.ChannelWords[d + 33 * c] = 0;
            // A channel in conflict leaves the record, but its device is not written.
            if (m_set.Groups().ChannelConflict[k] != 0) continue;
            auto& st = DeviceTables::DeviceSettings[d];
            // The band mask takes two bytes per channel, four apart: channel 2 uses offsets 2 and
            // 6. Both are cleared before the group bytes are sent, so the device no longer holds
            // any band for the group.
            st[SF::kGroupBandMasks + c] = 0;
            st[SF::kGroupBandMasks + 4 + c] = 0;
            Grouping::SendChannelGroupBytes(d, c);
            BitBytes::SetBit(c, 0, st[SF::kDeviceGroupBits]);
            Grouping::SendDeviceGroupByte(d);
            if (DeviceTables::DeviceTable[d].EditOpen != 0)
                SlotWindows::SyncChannelToggle(DeviceSlots::Views, d, c);
        }
    }
}

// The close box, CLOSE and Escape all end here (a close runs reject): in settings mode the
// edits are dropped only once the user agrees.
void GroupMembersDialog::reject() {
    const LanguageTable::TextOf Text{m_set.Texts().Table};
    // A new group closes without a question, and so does a close through CloseByProgram. On any
    // answer but Yes the dialog stays visible, which makes Qt ignore the close that led here.
    if (m_settingsMode && m_set.State().ClosingByProgram != -1) {
        const auto answer = Platform::MsgBox(
            Text("StrAllthechangeswillbelost") + QStringLiteral(", ") +
                Text("Strdoyouwanttocontinue"),
            Platform::MsgButtons::YesNo, Platform::MsgIcon::None, Text("StrGroup"));
        if (answer != Platform::MsgResult::Yes) return;
    }
    QDialog::reject();
}

bool GroupMembersDialog::eventFilter(QObject* watched, QEvent* event) {
    // Null for events that are not mouse events; it is used only in the press and move cases,
    // where the event is one.
    const auto* me = dynamic_cast<QMouseEvent*>(event);
    if (watched == m_closeImage && event->type() == QEvent::MouseButtonRelease) {
        close();
        return true;
    }
    if (watched != m_moveWindow) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            m_dragging = true;
            // The grab point is relative to the strip, which moves along with the window. Each
            // move therefore shifts the window by what is left between pointer and grab point:
            // grabbed at 300 and now at 450, it goes 150 twips to the right.
            m_grab = {qint32(UiLayout::Twips(me->position().x())),
                      qint32(UiLayout::Twips(me->position().y()))};
            return true;
        case QEvent::MouseMove:
            if (m_dragging)
                move(x() + UiLayout::Px(UiLayout::Twips(me->position().x()) - m_grab.x()),
                     y() + UiLayout::Px(UiLayout::Twips(me->position().y()) - m_grab.y()));
            return true;
        case QEvent::MouseButtonRelease:
            m_dragging = false;
            return true;
        default:
            return QDialog::eventFilter(watched, event);
    }
}

void GroupMembersDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kBack);
    p.setPen(QColor(90, 90, 90));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
