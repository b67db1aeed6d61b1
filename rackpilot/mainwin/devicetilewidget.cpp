/*
 * Shows one amplifier as a tile in the main window and turns mouse clicks on it into actions on
 * that device's slot. The handlers find the slot through FindTileDevice, work on the shared tables
 * in DeviceTables and reach dialogs and other windows through the service hooks. Labels act as
 * buttons by way of eventFilter, while the flat buttons report through their Click signal.
 * Form_Load, run by the first ShowTile, fills in the texts and registers the tile's handle in its
 * entry. Connecting, disconnecting, removing and opening the edit window hold DeviceLink::Busy at
 * -1 while they run and set it back to 0 on the way out.
 */
#include "rackpilot/mainwin/devicetilewidget.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "platform/color.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/grouprecord.h"
#include "rackpilot/link/hooks.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/projectslot.h"
#include "rackpilot/link/starttables.h"
#include "rackpilot/link/tilegrid.h"
#include "rackpilot/mainwin/mainstate.h"

namespace {
// How far the tile area is scrolled, in pixels: grid positions are those of the unscrolled area.
QPoint ScrollOffset(QWidget* frame) {
    // A tile without an MDI area around it counts as unscrolled, so callers can add or subtract
    // the result without a check.
    auto* sub = qobject_cast<QMdiSubWindow*>(frame);
    const QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (!area) return {};
    return {area->horizontalScrollBar()->value(), area->verticalScrollBar()->value()};
}

constexpr quint32 kOnlineColor = 0x00FF00;
constexpr quint32 kPresenceColor = 0x80FF;  // the identify button's held colour
constexpr quint32 kGreyText = 0xE0E0E0;
constexpr quint32 kButtonBack = 0x808080;
// Tile measures from here on are in twips. Px converts them for Qt geometry, while
// FlatPushButton::Initialize is handed them unconverted.
constexpr int kButtonHeight = 255;
constexpr int kSmallButtonWidth = 495;
constexpr int kWideButtonWidth = 1632;
constexpr int kPictureLeft = 60, kPictureTop = 330, kPictureWidth = 1200, kPictureHeight = 560;
constexpr int kPictureGap = 45, kButtonGap = 30;

int Px(double twips) { return Platform::TwipsToPx(twips); }

void SetTextColor(QLabel* l, quint32 vb) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Platform::ColorFromVb(vb));
    l->setPalette(p);
}

QLabel* MakeLabel(QWidget* parent, const QString& text, int left, int top, int width, int height) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);  // device names are shown as typed, never as markup
    l->setGeometry(Px(left), Px(top), Px(width), Px(height));
    SetTextColor(l, kGreyText);
    return l;
}

// The three device pictures: 0 for models 0, 6, 7, 8; 1 for 1, 4; 2 for 2, 3, 5.
int PictureIndex(qint16 model) {
    switch (model) {
        case 1:
        case 4:
            return 1;
        case 2:
        case 3:
        case 5:
            return 2;
        // Unknown model codes end here too, which keeps the index within the three accent colours
        // of DevicePicture.
        default:
            return 0;
    }
}

QPixmap DevicePicture(int index, QSize size) {
    QPixmap pm(size);
    pm.fill(QColor(20, 20, 20));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor accent[3] = {QColor(250, 160, 28), QColor(80, 170, 250), QColor(160, 220, 90)};
    p.setPen(QColor(90, 90, 90));
    p.setBrush(QColor(45, 45, 48));
    // Drawn one pixel inside the pixmap, so the outline is not cut off at the edge.
    p.drawRoundedRect(QRectF(pm.rect()).adjusted(1, 1, -1, -1), 4, 4);
    const int leds = index == 0 ? 4 : 2;
    for (int i = 0; i < leds; ++i) {
        p.setBrush(accent[index]);
        p.setPen(Qt::NoPen);
        // Positions are fractions of the width: four dots end at 0.15 + 0.12 * 3 = 0.51, clear of
        // the vertical lines that start at 0.62.
        p.drawEllipse(QPointF(size.width() * (0.15 + 0.12 * i), size.height() * 0.5), 3, 3);
    }
    p.setPen(QColor(120, 120, 120));
    for (int i = 0; i < 5; ++i) {
        const double x = size.width() * (0.62 + 0.06 * i);
        p.drawLine(QPointF(x, size.height() * 0.25), QPointF(x, size.height() * 0.75));
    }
    return pm;
}
}  // namespace

