#include "rackpilot/groups/frmgroupedit.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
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
#include "rackpilot/groups/modgroup.h"
#include "rackpilot/link/modcommon.h"
#include "rackpilot/link/modlanguage.h"
#include "rackpilot/link/modlanguagestrings.h"
#include "rackpilot/link/modrxtx.h"
#include "rackpilot/link/modvar.h"
#include "rackpilot/link/starttables.h"

using UiLayout::Place;

namespace {
// Geometry, twips.
constexpr double kTitleHeight = 405;
constexpr double kCompactWidth = 4800, kCompactHeight = 435;
constexpr double kButton = 300;
constexpr double kWarningWidth = 1200;
constexpr double kFrameTitleHeight = 300;
constexpr double kListWidth = 5145;  // the rows' cells up to and with the SYNC cell
constexpr double kGainLeft = 90;
constexpr double kMuteHeight = 600;
constexpr double kPlotHeight = 4200;
constexpr double kScrollWidth = 255;

constexpr qint32 kRowGrey = 0x808080;  // &HBBGGRR
constexpr qint32 kHatch = 0xFF00FF;
constexpr qint32 kSyncRed = 0x0000FF;
const QColor kBack{24, 24, 26};
const QColor kTitleBack{45, 45, 48};

QString Text(const char* key) { return ModLanguage::GetString(QString::fromLatin1(key)); }

QLabel* MakeLabel(QWidget* parent, double left, double top, double width, double height,
                  const QString& text = {}) {
    auto* l = new QLabel(text, parent);
    l->setFont(UiLayout::DesignFont(8, false));
    l->setStyleSheet(QStringLiteral("color: #808080; background: transparent;"));
    Place(l, left, top, width, height);
    return l;
}

void SetTextColor(QLabel* l, qint32 vb) {
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                         .arg(Platform::ColorFromVb(vb).name()));
}

QLabel* MakeButtonImage(QWidget* parent, const QString& glyph) {
    auto* l = new QLabel(glyph, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("color: #C0C0C0; background: transparent;"));
    l->setCursor(UiLayout::PointerCursor(99));
    Place(l, 0, 52, kButton, kButton);
    return l;
}
}  // namespace

// ---- ColorShape

