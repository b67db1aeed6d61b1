// rackpilot/groups/frmgroupedit.cpp — the group window itself: its controls built, laid out
// expanded or compact, kept on screen, and closed (asking before the group is removed).
#include "rackpilot/groups/frmgroupedit.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "common/widgets/uilayout.h"
#include "platform/color.h"
#include "platform/msgbox.h"
#include "platform/scrolledview.h"
#include "platform/windowplacement.h"
#include "rackpilot/dspmath/modgraph.h"
#include "rackpilot/groups/groupeditparts.h"
#include "rackpilot/groups/modgroup.h"
#include "rackpilot/link/modlanguage.h"
#include "rackpilot/link/modlanguagestrings.h"
#include "rackpilot/link/modrxtx.h"
#include "rackpilot/link/modvar.h"
#include "rackpilot/link/starttables.h"

using UiLayout::Place;
using namespace GroupEditParts;

namespace {
// Geometry, twips.
constexpr double kTitleHeight = 405;
// The compact height is the title bar's 405 twips plus 30, so little more than the bar stays in
// sight.
constexpr double kCompactWidth = 4800, kCompactHeight = 435;
constexpr double kButton = 300;
constexpr double kWarningWidth = 1200;
constexpr double kFrameTitleHeight = 300;
constexpr double kGainLeft = 90;
constexpr double kMuteHeight = 600;
constexpr double kPlotHeight = 4200;
constexpr double kScrollWidth = 255;

const QColor kBack{24, 24, 26};
const QColor kTitleBack{45, 45, 48};

QString Text(const char* key) { return ModLanguage::GetString(QString::fromLatin1(key)); }

// A button is a plain label with a glyph; its clicks reach the window through the event filter
// that the constructor installs. The top of 52 centres 300 twips in the 405 of the bar, and the
// left of 0 is provisional until PlaceTitleBar sets it.
QLabel* MakeButtonImage(QWidget* parent, const QString& glyph) {
    auto* l = new QLabel(glyph, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("color: #C0C0C0; background: transparent;"));
    l->setCursor(UiLayout::PointerCursor(99));
    Place(l, 0, 52, kButton, kButton);
    return l;
}
}  // namespace

namespace GroupEditParts {

QLabel* MakeLabel(QWidget* parent, double left, double top, double width, double height,
                  const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setFont(UiLayout::DesignFont(8, false));
    l->setStyleSheet(QStringLiteral("color: #808080; background: transparent;"));
    Place(l, left, top, width, height);
    return l;
}

// Replaces the label's whole style sheet, so the transparent background has to be given again
// along with the colour.
void SetTextColor(QLabel* l, qint32 vb) {
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                         .arg(Platform::ColorFromVb(vb).name()));
}

}  // namespace GroupEditParts

// ---- ColorShape

ColorShape::ColorShape(QWidget* parent) : QWidget(parent) {
    // Clicks pass through the shape, which is there only to be seen.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ColorShape::SetColors(qint32 fill, qint32 border) {
    // Unchanged colours cause no repaint, so callers may set them as often as they like.
    if (fill == m_fill && border == m_border) return;
    m_fill = fill;
    m_border = border;
    update();
}

void ColorShape::SetHatched(bool hatched) {
    if (hatched == m_hatched) return;
    m_hatched = hatched;
    update();
}

void ColorShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A one-pixel outline is drawn one pixel beyond the rectangle's width and height, so without
    // this the right and bottom edges would be cut off.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    // Hatching wins over a solid fill and leaves the background visible between its lines. With
    // neither, just the border is drawn.
    if (m_hatched)
        p.fillRect(r, QBrush(Platform::ColorFromVb(m_fill), Qt::BDiagPattern));
    else if (m_filled)
        p.fillRect(r, Platform::ColorFromVb(m_fill));
    p.setPen(Platform::ColorFromVb(m_border));
    p.drawRect(r);
}
// ---- Construction and loading