// Creates and places the widgets without reading the device's entry. The slot is just remembered
// in m_createdFor until Form_Load takes it over, so the name, address and state labels stay empty
// until then.
DeviceTileWidget::DeviceTileWidget(qint16 slot, DeviceSlots::TileSet& tiles,
                                   SharedWindowState& shared, Grouping::GroupState& groups,
                                   DiscoveryLists& lists,
                                   const MainWindowState::ServiceHooks& services,
                                   const DeviceSlots::CurveStoreHooks& curves,
                                   const LanguageTexts& texts, TilePopup popup, qint32 handle)
    : m_tiles(tiles),
      m_shared(shared),
      m_groups(groups),
      m_lists(lists),
      m_services(services),
      m_curves(curves),
      m_texts(texts),
      m_popup(std::move(popup)),
      m_handle(handle),
      m_createdFor(slot) {
    setAttribute(Qt::WA_StyledBackground);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(32, 32, 34));
    setPalette(pal);
    resize(Px(kWidth), Px(kHeight));

    LabelName = MakeLabel(this, QString(), 60, 30, 2300, 270);
    QFont bold = LabelName->font();
    bold.setBold(true);
    LabelName->setFont(bold);
    LabelName->setCursor(Qt::SizeAllCursor);
    // The name label is the handle for dragging the tile; its mouse events go through eventFilter
    // to the LabelName_ methods.
    LabelName->installEventFilter(this);

    ImageEditDev = MakeLabel(this, QStringLiteral("EDIT"), 2400, 30, 420, 270);
    UiLayout::FitTextFont(ImageEditDev, ImageEditDev->font());
    ImageAbout = MakeLabel(this, QStringLiteral("i"), 2850, 30, 200, 270);
    ImgWinBtn = MakeLabel(this, QStringLiteral("X"), 3080, 30, 220, 270);
    for (QLabel* l : {ImageEditDev, ImageAbout, ImgWinBtn}) {
        l->setAlignment(Qt::AlignCenter);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }

    ImageDevice = new QLabel(this);
    ImageDevice->setGeometry(Px(kPictureLeft), Px(kPictureTop), Px(kPictureWidth),
                             Px(kPictureHeight));
    ImageDevice->installEventFilter(this);
    // Behind the picture, a little larger: only its border shows, and clicks reach the picture.
    ShapeDevPresence = new QWidget(this);
    ShapeDevPresence->setAttribute(Qt::WA_StyledBackground);
    ShapeDevPresence->setAttribute(Qt::WA_TransparentForMouseEvents);
    ShapeDevPresence->setStyleSheet(
        QStringLiteral("border:2px solid %1;").arg(Platform::ColorFromVb(kPresenceColor).name()));
    ShapeDevPresence->setGeometry(Px(kPictureLeft) - 3, Px(kPictureTop) - 3, Px(kPictureWidth) + 6,
                                  Px(kPictureHeight) + 6);
    // Qt stacks a newer child above its older siblings, so without this call the frame would lie
    // over the picture.
    ShapeDevPresence->lower();
    ShapeDevPresence->hide();

    const int buttonsLeft = kPictureLeft + kPictureWidth + kPictureGap;
    BtnConnect = new FlatPushButton(this);
    BtnIpUSB = new FlatPushButton(this);
    BtnMasterMute = new FlatPushButton(this);
    BtnStandby = new FlatPushButton(this);
    BtnConnect->move(Px(buttonsLeft), Px(kPictureTop));
    BtnIpUSB->move(Px(buttonsLeft), Px(kPictureTop + kButtonHeight + kButtonGap));
    // The four buttons stand 255 + 30 = 285 twips apart, with their tops at 330, 615, 900 and
    // 1185.
    const int muteTop = kPictureTop + 2 * (kButtonHeight + kButtonGap);
    BtnMasterMute->move(Px(buttonsLeft), Px(muteTop));
    BtnStandby->move(Px(buttonsLeft), Px(muteTop + kButtonHeight + kButtonGap));
    // The captions start right of the small buttons: 60 + 1200 + 45 gives 1305 for the buttons,
    // and 495 + 30 more gives 1830.
    const int labelLeft = buttonsLeft + kSmallButtonWidth + kButtonGap;
    MuteCaption = MakeLabel(this, QString(), labelLeft, muteTop, 1100, kButtonHeight);
    StandbyCaption = MakeLabel(this, QString(), labelLeft, muteTop + kButtonHeight + kButtonGap,
                               1100, kButtonHeight);

    LabelConnect = MakeLabel(this, QString(), kPictureLeft, kPictureTop + kPictureHeight + 30,
                             kPictureWidth, 255);
    LabelConnect->setCursor(Qt::PointingHandCursor);
    LabelConnect->installEventFilter(this);
    LabelIP = MakeLabel(this, QString(), kPictureLeft, kPictureTop + kPictureHeight + 300,
                        kPictureWidth, 255);

    connect(BtnConnect, &FlatPushButton::Click, this, [this] { ConnectOrDisconnect(); });
    connect(BtnIpUSB, &FlatPushButton::Click, this, [this] { BtnIpUSB_Click(); });
    connect(BtnMasterMute, &FlatPushButton::Click, this, [this] { BtnMasterMute_Click(); });
    connect(BtnStandby, &FlatPushButton::Click, this, [this] { BtnStandby_Click(); });
}

