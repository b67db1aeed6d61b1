/*
 * Draws a bar of ten page buttons with four group captions and reports the page the user picks.
 * Indexes 0 to 3 are inputs, 4 to 7 outputs, 8 the level page and 9 routing. Layout, bridging and
 * locks change the rectangles and flags in m_buttons and m_groups, which painting and hit testing
 * both read. ConfigGui comes before the lock calls, which depend on its model class, and before
 * Upload, because placing buttons undoes the shift that hides half of a bridged pair.
 */
#include "rackpilot/widgets/editpagebar.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "common/widgets/uilayout.h"
#include "platform/color.h"
#include "rackpilot/link/bitbytes.h"

namespace {
const QColor kSelected = Platform::ColorFromVb(0x1CA0FA);
const QColor kOther = Platform::ColorFromVb(0x808080);
const QColor kBackground = Platform::ColorFromVb(0x000000);
const QColor kGroupText = Platform::ColorFromVb(0xC0C0C0);

// These measures are twips, as are the stored rectangles; ToPx and ButtonAt convert at the edges.
constexpr double kOutlineWidth = 345;
constexpr double kOutlineHeight = 375;
constexpr double kBridgedWidth = 795;  // 450 + 345: from the first button to the second's edge
constexpr double kOutlineTop = 45;
constexpr double kCaptionTop = 135;  // 90 below the outline's top
constexpr double kGroupTop = 480;
// Top given to the second button of a bridged pair. Hiding it by position leaves its visibility
// flags to the locks.
constexpr double kOutOfView = 5000;

constexpr const char* kCaptions[10] = {"A", "B", "C", "D", "1", "2", "3", "4", "L", "R"};
// A group caption is stored under the index of its first button, so only these four entries of
// m_groups are used.
constexpr int kGroupIndexes[4] = {0, 4, 8, 9};
}  // namespace

EditPageBar::EditPageBar(QWidget* parent) : QWidget(parent) {
    setFont(UiLayout::DesignFont(8.25, true));
    // Without tracking, Qt sends move events only while a button is held, and the pointer would
    // not change on hover.
    setMouseTracking(true);
    for (int i = 0; i < 10; ++i) {
        PageButton& b = m_buttons[i];
        b.Outline = QRectF(0, kOutlineTop, kOutlineWidth, kOutlineHeight);
        b.CaptionRect = QRectF(0, kCaptionTop, kOutlineWidth, 195);
        // Slightly larger than the outline, but 375 still fits the spacing of 450, so neighbours
        // do not overlap.
        b.ClickArea = QRectF(0, kOutlineTop, 375, 405);
        b.Caption = QString::fromLatin1(kCaptions[i]);
    }
    m_groups[0].Text = QStringLiteral("Inputs");
    m_groups[4].Text = QStringLiteral("Outputs");
    m_groups[8].Text = QStringLiteral("Level");
    m_groups[9].Text = QStringLiteral("Rout");
    const QFontMetrics fm(font());
    // The widths have to be measured before InitLayout, since CentreGroup works from them.
    for (int k : kGroupIndexes)
        m_groups[k].Rect =
            QRectF(0, kGroupTop, UiLayout::Twips(fm.horizontalAdvance(m_groups[k].Text)),
                   UiLayout::Twips(fm.height()));
    InitLayout();
    RefreshSelection();
}

// Goes back to page 0 without emitting PageChanged; the first argument is ignored.
void EditPageBar::Initialize(qint16, qint16 idlang) {
    m_page = 0;
    m_enabled = -1;
    m_language = idlang;
    InitLayout();
    RefreshSelection();
    RefreshCaptions();
}

// Sets the top as well as the left, so a button parked by ShowBridgePair returns to the row.
void EditPageBar::PlaceButton(int i, double x) {
    PageButton& b = m_buttons[i];
    b.Outline.moveTo(x, kOutlineTop);
    b.CaptionRect.moveTo(x, kCaptionTop);
    b.ClickArea.moveTo(x, kOutlineTop);
}