ColorShape::ColorShape(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ColorShape::SetColors(qint32 fill, qint32 border) {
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
    const QRect r = rect().adjusted(0, 0, -1, -1);
    if (m_hatched)
        p.fillRect(r, QBrush(Platform::ColorFromVb(m_fill), Qt::BDiagPattern));
    else if (m_filled)
        p.fillRect(r, Platform::ColorFromVb(m_fill));
    p.setPen(Platform::ColorFromVb(m_border));
    p.drawRect(r);
}

// ---- Member rows

struct FrmGroupEdit::Row {
    QWidget* Frame = nullptr;
    ColorShape* ShapeDev = nullptr;
    ColorShape* ShapeVuMeter = nullptr;
    ColorShape* ShapeSync = nullptr;
    QLabel* LabelIP = nullptr;
    QLabel* LabelName = nullptr;
    QLabel* LabelCh = nullptr;
    QLabel* LabelSync = nullptr;
    QWidget* ImageVuMeter = nullptr;
    ColorShape* ImageLed = nullptr;
    QWidget* LabelDev = nullptr;
    qint32 MeterWidth = -2;  // last bar width shown; -2 = none yet
    qint16 Lamp = -1;
};

void FrmGroupEdit::CreateMemberRow(qint16 i) {
    if (m_rows[i]) return;
    auto row = std::make_unique<Row>();
    row->Frame = new QWidget(m_mobile);
    Place(row->Frame, 0, 0, kListWidth, kRowHeight);
    auto shape = [&](double left, double width) {
        auto* s = new ColorShape(row->Frame);
        s->SetColors(0x202020, kRowGrey);
        Place(s, left, 0, width, kRowHeight);
        return s;
    };
    row->ShapeDev = shape(0, 3225);
    row->ShapeVuMeter = shape(3210, 1305);
    row->ShapeVuMeter->SetColors(0x141414, kRowGrey);
    row->ShapeSync = shape(4500, 645);
    row->LabelIP = MakeLabel(row->Frame, 1920, 45, 1245, 195);
    row->LabelName = MakeLabel(row->Frame, 60, 45, 1785, 195);
    row->LabelCh = MakeLabel(row->Frame, 3240, 38, 390, 210);  // "CH A" whole at the design font
    row->LabelSync = MakeLabel(row->Frame, 4500, 45, 645, 195, QStringLiteral("-"));
    row->LabelSync->setAlignment(Qt::AlignCenter);
    row->LabelSync->installEventFilter(this);
    row->ImageVuMeter = new QWidget(row->Frame);
    row->ImageVuMeter->setAutoFillBackground(true);
    QPalette pal = row->ImageVuMeter->palette();
    pal.setColor(QPalette::Window, QColor(40, 200, 60));
    row->ImageVuMeter->setPalette(pal);
    Place(row->ImageVuMeter, 3600, 90, 0, 105);
    row->ImageVuMeter->hide();
    row->ImageLed = new ColorShape(row->Frame);
    row->ImageLed->SetColors(0x204020, kRowGrey);
    Place(row->ImageLed, 4200, 75, 150, 135);
    row->LabelDev = new QWidget(row->Frame);
    row->LabelDev->setCursor(UiLayout::PointerCursor(99));
    Place(row->LabelDev, 0, 0, 4500, kRowHeight);
    row->LabelDev->installEventFilter(this);
    row->LabelSync->raise();
    row->Frame->show();
    m_rows[i] = std::move(row);
}

void FrmGroupEdit::DeleteMemberRow(qint16 i) {
    if (!m_rows[i]) return;
    delete m_rows[i]->Frame;
    m_rows[i].reset();
}

QLabel* FrmGroupEdit::LabelSync(qint16 i) const {
    return m_rows[i] ? m_rows[i]->LabelSync : nullptr;
}
QLabel* FrmGroupEdit::LabelName(qint16 i) const {
    return m_rows[i] ? m_rows[i]->LabelName : nullptr;
}
QLabel* FrmGroupEdit::LabelCh(qint16 i) const { return m_rows[i] ? m_rows[i]->LabelCh : nullptr; }
QLabel* FrmGroupEdit::LabelIP(qint16 i) const { return m_rows[i] ? m_rows[i]->LabelIP : nullptr; }
QWidget* FrmGroupEdit::LabelDev(qint16 i) const {
    return m_rows[i] ? m_rows[i]->LabelDev : nullptr;
}
QWidget* FrmGroupEdit::FrameDev(qint16 i) const { return m_rows[i] ? m_rows[i]->Frame : nullptr; }
ColorShape* FrmGroupEdit::ShapeDev(qint16 i) const {
    return m_rows[i] ? m_rows[i]->ShapeDev : nullptr;
}
QWidget* FrmGroupEdit::ImageVuMeter(qint16 i) const {
    return m_rows[i] ? m_rows[i]->ImageVuMeter : nullptr;
}
ColorShape* FrmGroupEdit::ImageLed(qint16 i) const {
    return m_rows[i] ? m_rows[i]->ImageLed : nullptr;
}

// ---- Construction and loading

FrmGroupEdit::FrmGroupEdit(GroupWindowActions actions, qint32 handle, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      m_actions(std::move(actions)),
      m_handle(handle) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_area = new QScrollArea(this);
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->viewport()->setAutoFillBackground(false);  // the window's own face shows through
    m_body = new QWidget;
    m_area->setWidget(m_body);
    m_body->setAutoFillBackground(false);  // setWidget turns it on
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(
        QLayout::SetNoConstraint);  // the compact form is lower than a scroll area
    layout->addWidget(m_area);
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

void FrmGroupEdit::Form_Load() {
    const qint16 g = ModGroup::WindowGroup;
    m_group = g;
    ModGroup::CurrentGroup = g;
    ModGroup::GroupTable[g].WindowHandle = m_handle;
    ModGroup::GroupWindowMode[g] = 0;
    m_peq->Inizialize(0, 0, 1);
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
    for (qint16 i = 4; i < 4 * ModVar::kSlotCount; ++i)
        if (r.Members[i] == -1) CreateMemberRow(i);
    InitFrmGroup(g);
}

// ---- Building

void FrmGroupEdit::InitFrmGroup(qint16 group) {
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
    for (int k : {0, 2, 3, 4})
        m_groupMessages[k] = ModLanguage::GetString(QStringLiteral("StrGroupMsg_%1").arg(k));
    m_syncWarning->setText(m_syncText + QStringLiteral(" PEQ"));
    m_label3[3]->setText(m_syncText);
    setWindowTitle(QStringLiteral("GROUP: ") + r.Name);

    const bool compact = ModGroup::GroupWindowMode[group] == 1;
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_frameTitle, m_fix, m_gain, m_frameParMute, m_peq})
        w->setVisible(!compact);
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

void FrmGroupEdit::LayoutRows(qint16 group) {
    const GroupRecord& r = ModGroup::GroupTable[group];
    for (qint16 i = 4; i < 4 * ModVar::kSlotCount; ++i) {
        if (r.Members[i] == -1)
            CreateMemberRow(i);
        else
            DeleteMemberRow(i);
    }
    int k = 0;
    for (qint16 i = 4; i < 4 * ModVar::kSlotCount; ++i) {
        Row* row = m_rows[i].get();
        if (!row) continue;
        const DeviceEntry& e = ModVar::DeviceTable[i / 4];
        UiLayout::SetTop(row->Frame, k * kRowHeight);
        row->Frame->show();
        row->Frame->raise();
        row->LabelName->setText(e.Name);
        row->LabelIP->setText(e.Address);
        row->LabelCh->setText(QStringLiteral("CH ") +
                              QString::fromLatin1(ModCommon::ChannelLetters[i & 3].data(), 1));
        row->ImageVuMeter->hide();
        row->MeterWidth = -2;
        ++k;
    }
    Place(m_mobile, 0, 0, kListWidth, std::max(1, k) * kRowHeight);
}

void FrmGroupEdit::LayoutExpanded(qint16 group) {
    using namespace UiLayout;
    const GroupRecord& r = ModGroup::GroupTable[group];
    LayoutRows(group);
    int rows = 0;
    for (const auto& row : m_rows) rows += row ? 1 : 0;
    const qint16 n = r.PeqCount;
    const double listHeight = kVisibleRows * kRowHeight;
    double frameTitleTop = kTitleHeight + 30;
    if (n >= 1) {
        m_peq->NewSize(qint16(n - 1));
        m_plot->show();
        frameTitleTop = kTitleHeight + 30 + kPlotHeight + 30;
    } else {
        m_plot->hide();
    }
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
        m_scroll->InitUCvScroll(rows - kVisibleRows, 0, 0, true, 1);
        right += kScrollWidth;
    }
    m_scroll->ucmValue(0);
    SetTop(m_mobile, 0);
    if (n >= 1) {
        // On a screen narrower than the window the plot keeps to the width in sight.
        double plotWidth = right - kGainLeft;
        if (const QRect area = Platform::FreeScreenArea(this); !area.isEmpty())
            plotWidth = std::min(plotWidth, Twips(area.width()) - 2 * kGainLeft);
        Place(m_plot, kGainLeft, kTitleHeight + 30, plotWidth, kPlotHeight);
    }
    ShowBodyAt(kGainLeft + right, frameTitleTop + Height(m_peq) + 60);

    ModGroup::ShowGroupGain(group);
    RefreshMuteIndicator(group);
    if (n > 0) {
        for (qint16 b = 0; b < n && b < GroupRecord::kBands; ++b)
            ModGroup::ShowGroupPeqBand(group, b);
        ModGroup::ShowGroupPeqEnable(group);
        ModGraph::RefreshGroupPlot(group);
        m_plot->SetLabelCursor(ModGroup::GroupCursorFlags[group]);
    }
}