DeviceTileWidget::~DeviceTileWidget() {
    // The MDI frame around the tile goes with it.
    QWidget* frame = parentWidget();
    if (frame && frame->inherits("QMdiSubWindow")) {
        // Detached first, because deleting the frame would otherwise delete this tile again as its
        // child.
        setParent(nullptr);
        delete frame;
    }
}

// Returns the widget that has to be moved, shown or hidden: the MDI frame if the tile sits in one,
// otherwise the tile itself. It is looked up on each call because the tile is constructed without
// a parent and can get its frame later.
QWidget* DeviceTileWidget::Frame() {
    QWidget* frame = parentWidget();
    return frame && frame->inherits("QMdiSubWindow") ? frame : this;
}

void DeviceTileWidget::Form_Load() {
    const qint16 d = m_createdFor;
    // Tiles belong to slots from 1 up. For slot 0 or an invalid slot nothing is registered and the
    // tile stays blank.
    if (!DeviceTables::IsValidSlot(d) || d == 0) return;
    m_slot = d;
    DeviceEntry& e = DeviceTables::DeviceTable[d];
    // This entry is what FindTileDevice searches for, so it has to be set before a click can be
    // matched to the slot by handle.
    e.TileWindow = m_handle;

    const QString off = m_texts.OffOnNames[0];
    // Mute and standby start out as off here; this method does not read their settings bytes
    // itself.
    BtnMasterMute->Initialize(off, 8, QString(), 0, kButtonBack, 0, true, kButtonHeight,
                              kSmallButtonWidth);
    BtnStandby->Initialize(off, 8, QString(), 0, kButtonBack, 0, true, kButtonHeight,
                           kSmallButtonWidth);
    const bool connected = e.Connected == -1;
    BtnConnect->Initialize(m_texts.OnlineNames[connected ? 1 : 0], 8, QString(), connected ? 1 : 0,
                           kButtonBack, 0, true, kButtonHeight, kWideButtonWidth);
    BtnIpUSB->Initialize(e.Address, 8, QString(), 0, kButtonBack, 0, true, kButtonHeight,
                         kWideButtonWidth);
    ShowModel(e.ModelCode);
    // Also writes the caption of BtnIpUSB, so it comes after that button's Initialize.
    SetAddress(e.Address);
    LabelConnect->setText(connected ? QStringLiteral("ON-LINE") : QStringLiteral("OFF-LINE"));
    SetTextColor(LabelConnect, connected ? kOnlineColor : kGreyText);
    ShowEditState(e.EditOpen == -1);
    RefreshLanguage(d);
    DeviceSlots::RefreshTileName(d);
    DeviceSlots::RefreshTileStatus(d);
}

void DeviceTileWidget::ShowModel(qint16 model) {
    ImageDevice->setPixmap(DevicePicture(PictureIndex(model), ImageDevice->size()));
}

// The texts depend on the language alone, so the slot passed in makes no difference.
void DeviceTileWidget::RefreshLanguage(qint16) {
    LabelConnect->setToolTip(m_texts.Table.Text("StrConnectToolTip"));
    ImageAbout->setToolTip(m_texts.Table.Text("StrInfoDevice"));
    ImageEditDev->setToolTip(m_texts.Table.Text("StrEditDevice"));
    ImgWinBtn->setToolTip(m_texts.Table.Text("StrRemoveDevice"));
    MuteCaption->setText(m_texts.Mute);
    StandbyCaption->setText(m_texts.Standby);
}