FrmGroupEdit::FrmGroupEdit(GroupWindowActions actions, qint32 handle, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      m_actions(std::move(actions)),
      m_handle(handle) {
    // Closing must not delete the object: m_unloaded has to survive so that a later close is
    // accepted at once.
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_area = new QScrollArea(this);
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->viewport()->setAutoFillBackground(false);  // the window's own face shows through
    // Created without a parent because the scroll area takes ownership in setWidget.
    m_body = new QWidget;
    m_area->setWidget(m_body);
    m_body->setAutoFillBackground(false);  // setWidget turns it on
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(
        QLayout::SetNoConstraint);  // the compact form is lower than a scroll area
    layout->addWidget(m_area);
    // The bar is a child of the window and not of the scrolled body, so it stays in place when the
    // body moves sideways. It is outside the layout too, which is why PlaceTitleBar must size it
    // by hand.
    m_titleBar = new QWidget(this);
    m_titleBar->setAutoFillBackground(true);
    QPalette pal = m_titleBar->palette();
    pal.setColor(QPalette::Window, kTitleBack);
    m_titleBar->setPalette(pal);
    m_title = MakeLabel(m_titleBar, 120, 90, 3000, 240);
    SetTextColor(m_title, 0xC0C0C0);
    m_syncWarning = MakeLabel(m_titleBar, 0, 105, kWarningWidth, 240);
    SetTextColor(m_syncWarning, 0x00FFFF);
    m_syncWarning->hide();
    m_moveFrm = new QWidget(m_titleBar);
    // The captions lie over the move area and act as part of it.
    m_title->installEventFilter(this);
    m_syncWarning->installEventFilter(this);
    m_moveFrm->installEventFilter(this);
    m_imgWinMute = MakeButtonImage(m_titleBar, QStringLiteral("M"));
    m_settings = MakeButtonImage(m_titleBar, QStringLiteral("\u2699"));
    m_winBtn[1] = MakeButtonImage(m_titleBar, QStringLiteral("\u25AD"));
    m_winBtn[0] = MakeButtonImage(m_titleBar, QStringLiteral("\u2715"));
    // The buttons are raised above the move area, which spans the whole bar and would otherwise
    // take their clicks.
    for (QLabel* b : {m_imgWinMute, m_settings, m_winBtn[1], m_winBtn[0]}) {
        b->installEventFilter(this);
        b->raise();
    }
    m_imgWinMute->hide();

    m_frameTitle = new QWidget(m_body);
    m_label3[2] = MakeLabel(m_frameTitle, 60, 60, 1800, 195);
    m_label3[1] = MakeLabel(m_frameTitle, 1950, 60, 1200, 195);
    m_label3[0] = MakeLabel(m_frameTitle, 3375, 60, 1100, 195);
    m_label3[3] = MakeLabel(m_frameTitle, 4500, 60, 645, 195);
    // The outer frame clips the member list while the inner widget slides up and down within it.
    // LayoutExpanded sizes the frame and sets the inner widget back to the top.
    m_fix = new QWidget(m_body);
    m_mobile = new QWidget(m_fix);
    m_scroll = new UCvScroll(m_body);
    Platform::MarkScrolledView(m_fix, m_scroll);
    m_scroll->hide();
    connect(m_scroll, &UCvScroll::ValueChanged, this,
            [this](qint32 v) { VScroll_ValueChanged(v); });
    connect(m_scroll, &UCvScroll::ValueScrollChanged, this,
            [this] { VScroll_ValueScrollChanged(); });

    m_gain = new UCGainGroup(m_body);
    connect(m_gain, &UCGainGroup::GainChanged, this, [this](quint8 g) { UCGroupGain_Change(g); });
    m_frameParMute = new QWidget(m_body);
    m_shapeMute = new ColorShape(m_frameParMute);
    // The coloured shape and the click area share one rectangle, 60 twips in from each side, hence
    // the width less 120. The click area is created later and so lies on top. Both take their
    // width from the gain control, which must exist by now.
    Place(m_shapeMute, 60, 60, UiLayout::Width(m_gain) - 120, kMuteHeight - 120);
    m_labelMute = new QWidget(m_frameParMute);
    m_labelMute->setCursor(UiLayout::PointerCursor(99));
    Place(m_labelMute, 60, 60, UiLayout::Width(m_gain) - 120, kMuteHeight - 120);
    m_labelMute->installEventFilter(this);
    // The caption lies inside the click area (60, 200 in the frame), which takes the clicks.
    m_labelMuteFix = MakeLabel(m_labelMute, 0, 140, UiLayout::Width(m_gain) - 120, 240);
    m_labelMuteFix->setAlignment(Qt::AlignCenter);
    m_labelMuteFix->setAttribute(Qt::WA_TransparentForMouseEvents);
    SetTextColor(m_labelMuteFix, 0xE0E0E0);

    m_peq = new UCPeqInp(m_body);
    connect(m_peq, &UCPeqInp::PEQOutValueChanged, this,
            [this](qint16 b, qint16 t, qint16 fh, qint16 fl, qint16 q, qint16 gain) {
                UCGroupPeq_Band(b, t, fh, fl, q, gain);
            });
    connect(m_peq, &UCPeqInp::PEQOutBypValueChanged, this,
            [this](qint16 byp) { UCGroupPeq_Bypass(byp); });
    connect(m_peq, &UCPeqInp::PEQOutFlat, this,
            [this](const std::vector<quint8>& bands) { UCGroupPeq_Flat(bands); });
    m_plot = new UCPlotGroup(m_body);
    m_plot->hide();
    m_titleBar->raise();  // over the body's top, which it hides
    connect(m_plot, &UCPlotGroup::BandCursorMoved, this,
            [this](qint16 b, qint32 f, qint16 gain, qint16 flag) {
                BandCursorMoved(b, f, gain, flag);
            });
    connect(m_plot, &UCPlotGroup::QCursorMoved, this,
            [this](qint16 b, qint16 q, qint16 flag) { QCursorMoved(b, q, flag); });
}

FrmGroupEdit::~FrmGroupEdit() = default;

// Takes its group number from ModGroup::WindowGroup, which the caller must set beforehand. A
// freshly loaded window starts in the expanded form (mode 0). The controls are initialised first,
// then the member rows are made, and InitFrmGroup comes last because it lays out and fills what
// the earlier steps created.
void FrmGroupEdit::Form_Load() {
    const qint16 g = ModGroup::WindowGroup;
    m_group = g;
    ModGroup::CurrentGroup = g;
    ModGroup::GroupTable[g].WindowHandle = m_handle;
    ModGroup::GroupWindowMode[g] = 0;
    m_peq->Inizialize(0, 0, 1);
    // Five bytes for each band, the same for each, give the equaliser a full set of contents
    // before the group's own bands are shown.
    std::vector<quint8> placeholder;
    for (int b = 0; b < UCPeqInp::kBands; ++b)
        placeholder.insert(placeholder.end(), {0, 1, 223, 21, 30});
    m_peq->Upload(0, placeholder);
    m_gain->Inizialize(0, 0);
    m_gain->Upload(120);
    m_scroll->InitUCvScroll(10, 0, 0, true, 1);
    m_plot->Inizialize(g);
    ModGroup::GroupCursorFlags[g] = 0;
    const GroupRecord& r = ModGroup::GroupTable[g];
    // Members has four entries per device slot, so the index is 4 * slot + channel: entry 9 is
    // channel 1 of slot 2. Starting at 4 skips slot 0. An entry of -1 marks a member.
    for (qint16 i = 4; i < 4 * ModVar::kSlotCount; ++i)
        if (r.Members[i] == -1) CreateMemberRow(i);
    InitFrmGroup(g);
}

// ---- Building

void FrmGroupEdit::InitFrmGroup(qint16 group) {
    // Fills in the texts for the current language and lays the window out in the group's present
    // mode, so it can run again after a change of name, language or mode. A group number out of
    // range leaves the window and the shared state untouched.
    if (group < 0 || group >= ModGroup::kGroupCount) return;
    m_group = group;
    ModGroup::CurrentGroup = group;
    GroupRecord& r = ModGroup::GroupTable[group];
    r.WindowHandle = m_handle;
    m_settings->setToolTip(Text("StrSettingsLC"));
    m_winBtn[0]->setToolTip(Text("StrCLOSE"));
    m_label3[2]->setText(Text("StrDEVICE"));
    m_label3[1]->setText(Text("StrMODE"));
    m_label3[0]->setText(Text("StrCHANNELS"));
    m_labelMuteFix->setText(ModLanguageStrings::Mute);
    m_title->setText(QStringLiteral("Group: ") + r.Name);
    m_gain->ChangeLanguage(ModLanguage::Language);
    m_syncText = Text("StrSYNC");
    // Message 1 is not loaded here.
    for (int k : {0, 2, 3, 4})
        m_groupMessages[k] = ModLanguage::GetString(QStringLiteral("StrGroupMsg_%1").arg(k));
    m_syncWarning->setText(m_syncText + QStringLiteral(" PEQ"));
    m_label3[3]->setText(m_syncText);
    setWindowTitle(QStringLiteral("GROUP: ") + r.Name);

    // Mode 1 is the compact form. The frames are switched here for both forms; LayoutExpanded then
    // hides the equaliser again if the group has no bands.
    const bool compact = ModGroup::GroupWindowMode[group] == 1;
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_frameTitle, m_fix, m_gain, m_frameParMute, m_peq})
        w->setVisible(!compact);
    // The plot and the scroll bar are hidden separately because in the expanded form their
    // visibility depends on the band and row counts, which LayoutExpanded decides. The title bar's
    // mute button appears only here, where the large mute area is hidden.
    if (compact) {
        m_plot->hide();
        m_scroll->hide();
        ModGroup::ShowGroupGain(group);
        RefreshMuteIndicator(group);
        ShowBodyAt(kCompactWidth, kCompactHeight);
        m_imgWinMute->show();
        KeepOnScreen();
        return;
    }
    LayoutExpanded(group);
    m_imgWinMute->hide();
    KeepOnScreen();
}
void FrmGroupEdit::LayoutExpanded(qint16 group) {
    using namespace UiLayout;
    const GroupRecord& r = ModGroup::GroupTable[group];
    // The rows are arranged before they are counted. Empty places in m_rows do not count.
    LayoutRows(group);
    int rows = 0;
    for (const auto& row : m_rows) rows += row ? 1 : 0;
    const qint16 n = r.PeqCount;
    const double listHeight = kVisibleRows * kRowHeight;
    // The lower part starts at 435 twips without a plot. With one it moves down by the plot's 4200
    // and a gap of 30, to 4665.
    double frameTitleTop = kTitleHeight + 30;
    if (n >= 1) {
        // The equaliser is given the index of the last band, not the count, so this may run only
        // with at least one band. It also comes before the placing below, which reads the
        // equaliser's width and height.
        m_peq->NewSize(qint16(n - 1));
        m_plot->show();
        frameTitleTop = kTitleHeight + 30 + kPlotHeight + 30;
    } else {
        m_plot->hide();
    }
    // The columns run from left to right: gain with mute beneath it, equaliser, member list. Each
    // left edge is worked out from the control placed before it, so the order of these calls
    // matters. Without bands the list moves into the equaliser's place.
    Place(m_gain, kGainLeft, frameTitleTop, Width(m_gain), Height(m_gain));
    Place(m_frameParMute, kGainLeft, frameTitleTop + Height(m_gain) + 30, Width(m_gain),
          kMuteHeight);
    Place(m_peq, Left(m_gain) + Width(m_gain) + 30, frameTitleTop, Width(m_peq), Height(m_peq));
    m_peq->setVisible(n >= 1);
    const double listLeft =
        n >= 1 ? Left(m_peq) + Width(m_peq) + 30 : kGainLeft + Width(m_gain) + 30;
    Place(m_frameTitle, listLeft, frameTitleTop, kListWidth, kFrameTitleHeight);
    Place(m_fix, listLeft, frameTitleTop + kFrameTitleHeight, kListWidth, listHeight);
    double right = listLeft + kListWidth;
    const bool scroll = rows > kVisibleRows;
    m_scroll->setVisible(scroll);
    if (scroll) {
        Place(m_scroll, right, frameTitleTop, kScrollWidth, kFrameTitleHeight + listHeight);
        // The range is the number of rows that do not fit: three rows more than kVisibleRows give
        // a range of 3.
        m_scroll->InitUCvScroll(rows - kVisibleRows, 0, 0, true, 1);
        right += kScrollWidth;
    }
    // The bar and the list go back to the top together; resetting one alone would leave them out
    // of step.
    m_scroll->ucmValue(0);
    SetTop(m_mobile, 0);
    if (n >= 1) {
        // On a screen narrower than the window the plot keeps to the width in sight.
        double plotWidth = right - kGainLeft;
        if (const QRect area = Platform::FreeScreenArea(this); !area.isEmpty())
            plotWidth = std::min(plotWidth, Twips(area.width()) - 2 * kGainLeft);
        Place(m_plot, kGainLeft, kTitleHeight + 30, plotWidth, kPlotHeight);
    }
    // The right margin repeats the left one. The equaliser's height sets the window's height even
    // when it is hidden for want of bands.
    ShowBodyAt(kGainLeft + right, frameTitleTop + Height(m_peq) + 60);

    // Values are shown once the controls have their final size and place. The bands go first, then
    // the bypass state, then the curve and its cursor labels.
    ModGroup::ShowGroupGain(group);
    RefreshMuteIndicator(group);
    if (n > 0) {
        // The second limit keeps the loop within the record's bands should PeqCount be larger.
        for (qint16 b = 0; b < n && b < GroupRecord::kBands; ++b)
            ModGroup::ShowGroupPeqBand(group, b);
        ModGroup::ShowGroupPeqEnable(group);
        ModGraph::RefreshGroupPlot(group);
        m_plot->SetLabelCursor(ModGroup::GroupCursorFlags[group]);
    }
}