void EditPageBar::SetButtonVisible(int i, bool visible) {
    PageButton& b = m_buttons[i];
    b.OutlineVisible = b.CaptionVisible = b.ClickVisible = visible;
}

// Centres group caption k over the span from left to right; the caption keeps its width.
void EditPageBar::CentreGroup(int k, double left, double right) {
    // For the four inputs the span is 1350 to 3045; a caption 495 wide then starts at 1950.
    QRectF& r = m_groups[k].Rect;
    r.moveLeft(left + (right - left) / 2 - r.width() / 2);
}

void EditPageBar::InitLayout() {
    for (int i = 0; i <= 3; ++i) PlaceButton(i, 1350 + 450 * i);
    CentreGroup(0, 1350, m_buttons[3].Outline.right());
    for (int i = 4; i <= 7; ++i) PlaceButton(i, 3330 + 450 * (i - 4));
    CentreGroup(4, 3330, m_buttons[7].Outline.right());
    // Routing stands to the left of level although its index is higher.
    PlaceButton(9, 120);
    CentreGroup(9, 120, 120 + m_buttons[9].Outline.width());
    PlaceButton(8, 720);
    CentreGroup(8, 720, 720 + m_buttons[8].Outline.width());
    update();
}

void EditPageBar::ConfigGui(qint16 model) {
    m_modelClass = model;
    // Last button of a side, counted from its first: model 0 gives 1 (two buttons), model 1 gives
    // 3 (four). Larger models would run the input loop into the output buttons.
    const int n = model * 2 + 1;
    for (int i = 0; i <= n; ++i) PlaceButton(i, 1350 + 450 * i);
    SetButtonVisible(2, model != 0);
    SetButtonVisible(3, model != 0);
    CentreGroup(0, 1350, m_buttons[n].Outline.right());
    // With two inputs the outputs move left to close the gap: 2450 and 2900 in place of 3330
    // onwards.
    const double base = model == 0 ? 2450 : 3330;
    for (int i = 4; i <= 4 + n; ++i) PlaceButton(i, base + 450 * (i - 4));
    SetButtonVisible(6, model != 0);
    SetButtonVisible(7, model != 0);
    CentreGroup(4, base, m_buttons[4 + n].Outline.right());
    PlaceButton(9, 120);
    CentreGroup(9, 120, 120 + m_buttons[9].Outline.width());
    PlaceButton(8, 720);
    CentreGroup(8, 720, 720 + m_buttons[8].Outline.width());
    update();
}

// Takes over the device's state without emitting PageChanged, so a change made by the host does
// not come back to it as a click. A page outside 0 to 9 leaves no button highlighted.
void EditPageBar::Upload(qint16 nPg, quint8 tBridgeMode) {
    m_bridge[0] = BitBytes::GetBit(0, tBridgeMode);
    m_bridge[1] = BitBytes::GetBit(1, tBridgeMode);
    m_page = nPg;
    RefreshSelection();
    ShowBridgePairs();
}

void EditPageBar::ChangeLanguage(qint16 idlang) {
    m_language = idlang;
    RefreshCaptions();
}

void EditPageBar::LockRange(int first, int group, bool tvisible, bool tEnabled) {
    // The click flag is set for all four buttons, the visibility only for those the model has.
    // With model 0 and first 4, buttons 4 and 5 follow tvisible while 6 and 7 are hidden below.
    for (int i = first; i < first + 4; ++i) m_buttons[i].ClickEnabled = tEnabled;
    for (int i = first; i <= first + m_modelClass * 2 + 1; ++i) SetButtonVisible(i, tvisible);
    m_groups[group].Visible = tvisible;
    if (m_modelClass == 0) {
        SetButtonVisible(first + 2, false);
        SetButtonVisible(first + 3, false);
    }
    update();
}

void EditPageBar::LockedInp(bool tvisible, bool tEnabled) { LockRange(0, 0, tvisible, tEnabled); }

void EditPageBar::LockedOut(bool tvisible, bool tEnabled) { LockRange(4, 4, tvisible, tEnabled); }