// Finds the tile's slot in three steps: the entry that carries this tile's handle, then the slot
// taken in Form_Load, then the first listed slot. The handle comes first because the table is
// shared and says which slot the tile stands for now. The result is 0 when none of the steps finds
// a slot.
qint16 DeviceTileWidget::FindTileDevice() const {
    for (qint16 d = 1; d < DeviceTables::kSlotCount; ++d)
        if (DeviceTables::DeviceTable[d].TileWindow == m_handle) return d;
    if (m_slot >= 1 && m_slot < DeviceTables::kSlotCount) return m_slot;
    for (qint16 d = 1; d < DeviceTables::kSlotCount; ++d)
        if (DeviceTables::DeviceTable[d].Listed != 0) return d;
    return 0;
}

// DeviceTile ------------------------------------------------------------------------------

void DeviceTileWidget::ShowTile() {
    if (!m_loaded) {
        // Set before Form_Load runs, so a ShowTile call made from inside it would not load the
        // tile a second time.
        m_loaded = true;
        Form_Load();
    }
    // Both calls are needed with an MDI frame: a tile inside a hidden frame stays invisible, and
    // showing the frame does not show a tile that was hidden itself.
    Frame()->show();
    show();
}

void DeviceTileWidget::SetTileEnabled(bool enabled) { setEnabled(enabled); }

void DeviceTileWidget::SetAddress(const QString& address) {
    LabelIP->setText(address);
    UiLayout::FitTextFont(LabelIP, font());  // 223.255.255.254 under the picture
    BtnIpUSB->eStatus(0, address);
}

QString DeviceTileWidget::StatusCaption() const { return BtnConnect->Caption(); }

void DeviceTileWidget::SetStatus(qint16 state, const QString& caption, const QColor& background) {
    // Any state other than 0 reads as on-line here, and the button below gets the same value
    // unchanged.
    LabelConnect->setText(state ? QStringLiteral("ON-LINE") : QStringLiteral("OFF-LINE"));
    QPalette p = LabelConnect->palette();
    // The colour passed as background becomes the label's text colour; the label's own background
    // is left alone.
    p.setColor(QPalette::WindowText, background);
    LabelConnect->setPalette(p);
    BtnConnect->eStatus(state, caption);
}

QString DeviceTileWidget::StatusToolTip() const { return LabelConnect->toolTip(); }
void DeviceTileWidget::SetStatusToolTip(const QString& text) { LabelConnect->setToolTip(text); }
void DeviceTileWidget::SetNameLabel(const QString& name) {
    LabelName->setText(name);
    // Starts from the tile's font and not the label's, so a size fitted to an earlier name does
    // not carry over to the next one.
    QFont bold = font();
    bold.setBold(true);
    UiLayout::FitTextFont(LabelName, bold);  // sixteen wide letters still show whole
}

// Takes a position in twips within the unscrolled area, top first. With the area scrolled 200
// pixels right, a tile meant for pixel 500 puts its frame at 300, and TileLeft adds the 200 back.
// The three methods have to treat the offset alike, or tiles would land in the wrong cell once the
// area is scrolled.
void DeviceTileWidget::MoveTile(double top, double left) {
    QWidget* frame = Frame();
    frame->move(QPoint(Px(left), Px(top)) - ScrollOffset(frame));
}
double DeviceTileWidget::TileTop() {
    return Platform::PxToTwips(Frame()->y() + ScrollOffset(Frame()).y());
}
double DeviceTileWidget::TileLeft() {
    return Platform::PxToTwips(Frame()->x() + ScrollOffset(Frame()).x());
}

// Only 1 counts as on; other values, -1 included, show as off. The caption comes from the language
// texts, whereas SetMasterMuteStatus takes it from its caller. The standby pair works the same
// way.
void DeviceTileWidget::ShowMuteState(qint16 value) {
    BtnMasterMute->eStatus(value == 1 ? 1 : 0, m_texts.OffOnNames[value == 1 ? 1 : 0]);
}

void DeviceTileWidget::ShowStandbyState(qint16 value) {
    BtnStandby->eStatus(value == 1 ? 1 : 0, m_texts.OffOnNames[value == 1 ? 1 : 0]);
}

void DeviceTileWidget::SetMasterMuteStatus(qint16 state, const QString& caption) {
    BtnMasterMute->eStatus(state == 1 ? 1 : 0, caption);
}

void DeviceTileWidget::SetStandbyStatus(qint16 state, const QString& caption) {
    BtnStandby->eStatus(state == 1 ? 1 : 0, caption);
}

void DeviceTileWidget::ShowPresence(bool held) { ShapeDevPresence->setVisible(held); }