// The body gets its full design size, while the window is cut to the width of the free screen
// area. On an area 1366 pixels wide, a design of 1500 gives a window of 1366 and the rest is
// reached by scrolling sideways. The height is not limited here.
void FrmGroupEdit::ShowBodyAt(double width, double height) {
    const QSize design(UiLayout::Px(width), UiLayout::Px(height));
    m_body->resize(design);
    m_area->horizontalScrollBar()->setValue(0);
    QSize size = design;
    const QRect area = Platform::FreeScreenArea(this);
    // An empty area means no screen size is known, and the design size stands. Otherwise the
    // window grows by the height of the horizontal scroll bar, so that the bar does not cover the
    // foot of the body.
    if (!area.isEmpty() && size.width() > area.width()) {
        size.setWidth(area.width());
        size.rheight() += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    }
    // The bar gets the visible width, not the body's, so the buttons at its right end stay in
    // sight on a narrow screen.
    PlaceTitleBar(UiLayout::Twips(size.width()));
    resize(size);
}

void FrmGroupEdit::PlaceTitleBar(double width) {
    using namespace UiLayout;
    Place(m_titleBar, 0, 0, width, kTitleHeight);
    Place(m_moveFrm, 0, 0, width, kTitleHeight);
    // The move area fills the bar and must lie beneath the captions and buttons.
    m_moveFrm->lower();
    // Placed from the right, each item measured from the one before. At the compact width of 4800
    // the lefts are 4410, 4050, 3630, 3210 and 1890, which leaves the title 1650. The mute
    // button's place is kept even while it is hidden.
    SetLeft(m_winBtn[0], width - kButton - 90);
    SetLeft(m_winBtn[1], Left(m_winBtn[0]) - kButton - 60);
    SetLeft(m_settings, Left(m_winBtn[1]) - kButton - 120);
    SetLeft(m_imgWinMute, Left(m_settings) - kButton - 120);
    SetLeft(m_syncWarning, Left(m_imgWinMute) - kWarningWidth - 120);
    // The title ends before the warning, so a long name never runs under it.
    SetWidth(m_title, std::max(0.0, Left(m_syncWarning) - Left(m_title) - 120));
}