void EditPageBar::LockedSingle(qint16 Item, bool tvisible, bool tEnabled) {
    // Keeps the index inside the ten buttons; other values are ignored.
    if (Item < 0 || Item > 9) return;
    // These buttons do not exist on the two-channel model, so a lock call cannot bring them into
    // view.
    if (m_modelClass == 0 && (Item == 2 || Item == 3 || Item == 6 || Item == 7)) {
        SetButtonVisible(Item, false);
    } else {
        m_buttons[Item].ClickEnabled = tEnabled;
        SetButtonVisible(Item, tvisible);
    }
    update();
}

void EditPageBar::eEnabled(bool tEnabled) {
    // -1 stands for true and 0 for false; mouseReleaseEvent compares with 0.
    m_enabled = tEnabled ? -1 : 0;
    setEnabled(tEnabled);
}

QColor EditPageBar::ButtonColor(int i) const { return i == m_page ? kSelected : kOther; }

void EditPageBar::RefreshSelection() { update(); }

void EditPageBar::RefreshCaptions() {
    // Language 0 is English; every other number shows the Chinese texts.
    const bool en = m_language == 0;
    const QString view = en ? QStringLiteral("View") : QStringLiteral("查看");
    for (int i = 0; i < 8; ++i)
        m_buttons[i].ToolTip = view + QStringLiteral(" CH-") + QString::fromLatin1(kCaptions[i]);
    m_buttons[8].ToolTip =
        en ? QStringLiteral("View Gain/Mute/Meter") : QStringLiteral("查看 增益/静音/电平");
    m_buttons[9].ToolTip =
        en ? QStringLiteral("View Routing/Mute") : QStringLiteral("查看 路由/静音");
    m_groups[9].Text = en ? QStringLiteral("Rout") : QStringLiteral("路由");
    m_groups[8].Text = en ? QStringLiteral("Level") : QStringLiteral("电平");
    m_groups[0].Text = en ? QStringLiteral("Inputs") : QStringLiteral("输入");
    m_groups[4].Text = en ? QStringLiteral("Outputs") : QStringLiteral("输出");
    const QFontMetrics fm(font());
    for (int k : kGroupIndexes)  // the label sizes itself to the text and keeps its left
        m_groups[k].Rect.setWidth(UiLayout::Twips(fm.horizontalAdvance(m_groups[k].Text)));
    update();
}

void EditPageBar::ShowBridgePair(int first, qint16 flag, const QString& bridgedCaption,
                                 const QString& caption) {
    PageButton& a = m_buttons[first];
    PageButton& b = m_buttons[first + 1];
    // Only a flag of exactly 1 joins the pair. The first button then spans both places, outline,
    // click area and caption alike.
    const double w = flag == 1 ? kBridgedWidth : kOutlineWidth;
    a.Outline.setWidth(w);
    a.ClickArea.setWidth(w);
    a.CaptionRect.setWidth(w);
    if (flag == 1) {
        b.Outline.moveTop(kOutOfView);
        b.ClickArea.moveTop(kOutOfView);
        // The caption and the click area move along with the outline, so the hidden half is
        // neither seen nor hit.
        b.CaptionRect.moveTop(kOutOfView);
        a.Caption = bridgedCaption;
    } else {
        b.Outline.moveTop(kOutlineTop);
        b.ClickArea.moveTop(kOutlineTop);
        b.CaptionRect.moveTop(b.Outline.top() + 90);
        a.Caption = caption;
    }
}

void EditPageBar::ShowBridgePairs() {
    // The first flag joins outputs 1 and 2, the second 3 and 4. The doubled ampersand is label
    // notation, which ButtonText reduces to one.
    ShowBridgePair(4, m_bridge[0], QStringLiteral("1 && 2"), QStringLiteral("1"));
    ShowBridgePair(6, m_bridge[1], QStringLiteral("3 && 4"), QStringLiteral("3"));
    update();
}

int EditPageBar::ButtonAt(QPointF px) const {
    const QPointF tw(UiLayout::Twips(px.x()), UiLayout::Twips(px.y()));
    // Locked buttons are found too, so they still show their tooltips; callers test ClickEnabled
    // themselves. Where areas overlap, the higher index wins.
    for (int i = 9; i >= 0; --i)
        if (m_buttons[i].ClickVisible && m_buttons[i].ClickArea.contains(tw)) return i;
    return -1;
}