// Changes the colours and nothing else. EditOpen in the entry is kept by the callers, which have
// to update both together.
void DeviceTileWidget::ShowEditState(bool open) {
    SetTextColor(LabelName, open ? quint32(kSelectedColor) : kGreyText);
    SetTextColor(ImageEditDev, open ? quint32(kSelectedColor) : kGreyText);
}

// Drag to another cell ------------------------------------------------------------------

void DeviceTileWidget::LabelName_MouseDown(double x, double y) {
    // The slot is looked up once at the press and kept, so the drop moves the device that was
    // picked up.
    m_dragDevice = FindTileDevice();
    m_drag = -1;
    // The grab point is measured from the label's corner, in whole twips.
    m_grab = {qint32(x), qint32(y)};
}

void DeviceTileWidget::LabelName_MouseMove(double x, double y) {
    if (m_drag != -1) return;
    // The mouse position is relative to the label, which travels with the tile, so its distance
    // from the grab point is what the tile still has to move. Grabbed at x = 100 and now at 160,
    // the tile goes 60 twips right, after which the mouse is at 100 again.
    MoveTile(TileTop() + y - m_grab.y(), TileLeft() + x - m_grab.x());
}

void DeviceTileWidget::LabelName_MouseUp() {
    m_drag = 0;
    const qint16 d = m_dragDevice;
    if (!DeviceTables::IsValidSlot(d)) return;
    // The cell is chosen by the tile's top left corner, not by the mouse position.
    const qint16 c = TileGrid::CellAtPoint(TileTop(), TileLeft());
    for (qint16 v = 1; v < DeviceTables::kSlotCount; ++v) {
        DeviceEntry& other = DeviceTables::DeviceTable[v];
        if (v == d || other.Listed == 0 || other.TileCell != c) continue;
        // If another listed device holds the cell, the two swap, so they do not end up sharing
        // one. Device 2 dragged from cell 4 onto device 5 in cell 7 sends 5 to cell 4 and takes 7.
        // The old cell has to be handed over before the next line overwrites it.
        other.TileCell = DeviceTables::DeviceTable[d].TileCell;
        DeviceTables::DeviceTable[d].TileCell = c;
        TileGrid::PlaceTile(m_tiles, v);
        TileGrid::PlaceTile(m_tiles, d);
        return;
    }
    // Reached when no other listed device holds the cell, including a drop on the tile's own cell,
    // where the tile is simply placed again.
    DeviceTables::DeviceTable[d].TileCell = c;
    TileGrid::PlaceTile(m_tiles, d);
}

bool DeviceTileWidget::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    // A greyed tile (the AEQ tool at work) takes no click: a filter still sees its labels' mouse.
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                       type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
    if (auto* w = qobject_cast<QWidget*>(watched); mouse && w && !w->isEnabled()) return true;
    if (watched == LabelName && (type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
                                 type == QEvent::MouseButtonRelease)) {
        auto* me = dynamic_cast<QMouseEvent*>(event);
        const double x = Platform::PxToTwips(me->position().x());
        const double y = Platform::PxToTwips(me->position().y());
        if (type == QEvent::MouseButtonPress && me->button() == Qt::LeftButton)
            LabelName_MouseDown(x, y);
        else if (type == QEvent::MouseMove)
            LabelName_MouseMove(x, y);
        else if (type == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton)
            LabelName_MouseUp();
        // Presses and releases of the other mouse buttons end here as well, without starting or
        // ending a drag.
        return true;
    }
    if (type == QEvent::MouseButtonDblClick && watched == ImageDevice) {
        ImageEditDev_Click();
        return true;
    }
    // Label buttons act on the release of the left button. Returning true keeps the label from
    // handling the event too; releases on other widgets go on to the base class.
    if (type == QEvent::MouseButtonRelease &&
        dynamic_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == ImageEditDev)
            ImageEditDev_Click();
        else if (watched == ImageAbout)
            ImageAbout_Click();
        else if (watched == ImgWinBtn)
            ImgWinBtn_Click();
        else if (watched == LabelConnect)
            ConnectOrDisconnect();
        else
            return QWidget::eventFilter(watched, event);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Edit window ---------------------------------------------------------------------------

void DeviceTileWidget::ImageEditDev_Click() {
    const qint16 d = FindTileDevice();
    // Busy and the wait cursor are set around the call, so the early returns in OpenEditWindow
    // have nothing to undo.
    DeviceLink::Busy = -1;
    setCursor(Qt::WaitCursor);
    OpenEditWindow(d);
    unsetCursor();
    DeviceLink::Busy = 0;
}