void FrmGroupEdit::ShowBodyAt(double width, double height) {
    const QSize design(UiLayout::Px(width), UiLayout::Px(height));
    m_body->resize(design);
    m_area->horizontalScrollBar()->setValue(0);
    QSize size = design;
    const QRect area = Platform::FreeScreenArea(this);
    if (!area.isEmpty() && size.width() > area.width()) {
        size.setWidth(area.width());
        size.rheight() += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    }
    PlaceTitleBar(UiLayout::Twips(size.width()));
    resize(size);
}

void FrmGroupEdit::PlaceTitleBar(double width) {
    using namespace UiLayout;
    Place(m_titleBar, 0, 0, width, kTitleHeight);
    Place(m_moveFrm, 0, 0, width, kTitleHeight);
    m_moveFrm->lower();
    SetLeft(m_winBtn[0], width - kButton - 90);
    SetLeft(m_winBtn[1], Left(m_winBtn[0]) - kButton - 60);
    SetLeft(m_settings, Left(m_winBtn[1]) - kButton - 120);
    SetLeft(m_imgWinMute, Left(m_settings) - kButton - 120);
    SetLeft(m_syncWarning, Left(m_imgWinMute) - kWarningWidth - 120);
    // The title ends before the warning, so a long name never runs under it.
    SetWidth(m_title, std::max(0.0, Left(m_syncWarning) - Left(m_title) - 120));
}

void FrmGroupEdit::RefreshMuteIndicator(qint16 group) {
    ModGroup::RefreshingGroupWindow = -1;
    ModGroup::RefreshGroupWindow(group);
    ModGroup::RefreshingGroupWindow = 0;
}