void EditPageBar::UpdatePointer(QPointF px) {
    const int i = ButtonAt(px);
    setCursor(UiLayout::PointerCursor(i >= 0 && m_buttons[i].ClickEnabled ? 99 : 0));
}

bool EditPageBar::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const int i = ButtonAt(help->pos());
        if (i >= 0)
            QToolTip::showText(help->globalPos(), m_buttons[i].ToolTip, this);
        else
            QToolTip::hideText();
        // The tooltip event counts as handled even off the buttons, where an open tip is hidden.
        return true;
    }
    return QWidget::event(e);
}

void EditPageBar::mouseMoveEvent(QMouseEvent* e) { UpdatePointer(e->position()); }

void EditPageBar::mousePressEvent(QMouseEvent* e) {
    const int i = ButtonAt(e->position());
    // Remembers the button only for a left press on an unlocked one; -1 makes the following
    // release do nothing.
    m_pressedButton =
        (e->button() == Qt::LeftButton && i >= 0 && m_buttons[i].ClickEnabled) ? i : -1;
}

void EditPageBar::mouseReleaseEvent(QMouseEvent* e) {
    const int i = ButtonAt(e->position());
    const bool click = i >= 0 && i == m_pressedButton && e->button() == Qt::LeftButton;
    // Cleared before any return, so an old press cannot pair with a later release.
    m_pressedButton = -1;
    // A click on the page already shown is dropped and emits nothing.
    if (!click || m_enabled == 0 || i == m_page) return;
    // Stored before the signal goes out, so a handler that repaints or calls Upload finds the new
    // page in place.
    m_page = qint16(i);
    RefreshSelection();
    emit PageChanged(m_page);
}

namespace {
QRect ToPx(const QRectF& r) {
    using UiLayout::Px;
    return QRectF(Px(r.left()), Px(r.top()), Px(r.width()), Px(r.height())).toRect();
}
}  // namespace

Platform::PaintedText EditPageBar::ButtonText(int i) const {
    const PageButton& b = m_buttons[i];
    QString text = b.Caption;
    // drawText without the mnemonic flag would paint both ampersands.
    text.replace(QStringLiteral("&&"), QStringLiteral("&"));
    return {text, font(), ToPx(b.CaptionRect), Qt::AlignHCenter | Qt::AlignTop,
            ToPx(b.CaptionRect)};
}

Platform::PaintedText EditPageBar::GroupText(int k) const {
    return {m_groups[k].Text, font(), ToPx(m_groups[k].Rect),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, rect()};
}

std::vector<Platform::PaintedText> EditPageBar::Texts() const {
    std::vector<Platform::PaintedText> out;
    for (int i = 0; i < 10; ++i)
        if (m_buttons[i].CaptionVisible) out.push_back(ButtonText(i));
    for (int k : kGroupIndexes)
        if (m_groups[k].Visible) out.push_back(GroupText(k));
    return out;
}

void EditPageBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), kBackground);
    for (int i = 0; i < 10; ++i) {
        const PageButton& b = m_buttons[i];
        const QColor c = ButtonColor(i);
        if (b.OutlineVisible) {
            p.setPen(c);
            p.setBrush(Qt::NoBrush);
            // The half pixel inset centres the one-pixel pen on whole pixels, which keeps the
            // antialiased outline sharp.
            p.drawRoundedRect(QRectF(ToPx(b.Outline)).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        }
        if (b.CaptionVisible) {
            const Platform::PaintedText t = ButtonText(i);
            p.setPen(c);
            p.drawText(t.Drawn, t.Flags, t.Text);
        }
    }
    p.setPen(kGroupText);
    for (int k : kGroupIndexes) {
        if (!m_groups[k].Visible) continue;
        const Platform::PaintedText t = GroupText(k);
        p.drawText(t.Drawn, t.Flags, t.Text);
    }
}