void DeviceTileWidget::OpenEditWindow(qint16 d) {
    if (!DeviceTables::IsValidSlot(d)) return;
    const auto& services = m_services;
    if (DeviceTables::DeviceTable[d].EditOpen == -1) {
        if (services.BringEditWindowToFront) services.BringEditWindowToFront(d);
        return;
    }
    // Marks the previously edited device as closed and takes the highlight off its tile. The loop
    // stops at the first one found, which relies on at most one slot being marked open at a time.
    for (qint16 v = 1; v < DeviceTables::kSlotCount; ++v) {
        DeviceEntry& other = DeviceTables::DeviceTable[v];
        if (v == d || other.EditOpen != -1) continue;
        other.EditOpen = 0;
        other.EditWindow = 255;
        if (DeviceSlots::DeviceTile* tile = m_tiles.Find(v)) tile->ShowEditState(false);
        break;
    }
    if (services.ShowEditWindow) services.ShowEditWindow(d);
    // Set after the hook has run, so ShowEditWindow is called while this slot is still marked as
    // not open.
    DeviceTables::DeviceTable[d].EditOpen = -1;
    ShowEditState(true);
}

// Connect and disconnect ----------------------------------------------------------------

void DeviceTileWidget::ConnectOrDisconnect() {
    const qint16 d = FindTileDevice();
    if (!DeviceTables::IsValidSlot(d)) return;
    // Raised here but lowered in Disconnect and Connect, so a new return path in either of them
    // has to set it back to 0.
    DeviceLink::Busy = -1;
    if (DeviceTables::DeviceTable[d].Connected == -1)
        Disconnect(d);
    else
        Connect(d);
}

void DeviceTileWidget::Disconnect(qint16 d) {
    DeviceEntry& e = DeviceTables::DeviceTable[d];
    const QString text = m_texts.Table.Text("StrDisconnectDevice") + QStringLiteral(": ") +
                         e.Address + QStringLiteral(" - ") + m_texts.Table.Text("StrUniqueiDlc") +
                         QStringLiteral("= ") + e.UniqueId + QStringLiteral(",\n") +
                         m_texts.Table.Text("StrAreyuoSure");
    // Any answer but Yes leaves the device connected and its groups untouched.
    if (Platform::MsgBox(text, Platform::MsgButtons::YesNo, Platform::MsgIcon::Question,
                         m_texts.Table.Text("StrDisconnectDevice")) != Platform::MsgResult::Yes) {
        DeviceLink::Busy = 0;
        return;
    }
    // Takes the device's inputs out of their groups on the device side while the link is still
    // open. Members itself is not changed, so the groups still list the device after it has been
    // disconnected.
    for (qint16 g = 0; g < Grouping::kGroupCount; ++g) {
        const GroupRecord& group = m_groups.GroupTable[g];
        if (group.InUse != -1) continue;
        bool member = false;
        for (int m = d * 4; m < d * 4 + 4; ++m) {
            if (group.Members[m] != -1) continue;
            member = true;
            // An input marked in ChannelConflict loses just that mark: its group bit stays and no
            // byte is sent for it.
            if (m_groups.ChannelConflict[m] == -1) {
                m_groups.ChannelConflict[m] = 0;
                continue;
            }
            m_groups.ChannelConflict[m] = 0;
            // The low two bits of the channel index give the input: for device 3, m = 14 is input
            // 2, so bit 2 of the device's group byte is cleared before the byte is sent.
            BitBytes::SetBit(
                m & 3, 0,
                DeviceTables::DeviceSettings[d][DeviceTables::SettingsField::kDeviceGroupBits]);
            Grouping::SendDeviceGroupByte(d);
        }
        // Refreshed once per group after its four channels are done, and not at all for groups
        // without this device.
        if (member)
            Hooks::Call(m_services.RefreshGroupWindow,
                        "MainWindowState::Services.RefreshGroupWindow", g, d);
    }
    // Has to go out before the link is closed below, as do the group bytes above.
    DeviceLink::SendCommand(d, DeviceLink::CmdRelease, 0, 0, 0, 0, 0, 0, 0, 0);
    DeviceTables::TypedProgramPwd[d].fill(0);  // typed program passwords last one connection
    if (e.Link == 0) {
        // Serial devices share the one SerialLink, while TCP connections are kept per slot.
        if (DeviceLink::SerialLink.IsOpen()) DeviceLink::SerialLink.Close();
        e.ComPort = 0;
    } else if (DeviceLink::TcpLink.IsConnected(d)) {
        DeviceLink::TcpLink.Close(d);
    }
    // Cleared before the refresh, so that code reading the entry finds it disconnected. The entry
    // keeps its address and stays in its slot.
    e.Connected = 0;
    DeviceSlots::RefreshConnectState(d);
    if (e.Link == 2)
        DeviceLink::AddStringPair(m_lists.LanUdidList, e.UniqueId, QStringLiteral("LAN"));
    DeviceLink::Busy = 0;
}