void FrmGroupEdit::RefreshMuteIndicator(qint16 group) {
    // The flag is shared by the whole program and stands at -1 only during this call. It must
    // return to 0 before anything else refreshes a group window.
    ModGroup::RefreshingGroupWindow = -1;
    ModGroup::RefreshGroupWindow(group);
    ModGroup::RefreshingGroupWindow = 0;
}
void FrmGroupEdit::KeepOnScreen() {
    // Wayland gives a window no say over its place.
    if (!isVisible() || QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    // The position is compared before and after, so the remembered place is rewritten only if the
    // window really had to move. It is kept in twips, like the rest of the geometry.
    const QPoint before = pos();
    Platform::PlaceAt(this, frameGeometry().topLeft(), parentWidget());
    if (pos() == before) return;
    ModGroup::WindowTop[m_group] = qint32(UiLayout::Twips(y()));
    ModGroup::WindowLeft[m_group] = qint32(UiLayout::Twips(x()));
}
// ---- Closing

void FrmGroupEdit::UnloadByProgram() { close(); }

// There are three ways through: a window already unloaded closes at once, a close by the program
// asks nothing, and a close by the user removes the group only after a Yes. The last two end by
// emitting Unloaded, once per window.
void FrmGroupEdit::closeEvent(QCloseEvent* e) {
    if (m_unloaded) {
        e->accept();
        return;
    }
    // UnloadByProgram merely calls close(), so its caller must have set this flag to -1 or the
    // user is asked. On this path the group is only marked as not in use; RemoveGroup is not
    // called.
    if (ModGroup::ClosingByProgram == -1) {
        ModGroup::GroupTable[m_group].InUse = 0;
    } else {
        IdentifyGroup();
        const auto answer = Platform::MsgBox(Text("StrAreyuoSure"), Platform::MsgButtons::YesNo,
                                             Platform::MsgIcon::None, Text("StrRemoveGrouplc"));
        // Anything but Yes keeps both the window and the group, including a dialog dismissed
        // without an answer.
        if (answer != Platform::MsgResult::Yes) {
            e->ignore();
            return;
        }
        ModGroup::RemoveGroup(m_group);
    }
    // Set before the signal goes out, so a receiver that closes the window again neither raises
    // the question nor gets a second Unloaded.
    m_unloaded = true;
    e->accept();
    emit Unloaded(m_group);
}
// ---- Activation and painting

void FrmGroupEdit::changeEvent(QEvent* e) {
    // The event arrives on losing activation as well as on gaining it; the second test lets only
    // the gain identify the group.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) IdentifyGroup();
    QWidget::changeEvent(e);
}

void FrmGroupEdit::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The scroll area's viewport and the body paint no background, so this face and its border are
    // what shows between the controls.
    p.fillRect(rect(), kBack);
    p.setPen(QColor(90, 90, 90));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