void FrmGroupEdit::RefreshListFrmGroup(qint16 device) {
    const GroupRecord& r = ModGroup::GroupTable[m_group];
    m_title->setText(QStringLiteral("Group: ") + r.Name);
    if (r.InUse == -1) {
        ModGroup::ShowGroupGain(m_group);
        if (r.PeqCount > 0) {
            for (qint16 b = 0; b < r.PeqCount && b < GroupRecord::kBands; ++b)
                ModGroup::ShowGroupPeqBand(m_group, b);
            ModGroup::ShowGroupPeqEnable(m_group);
            ModGraph::RefreshGroupPlot(m_group);
        }
    }
    if (device < 1 || device >= ModVar::kSlotCount) return;
    for (qint16 c = 0; c < ModVar::kChannelCount; ++c) {
        const qint16 i = qint16(device * 4 + c);
        if (r.Members[i] != -1) continue;
        if (Row* row = m_rows[i].get()) row->LabelName->setText(ModVar::DeviceTable[device].Name);
        RefreshMuteIndicator(m_group);
        const bool conflict =
            ModVar::DeviceTable[device].Connected == -1 && ModGroup::ChannelConflict[i] == -1;
        if (Row* row = m_rows[i].get()) {
            row->ShapeDev->SetColors(conflict ? kHatch : 0x202020, kRowGrey);
            row->ShapeDev->SetHatched(conflict);
            row->ShapeVuMeter->SetColors(conflict ? kHatch : 0x141414, kRowGrey);
            row->ShapeVuMeter->SetHatched(conflict);
        }
    }
}

void FrmGroupEdit::refreshSyncToGroup() {
    const GroupRecord& r = ModGroup::GroupTable[m_group];
    if (r.PeqCount == 0) return;
    bool any = false;
    for (qint16 i = 4; i < 4 * ModVar::kSlotCount; ++i) {
        if (r.Members[i] != -1 || !m_rows[i]) continue;
        QLabel* l = m_rows[i]->LabelSync;
        if (ModGroup::ChannelPeqOutOfStep[i] == -1) {
            any = true;
            if (l->text() == QLatin1String("NO")) continue;
            l->setText(QStringLiteral("NO"));
            l->setToolTip(m_groupMessages[4]);
            SetTextColor(l, kSyncRed);
            l->setCursor(UiLayout::PointerCursor(99));
        } else if (l->text() != QLatin1String("OK")) {
            l->setText(QStringLiteral("OK"));
            l->setToolTip(QString());
            SetTextColor(l, kRowGrey);
            l->setCursor(UiLayout::PointerCursor(0));
        }
    }
    if (m_syncWarning->isVisibleTo(this) != any) m_syncWarning->setVisible(any);
}

void FrmGroupEdit::ShowMeter(qint16 member, qint16 lamp, qint32 width) {
    if (member < 0 || member >= 256 || !m_rows[member]) return;
    Row& row = *m_rows[member];
    if (row.Lamp != lamp) {
        row.Lamp = lamp;
        row.ImageLed->SetColors(lamp == 3 ? 0x0000FF : 0x204020, kRowGrey);
    }
    if (row.MeterWidth == width) return;
    row.MeterWidth = width;
    if (width < 0) {
        row.ImageVuMeter->hide();
        return;
    }
    UiLayout::SetWidth(row.ImageVuMeter, width);
    row.ImageVuMeter->show();
}

void FrmGroupEdit::SetMemberAddress(qint16 member, const QString& address) {
    if (member >= 0 && member < 256 && m_rows[member]) m_rows[member]->LabelIP->setText(address);
}

void FrmGroupEdit::SetMemberName(qint16 device, const QString& name) {
    for (qint16 c = 0; c < ModVar::kChannelCount; ++c) {
        const int i = device * 4 + c;
        if (i >= 0 && i < 256 && m_rows[i]) m_rows[i]->LabelName->setText(name);
    }
}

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

void FrmGroupEdit::KeepOnScreen() {
    // Wayland gives a window no say over its place.
    if (!isVisible() || QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    const QPoint before = pos();
    Platform::PlaceAt(this, frameGeometry().topLeft(), parentWidget());
    if (pos() == before) return;
    ModGroup::WindowTop[m_group] = qint32(UiLayout::Twips(y()));
    ModGroup::WindowLeft[m_group] = qint32(UiLayout::Twips(x()));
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

// ---- Closing

void FrmGroupEdit::UnloadByProgram() { close(); }

void FrmGroupEdit::closeEvent(QCloseEvent* e) {
    if (m_unloaded) {
        e->accept();
        return;
    }
    if (ModGroup::ClosingByProgram == -1) {
        ModGroup::GroupTable[m_group].InUse = 0;
    } else {
        IdentifyGroup();
        const auto answer = Platform::MsgBox(Text("StrAreyuoSure"), Platform::MsgButtons::YesNo,
                                             Platform::MsgIcon::None, Text("StrRemoveGrouplc"));
        if (answer != Platform::MsgResult::Yes) {
            e->ignore();
            return;
        }
        ModGroup::RemoveGroup(m_group);
    }
    m_unloaded = true;
    e->accept();
    emit Unloaded(m_group);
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

void FrmGroupEdit::changeEvent(QEvent* e) {
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) IdentifyGroup();
    QWidget::changeEvent(e);
}

void FrmGroupEdit::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kBack);
    p.setPen(QColor(90, 90, 90));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