void DeviceTileWidget::Connect(qint16 d) {
    if (DeviceTables::DeviceTable[d].Link != 0) {
        const QStringList local = Platform::TcpLink::LocalAddresses();
        // An empty list or a loopback address in first place is taken as having no network, so the
        // user is told at once and no connect is tried. USB devices skip this test.
        if (local.isEmpty() || local.first().startsWith(QStringLiteral("127."))) {
            Platform::MsgBox(m_texts.Table.Text("StrWLANorLANnotfound"), Platform::MsgButtons::Ok,
                             Platform::MsgIcon::Exclamation, m_texts.Table.Text("StrConnect"));
            DeviceLink::Busy = 0;
            return;
        }
    }
    m_shared.ConnectDialogOpen = -1;
    DeviceLink::Busy = -1;
    // The flags are lowered as soon as this returns, so the hook has to come back only once the
    // dialog is closed. Whether the connect worked is not looked at here.
    Hooks::Call(m_services.ShowConnectDialog, "MainWindowState::Services.ShowConnectDialog", d);
    m_shared.ConnectDialogOpen = 0;
    DeviceLink::Busy = 0;
}

// Device buttons ------------------------------------------------------------------------

quint8* DeviceTileWidget::ToggleSetting(qint16 d, int offset) {
    if (!DeviceTables::IsValidSlot(d)) return nullptr;
    quint8& value = DeviceTables::DeviceSettings[d][offset];
    value = quint8(1 - value);
    return &value;
}

void DeviceTileWidget::BtnMasterMute_Click() {
    const qint16 d = FindTileDevice();
    const quint8* mute = ToggleSetting(d, DeviceTables::SettingsField::kMasterMute);
    if (!mute) return;
    // The button is redrawn here only if the call reports false; after a successful call the
    // display is left to the service.
    if (!Hooks::Call(m_services.SendMute, "MainWindowState::Services.SendMute", d, qint16(9)))
        ShowMuteState(*mute);
}

void DeviceTileWidget::BtnStandby_Click() {
    const qint16 d = FindTileDevice();
    if (!ToggleSetting(d, DeviceTables::SettingsField::kStandby)) return;
    // Standby is shown through Views instead of on this tile directly, and before the command is
    // sent.
    if (DeviceSlots::Views) DeviceSlots::Views->ShowStandbyState(d);
    Hooks::Call(m_services.SendStandby, "MainWindowState::Services.SendStandby", d);
}

void DeviceTileWidget::BtnIpUSB_Click() {
    const qint16 d = FindTileDevice();
    // The entry's Link decides which connection Disconnect closes, so it must not change while the
    // device is connected: a TCP device switched to USB would have the serial link closed and its
    // own connection left open.
    if (!DeviceTables::IsValidSlot(d) || DeviceTables::DeviceTable[d].Connected == -1) return;
    m_shared.ConnectDialogOpen = -1;
    DeviceLink::Busy = -1;
    Hooks::Call(m_services.ShowChangeIpDialog, "MainWindowState::Services.ShowChangeIpDialog", d);
    m_shared.ConnectDialogOpen = 0;
    DeviceLink::Busy = 0;
}

// Information popup ---------------------------------------------------------------------

QStringList DeviceTileWidget::AboutLines() const {
    const qint16 d = FindTileDevice();
    if (!DeviceTables::IsValidSlot(d)) return {};
    const DeviceEntry& e = DeviceTables::DeviceTable[d];
    const qint16 model = e.ModelCode;
    // A model code outside the table gives an empty name. The length is passed explicitly, so the
    // name needs no terminating zero.
    const QString modelName =
        model >= 0 && model < qint16(DeviceTables::ModelNames.size())
            ? QString::fromLatin1(DeviceTables::ModelNames[model].data(),
                                  qsizetype(DeviceTables::ModelNames[model].size()))
            : QString();
    const QString fw = DeviceTables::FwVersionText[d];
    return {m_texts.Table.Text("StrDeviceModel") + QStringLiteral(": ") + modelName,
            m_texts.Table.Text("StrDeviceNameLc") + QStringLiteral(":  ") +
                DeviceSlots::GetDeviceName(d),
            m_texts.Table.Text("StrFwVersion") + QStringLiteral(":   ") +
                (fw.isEmpty() ? QStringLiteral("?") : fw),
            m_texts.Table.Text("StrUniqueiDlc") + QStringLiteral(":    ") +
                (e.UniqueId.isEmpty() ? QStringLiteral("?") : e.UniqueId),
            m_texts.Table.Text("StrConnection") + QStringLiteral(":   ") + e.Address,
            m_texts.Table.Text("StrStatus") + QStringLiteral(":       ") +
                m_texts.OnlineNames[e.Connected == -1 ? 1 : 0]};
}

void DeviceTileWidget::ImageAbout_Click() {
    const QStringList lines = AboutLines();
    // The popup opens at the lower left corner of the i label, given in screen coordinates.
    if (m_popup) m_popup(lines, ImageAbout->mapToGlobal(QPoint(0, ImageAbout->height())));
}

// Removal -------------------------------------------------------------------------------

void DeviceTileWidget::ImgWinBtn_Click() {
    const qint16 d = FindTileDevice();
    if (!DeviceTables::IsValidSlot(d)) return;
    DeviceEntry& e = DeviceTables::DeviceTable[d];
    DeviceLink::Busy = -1;
    const QString title = m_texts.Table.Text("StrRemoveDevice");
    bool grouped = false;
    // Looks for any of the device's four channels in a group that is in use; slot 2 owns channels
    // 8 to 11. Testing InUse in the loop condition skips unused groups whatever their Members
    // hold.
    for (const GroupRecord& g : m_groups.GroupTable)
        for (int m = d * 4; m < d * 4 + 4 && g.InUse == -1; ++m)
            grouped = grouped || g.Members[m] == -1;
    if (e.EditOpen == -1 || grouped) {
        // If both reasons apply, the open edit window is the one named.
        const QString why = e.EditOpen == -1 ? m_texts.Table.Text("StrEditwindowisopen")
                                             : m_texts.Table.Text("StritispresentinaGroup");
        Platform::MsgBox(m_texts.Table.Text("StrCantremovedevice") + QStringLiteral(", ") + why,
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation, title);
        DeviceLink::Busy = 0;
        return;
    }
    if (Platform::MsgBox(m_texts.Table.Text("StrAreyuoSure"), Platform::MsgButtons::YesNo,
                         Platform::MsgIcon::Question, title) != Platform::MsgResult::Yes) {
        DeviceLink::Busy = 0;
        return;
    }
    m_shared.ConnectDialogOpen = -1;
    // Kept in a local because the entry is cleared further down.
    const bool lan = e.Link != 0;
    // Shorter than Disconnect because a device in an active group was refused above, so there are
    // no group bits to take back.
    if (e.Connected == -1) {
        DeviceLink::SendCommand(d, DeviceLink::CmdRelease, 0, 0, 0, 0, 0, 0, 0, 0);
        if (lan) {
            if (DeviceLink::TcpLink.IsConnected(d)) DeviceLink::TcpLink.Close(d);
        } else {
            if (DeviceLink::SerialLink.IsOpen()) DeviceLink::SerialLink.Close();
            e.ComPort = 0;
        }
        e.Connected = 0;
        if (lan) DeviceLink::AddStringPair(m_lists.LanUdidList, e.UniqueId, QStringLiteral("LAN"));
    }
    // Recorded for LAN devices whether or not they were connected. The unique id has to be read
    // here, ahead of ClearDeviceSlot.
    if (lan) DeviceLink::AddStringPair(m_lists.RemovedUdidList, e.UniqueId, QStringLiteral("LAN"));
    DeviceSlots::ClearDeviceSlot(d);
    DeviceSlots::ResetDeviceCurves(m_curves, d);
    m_shared.ConnectDialogOpen = 0;
    DeviceLink::Busy = 0;
    // The tile unloads itself once this handler has returned.
    m_tiles.Release(d);
    Frame()->hide();
    // The click is still being handled in this object's eventFilter, so a direct delete would
    // return into a destroyed tile. Hiding the frame makes the tile vanish at once, and the
    // destructor later deletes the frame as well.
    deleteLater();
}
