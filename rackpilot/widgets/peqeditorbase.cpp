/*
 * Builds the band rows of a PEQ editor and ties their controls to one PeqBandSet. A user's edit
 * goes from the row handler into the set, is shown again from there and is then sent by
 * RaiseBandEvent; uploaded values are stored and shown but raise nothing. Slider and thumb are two
 * views of one gain index and have to be moved together. The type menu and the repeat timer serve
 * all rows, so MenuBand and RepeatBand remember which row they are working for. A derived editor
 * adds its own controls and supplies the texts and the offered types.
 */
#include "rackpilot/widgets/peqeditorbase.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <cmath>

#include "common/widgets/flatpushbutton.h"
#include "common/widgets/uilayout.h"
#include "platform/msgbox.h"
#include "rackpilot/widgets/peqrowparts.h"
#include "rackpilot/widgets/typedentry.h"

namespace {
// One more than the highest gain index: slider value 1 stands for index 60 and value 61 for index
// 0, so 61 − x converts in both directions.
constexpr int kSliderMax = 61;
constexpr int kQRepeatMs = 150;
constexpr double kEntryHeight = 210;
constexpr double kThumbWidth = 390;
constexpr double kThumbHeight = 240;
constexpr double kGroupMarkWidth = 135;
constexpr double kGroupMarkHeight = 945;
constexpr double kOutOfView = 2000;
const QColor kEntryBack{0, 0, 0};
const QColor kGroupMark{250, 160, 28};

QLineEdit* MakeEntry(QWidget* parent, double top) {
    auto* e = new QLineEdit(parent);
    e->setFrame(false);
    e->setAlignment(Qt::AlignCenter);
    e->setFont(UiLayout::DesignFont(7.5, false));
    QPalette pal = e->palette();
    pal.setColor(QPalette::Base, kEntryBack);
    pal.setColor(QPalette::Text, UiLayout::kCaption);
    e->setPalette(pal);
    UiLayout::Place(e, 30, top, 540, kEntryHeight - 15);
    return e;
}

// Label that takes an entry's exact place when the band type lacks that value. It starts hidden;
// ApplyTypeControls swaps the two.
QLabel* MakeStandIn(QWidget* parent, const QString& text, double top) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(UiLayout::DesignFont(7.5, true));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, UiLayout::kCaption);
    l->setPalette(pal);
    UiLayout::Place(l, 30, top, 540, kEntryHeight - 15);
    l->hide();
    return l;
}
}  // namespace

// One bandCount sizes the band set, both flag vectors and the rows, so the same index b is valid
// in each of them. The rows are built but no band is shown yet: entries stay empty until ShowBand
// runs for them.
PeqEditorBase::PeqEditorBase(int bandCount, const RowGeometry& geometry, QWidget* parent)
    : QWidget(parent),
      ThumbTopMin(geometry.ThumbTopMin),
      ThumbTopMax(geometry.ThumbTopMax),
      m_geometry(geometry),
      m_bands(bandCount),
      BandMarked(bandCount),
      ThumbFocused(bandCount),
      m_rows(bandCount) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(40, 40, 40));
    pal.setColor(QPalette::WindowText, UiLayout::kCaption);
    setPalette(pal);
    setFont(UiLayout::DesignFont(8.25, true));

    m_menu = new QMenu(this);
    // Items other than the first have no text until ApplyCommonTexts runs. The item number is the
    // band type itself, which is what SetBandType receives.
    for (int k = 0; k < PeqModel::kTypeCount; ++k) {
        m_menuItems[k] = m_menu->addAction(k == 0 ? QStringLiteral("---") : QString());
        m_menuItems[k]->setCheckable(true);
        connect(m_menuItems[k], &QAction::triggered, this, [this, k] { SetBandType(qint16(k)); });
    }
    connect(&m_repeat, &RepeatTimer::Tick, this, &PeqEditorBase::TimerUpDown_Timer);
    for (int b = 0; b < bandCount; ++b) BuildRow(b);
}

void PeqEditorBase::BuildRow(int b) {
    const RowGeometry& g = m_geometry;
    Row& r = m_rows[b];
    // The frame is given the travel of the thumb's centre, half a thumb height below its top: tops
    // of 645 and 1900 become 765 and 2020.
    auto* frame = new PeqRow::BandFrame(this, g.ThumbTopMin + kThumbHeight / 2,
                                        g.ThumbTopMax + kThumbHeight / 2);
    frame->setObjectName(QStringLiteral("Frame%1").arg(b));
    // All frames start at the same origin and cover each other until they are moved to their
    // columns.
    UiLayout::Place(frame, 0, 0, g.FrameWidth, g.FrameHeight);
    r.Frame = frame;

    r.Type = MakeBoxButton(frame, 30, g.TypeTop, g.FrameWidth - 60, 285);
    connect(r.Type, &FlatPushButton::Click, this, [this, b] { BandType_Click(b); });
    r.Bypass = MakeBoxButton(frame, 30, g.BypassTop, g.FrameWidth - 60, 285);
    connect(r.Bypass, &FlatPushButton::Click, this, [this, b] { BandBypass_Click(b); });

    r.TextPeqGain = MakeEntry(frame, g.GainTop);
    r.TextPeqFreq = MakeEntry(frame, g.FreqTop);
    r.TextPeqQ = MakeEntry(frame, g.QTop);
    r.TextPeqBw = MakeEntry(frame, g.BwTop);
    r.LabelPeqGain = MakeStandIn(frame, QStringLiteral("--"), g.GainTop);
    r.LabelPeqQ = MakeStandIn(frame, QStringLiteral("=="), g.QTop);
    r.LabelPeqBW = MakeStandIn(frame, QStringLiteral("=="), g.BwTop);
    struct EntryHandler {
        QLineEdit* Entry;
        bool AllowDecimal;
        void (PeqEditorBase::*Enter)(int);
    };
    // The flag allows a decimal separator; a frequency is typed in whole hertz and gets none.
    const EntryHandler entries[] = {{r.TextPeqGain, true, &PeqEditorBase::TextPeqGain_Enter},
                                    {r.TextPeqFreq, false, &PeqEditorBase::TextPeqFreq_Enter},
                                    {r.TextPeqQ, true, &PeqEditorBase::TextPeqQ_Enter},
                                    {r.TextPeqBw, true, &PeqEditorBase::TextPeqBw_Enter}};
    for (const EntryHandler& h : entries) {
        // The filter receives the address of DecimalComma, not its value, because ResetEditor can
        // change the separator after the rows are built.
        auto* filter = new TypedEntryFilter(h.Entry, h.AllowDecimal, true, &DecimalComma);
        connect(filter, &TypedEntryFilter::Enter, this,
                [this, b, fn = h.Enter] { (this->*fn)(b); });
    }

    auto* slider = new PeqRow::GainColumn(frame);
    slider->setRange(1, kSliderMax);
    slider->setSingleStep(1);
    slider->setPageStep(5);
    slider->setInvertedAppearance(true);  // value 1 (gain +15 dB) at the top
    slider->setInvertedControls(true);    // Up and PageUp move towards the top
    UiLayout::Place(slider, 0, 0, g.FrameWidth, g.FrameHeight);  // frame coordinates for the thumb
    // The slider fills the whole frame and was created after the buttons and entries, so without
    // this it would lie over them and take their clicks.
    slider->lower();
    // Qt sends actionTriggered for user actions but not for setValue, so showing a band never runs
    // the scroll handler.
    connect(slider, &QSlider::actionTriggered, this, [this, b] { GainSlider_Scroll(b); });
    auto* watcher = new PeqRow::FocusWatcher(
        slider, [this, b] { GainSlider_GotFocus(b); }, [this, b] { GainSlider_LostFocus(b); });
    slider->installEventFilter(watcher);
    // Remembered for the destructor, which has to silence each watcher.
    m_focusWatchers.push_back(watcher);
    r.GainSlider = slider;

    // As a child of the slider, which sits at the frame's origin, the thumb has the same
    // coordinates as the frame's other controls.
    auto* thumb = new PeqRow::Thumb(slider);
    thumb->OnPress = [this, b](double y) { ImgEQGain_MouseDown(b, y); };
    thumb->OnMove = [this, b](double y) { ImgEQGain_MouseMove(b, y); };
    thumb->OnRelease = [this, b] { ImgEQGain_MouseUp(b); };
    thumb->OnDoubleClick = [this, b] { ImgEQGain_DblClick(b); };
    UiLayout::Place(thumb, (g.FrameWidth - kThumbWidth) / 2, g.ThumbTopMax, kThumbWidth,
                    kThumbHeight);
    r.ImgEQGain = thumb;

    auto* grp = new QLabel(QStringLiteral("G R O U P "), frame);
    grp->setWordWrap(true);
    grp->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette pal = grp->palette();
    pal.setColor(QPalette::WindowText, kGroupMark);
    grp->setPalette(pal);
    // In a frame 600 wide the left edge is 300 − 67.5 + 2000 = 2232.5, beyond the frame, which
    // clips its children; the mark is unseen while it stays there.
    UiLayout::Place(grp, g.FrameWidth / 2 - kGroupMarkWidth / 2 + kOutOfView, 985, kGroupMarkWidth,
                    kGroupMarkHeight);
    UiLayout::FitTextFont(grp, grp->font());
    r.LabelGrp = grp;

    auto* step = new PeqRow::QStep(frame);
    step->setCursor(UiLayout::PointerCursor(99));
    step->OnPress = [this, b](bool up) { QStep_MouseDown(b, up); };
    step->OnRelease = [this, b] { QStep_MouseUp(b); };
    UiLayout::Place(step, 90, g.StepTop, g.FrameWidth - 180, 225);
    r.QStep = step;
}

// The rows outlive the editor's state while QWidget tears them down (and moves the focus or
// hides them on the way): their callbacks into the editor go silent first.
PeqEditorBase::~PeqEditorBase() {
    for (Row& r : m_rows) {
        static_cast<PeqRow::Thumb*>(r.ImgEQGain)->Silence();
        static_cast<PeqRow::QStep*>(r.QStep)->Silence();
    }
    for (PeqRow::FocusWatcher* w : m_focusWatchers) w->Silence();
}

// The cast relies on BuildRow, which puts a PeqRow::Thumb into each ImgEQGain; Row knows it only
// as a QWidget. QStep is handled the same way.
int PeqEditorBase::ThumbPictureOf(int b) const {
    return static_cast<const PeqRow::Thumb*>(m_rows[b].ImgEQGain)->Picture;
}

int PeqEditorBase::StepPictureOf(int b) const {
    return static_cast<const PeqRow::QStep*>(m_rows[b].QStep)->Picture;
}

double PeqEditorBase::ThumbTop(int b) const { return UiLayout::Top(m_rows[b].ImgEQGain); }

// Rounds down, so a top between two steps takes the higher gain. With a travel of 645..1900, top
// 1000 gives 355 / 1255 · 60 = 16.97, hence value 17 and gain index 44. topMax must be greater
// than topMin.
int PeqEditorBase::SliderValueForTop(double top, double topMin, double topMax) {
    const double t = qBound(topMin, top, topMax);
    return int(std::floor((t - topMin) / (topMax - topMin) * (kSliderMax - 1))) + 1;
}

// Inverse of SliderValueForTop at the steps: on a travel of 645..1900, value 17 lies at about
// 979.7 and the middle value 31 at 1272.5.
double PeqEditorBase::TopForSliderValue(int value, double topMin, double topMax) {
    return topMin + double(value - 1) / (kSliderMax - 1) * (topMax - topMin);
}

// ---- storing and showing ----

void PeqEditorBase::StoreBand(int b, quint8 type, quint8 freqHigh, quint8 freqLow, quint8 q,
                              quint8 gain) {
    // A wrong band number stops a debug build here; in a release build Store refuses it and no row
    // is touched.
    Q_ASSERT(m_bands.IsBand(b));
    if (m_bands.Store(b, {type, freqHigh, freqLow, q, gain})) ShowBand(b);
}

void PeqEditorBase::StoreBands(std::span<const quint8> bytes) {
    // Only rows whose bands were stored are redrawn, so short input leaves the later ones as they
    // were.
    const int n = m_bands.StoreBytes(bytes);
    for (int b = 0; b < n; ++b) ShowBand(b);
}

std::vector<quint8> PeqEditorBase::FlattenBands(int first, int count) {
    std::vector<quint8> bytes = m_bands.Flatten(first, count);
    for (int b = first; b < first + count; ++b) ShowBand(b);
    return bytes;
}

bool PeqEditorBase::AskFlat() const {
    return Platform::MsgBox(m_confirmText, Platform::MsgButtons::YesNo, Platform::MsgIcon::None,
                            TitleText) == Platform::MsgResult::Yes;
}

void PeqEditorBase::UploadSingleFilter(qint16 nFilt, qint16 tPeqType, qint16 tPeqFreqH,
                                       qint16 tPeqFreqL, qint16 tPeqQ, qint16 tPeqGain) {
    // The casts keep the low byte of each value. Bit 7 of the gain byte is the band bypass and has
    // to be passed along with the index.
    StoreBand(nFilt, quint8(tPeqType), quint8(tPeqFreqH), quint8(tPeqFreqL), quint8(tPeqQ),
              quint8(tPeqGain));
}

void PeqEditorBase::UploadEQByp(qint16 tByp) {
    m_bands.SetEqBypass(tByp);
    ShowEqBypass();
}

// MakeEqBypassButton must have run first, since m_eqByp is null until then.
void PeqEditorBase::ShowEqBypass() { ShowBypassButton(m_eqByp, m_bands.EqBypass()); }

void PeqEditorBase::LabelEqByp_Click() {
    // The flag is changed before the signal goes out, so a receiver that asks EqBypassFlag gets
    // the new state.
    m_bands.ToggleEqBypass();
    ShowEqBypass();
    emit PEQBypValueChanged(m_bands.EqBypass());
}

void PeqEditorBase::SetMark(int b, bool marked) {
    Q_ASSERT(b >= 0 && b < BandCount());
    // The assert is absent from release builds; this test then keeps a wrong number from indexing
    // past the vector.
    if (b < 0 || b >= BandCount()) return;
    BandMarked[b] = marked;
    ShowType(b);
}

void PeqEditorBase::ShowBypassButton(FlatPushButton* button, qint16 bypass) const {
    // Only flag 1 counts as bypassed; any other value gets the lit look.
    button->eStatus(bypass == 1 ? 0 : 1, bypass == 1 ? OnOffTexts[0] : OnOffTexts[1]);
}

void PeqEditorBase::ShowBand(int b) {
    // The slider follows the stored band here, so it must not report a change the user did not
    // make.
    const QSignalBlocker quiet(m_rows[b].GainSlider);
    m_rows[b].GainSlider->setValue(kSliderMax - m_bands.GainIndex(b));
    ShowGain(b);
    ShowFrequency(b);
    ShowBandBypass(b);
    ShowQ(b);
    ShowType(b);
    ApplyTypeControls(b);
}

void PeqEditorBase::ShowGain(int b) {
    const int gain = m_bands.GainIndex(b);
    m_rows[b].TextPeqGain->setText(PeqModel::GainText(gain));
    // The same place TopForSliderValue gives for value 61 − gain: index 60 lies at ThumbTopMin,
    // index 0 at ThumbTopMax. The slider itself is not moved here; callers have to set it.
    const double top = ThumbTopMin + (60.0 - gain) / 60.0 * (ThumbTopMax - ThumbTopMin);
    UiLayout::SetTop(m_rows[b].ImgEQGain, top);
    // A type without gain is greyed even while its slider has the focus.
    if (!PeqModel::TypeHasGain(m_bands.Type(b)))
        SetThumbPicture(b, PeqRow::kThumbGreyed);
    else
        SetThumbPicture(b, ThumbFocused[b] ? PeqRow::kThumbHighlighted : PeqRow::kThumbNormal);
}

void PeqEditorBase::ShowFrequency(int b) {
    // Showing can change the band: a stored frequency outside the limits is replaced in the set.
    // Handlers therefore show first and raise the event afterwards.
    const PeqModel::Frequency f = m_bands.LimitFrequency(b);
    m_rows[b].TextPeqFreq->setText(QString::number(f.Hz));
}

void PeqEditorBase::ShowQ(int b) {
    // Both texts are derived from the one Q index and depend on the type, so a new type needs them
    // written again.
    const int type = m_bands.Type(b);
    m_rows[b].TextPeqQ->setText(PeqModel::QIndexToText(type, m_bands.QIndex(b)));
    m_rows[b].TextPeqBw->setText(PeqModel::QIndexToBwText(type, m_bands.QIndex(b)));
}

void PeqEditorBase::ShowType(int b) {
    m_rows[b].Type->eStatus(BandMarked[b] ? 1 : 0, PeqModel::ShortLabel(m_bands.Type(b)));
}

void PeqEditorBase::ShowBandBypass(int b) { ShowBypassButton(m_rows[b].Bypass, m_bands.Bypass(b)); }

void PeqEditorBase::ApplyTypeControls(int b) {
    const Row& r = m_rows[b];
    const bool q = PeqModel::TypeHasQ(m_bands.Type(b));
    r.TextPeqQ->setVisible(q);
    r.TextPeqBw->setVisible(q);
    r.QStep->setVisible(q);
    r.LabelPeqQ->setVisible(!q);
    r.LabelPeqBW->setVisible(!q);
    const bool gain = PeqModel::TypeHasGain(m_bands.Type(b));
    r.TextPeqGain->setVisible(gain);
    r.LabelPeqGain->setVisible(!gain);
    r.GainSlider->setEnabled(gain);
    r.ImgEQGain->setEnabled(gain);
    if (gain)
        SetThumbPicture(b, ThumbFocused[b] ? PeqRow::kThumbHighlighted : PeqRow::kThumbNormal);
    else
        SetThumbPicture(b, PeqRow::kThumbGreyed);
}

void PeqEditorBase::SetThumbPicture(int b, int picture) {
    auto* thumb = static_cast<PeqRow::Thumb*>(m_rows[b].ImgEQGain);
    // ShowGain comes through here on each gain edit; skipping an unchanged picture saves the
    // repaint.
    if (thumb->Picture == picture) return;
    thumb->Picture = picture;
    thumb->update();
}

void PeqEditorBase::RaiseBandEvent(int b) {
    // Reads the stored band, so an edit must be in the set before this is called. The gain byte
    // goes out whole, with the bypass in bit 7.
    const PeqBand& band = m_bands.Band(b);
    emit PEQValueChanged(qint16(b), band.Type, band.FreqHigh, band.FreqLow, band.QIndex, band.Gain);
}

// ---- texts ----

void PeqEditorBase::ApplyCommonTexts(qint16 language, const QString& title) {
    for (int k = 0; k < PeqModel::kTypeCount; ++k)
        m_menuItems[k]->setText(PeqModel::LongLabel(k, language));
    const bool en = language == 0;
    m_confirmText = en ? QStringLiteral("Are you sure?") : QStringLiteral("您确定吗?");
    TitleText = title;
    m_flatText = en ? QStringLiteral("FLAT") : QStringLiteral("复位");
    // ShowBypassButton depends on this order. Buttons already on screen keep their old text until
    // they are shown again.
    OnOffTexts = {en ? QStringLiteral("OFF") : QStringLiteral("关闭"),
                  en ? QStringLiteral("ON") : QStringLiteral("开启")};
    WrongValueText = en ? QStringLiteral("Wrong Value") : QStringLiteral("错误的值");
}

// ---- builders ----

FlatPushButton* PeqEditorBase::MakeBoxButton(QWidget* parent, double left, double top, double width,
                                             double height) {
    auto* button = new FlatPushButton(parent);
    button->Initialize(QString(), 8, QString(), 0, 0x141414, 0xFFFFFF, true, float(height),
                       float(width));
    UiLayout::Place(button, left, top, width, height);
    return button;
}

QLabel* PeqEditorBase::MakeCaption(QWidget* parent, const QString& text, double left, double top,
                                   double width, double height) {
    auto* label = new QLabel(text, parent);
    label->setFont(UiLayout::DesignFont(8.25, true));
    UiLayout::Place(label, left, top, width, height);
    return label;
}

void PeqEditorBase::PlaceFileIcons(QWidget* save, QWidget* load, const QWidget* flatFrame) {
    using namespace UiLayout;
    // Works from right to left; the save icon goes first because the load icon is measured from
    // it. With the FLAT frame at 2000 and icons 285 wide, save lands at 1565 and load at 1130.
    SetLeft(save, Left(flatFrame) - Width(save) - 150);
    SetLeft(load, Left(save) - Width(load) - 150);
}

// Resets state only: the bands are kept, and the bypass button and texts do not change until
// ShowEqBypass and ApplyLanguage run.
void PeqEditorBase::ResetEditor(qint16 tIDCode, qint16 idlang) {
    ThumbTopMax = m_geometry.ThumbTopMax;
    ThumbTopMin = m_geometry.ThumbTopMin;
    DecimalComma = tIDCode != 0;
    m_bands.SetEqBypass(0);
    m_language = idlang;
}

void PeqEditorBase::ChangeLanguage(qint16 idlang) {
    // Set before the call, because ApplyLanguage works from m_language.
    m_language = idlang;
    ApplyLanguage();
}

void PeqEditorBase::RunFlat(FlatPushButton* button, int first, int count,
                            const std::function<void(const std::vector<quint8>&)>& raise) {
    // A No leaves bands and button alone. After a Yes the bands are already flat and shown when
    // raise receives the bytes; PEQValueChanged is not emitted for them.
    if (!AskFlat()) return;
    button->eStatus(1, FlatText());
    raise(FlattenBands(first, count));
    button->eStatus(0, FlatText());
}

QWidget* PeqEditorBase::MakeFileIcon(QWidget* parent, bool save, std::function<void()> onClick) {
    auto* icon = new PeqRow::FileIcon(parent, save, std::move(onClick));
    // Left 0 is only a start; PlaceFileIcons sets the final left edge.
    UiLayout::Place(icon, 0, 30, 285, 285);
    return icon;
}

FlatPushButton* PeqEditorBase::MakeFramedButton(QWidget** frame, double left, double top,
                                                double frameWidth) {
    *frame = new QWidget(this);
    // The frame is handed back through the pointer argument, which must not be null; the editor is
    // its parent and deletes it.
    UiLayout::Place(*frame, left, top, frameWidth, 285);
    return MakeBoxButton(*frame, 0, 0, kButtonClickWidth, 285);
}

void PeqEditorBase::MakeEqBypassButton(QWidget** frame, double left, double top,
                                       double frameWidth) {
    m_eqByp = MakeFramedButton(frame, left, top, frameWidth);
    connect(m_eqByp, &FlatPushButton::Click, this, &PeqEditorBase::LabelEqByp_Click);
}

std::array<QLabel*, 8> PeqEditorBase::MakeRowCaptions(double left, double frameTop) {
    const RowGeometry& g = m_geometry;
    struct Caption {
        const char* Text;
        double Top;
    };
    // The order is fixed, as callers receive the labels by index. The two units stand one entry
    // height below their names: with gain at 345, "[dB]" is at 555.
    const Caption captions[8] = {{"Type", g.TypeTop},
                                 {"Gain", g.GainTop},
                                 {"Freq", g.FreqTop},
                                 {"BW [Oct]", g.BwTop},
                                 {"Enable", g.BypassTop},
                                 {"[dB]", g.GainTop + kEntryHeight},
                                 {"[Hz]", g.FreqTop + kEntryHeight},
                                 {"Q", g.QTop}};
    std::array<QLabel*, 8> labels{};
    for (int k = 0; k < 8; ++k) {
        labels[k] = MakeCaption(this, QString::fromLatin1(captions[k].Text), left,
                                frameTop + captions[k].Top, 585, kEntryHeight);
        UiLayout::FitTextFont(labels[k], UiLayout::DesignFont(7.5, false));
    }
    return labels;
}

// ---- row handlers ----

void PeqEditorBase::BandType_Click(int b) {
    for (int k = 0; k < PeqModel::kTypeCount; ++k) {
        m_menuItems[k]->setVisible(TypeOffered(b, k));
        // Checkable items toggle when clicked, so old checks are cleared at each opening before
        // the current type is marked.
        m_menuItems[k]->setChecked(false);
    }
    // The set does not limit the type byte; a type with no menu item leaves all items unchecked
    // instead of indexing past the array.
    if (m_bands.Type(b) < PeqModel::kTypeCount) m_menuItems[m_bands.Type(b)]->setChecked(true);
    // Must be set before popup, which returns at once; SetBandType reads it when an item is
    // chosen.
    MenuBand = qint16(b);
    const QWidget* frame = m_rows[b].Frame;
    const QRectF type = UiLayout::Rect(m_rows[b].Type);
    // The button's rectangle is relative to its frame, so the frame's position is added to get the
    // editor coordinates mapToGlobal expects.
    const QPoint at(UiLayout::Px(type.left() + UiLayout::Left(frame)),
                    UiLayout::Px(type.bottom() + UiLayout::Top(frame)));
    m_menu->popup(mapToGlobal(at));
}

void PeqEditorBase::SetBandType(qint16 t) {
    const int b = MenuBand;
    // Choosing the current type again ends here, without redrawing or an event.
    if (!m_bands.SetType(b, t)) return;
    ShowType(b);
    // The new type starts at 0 dB and may gain or lose its Q and gain controls, so the whole row
    // is shown again.
    ShowBand(b);
    RaiseBandEvent(b);
}

void PeqEditorBase::BandBypass_Click(int b) {
    m_bands.ToggleBypass(b);
    ShowBandBypass(b);
    RaiseBandEvent(b);
}

void PeqEditorBase::ImgEQGain_MouseDown(int b, double y) {
    Dragging = true;
    // y is measured from the thumb's own top, so this is the point where the thumb was gripped.
    DragStartY = y;
    SetThumbPicture(b, PeqRow::kThumbHighlighted);
    DragLastGain = qint16(kSliderMax - m_rows[b].GainSlider->value());
    // Focus sets ThumbFocused, which keeps the thumb highlighted when ShowGain runs during the
    // drag.
    m_rows[b].GainSlider->setFocus(Qt::MouseFocusReason);
}

void PeqEditorBase::ImgEQGain_MouseMove(int b, double y) {
    if (!Dragging) return;
    // The thumb moves under the pointer, so its current top is added back each time. Gripped at
    // 100 with its top at 1272.5 on a travel of 645..1900, a pointer at 160 gives 1332.5, hence
    // value 33 and gain index 28.
    const double top = y - DragStartY + ThumbTop(b);
    const int value = SliderValueForTop(top, ThumbTopMin, ThumbTopMax);
    {
        const QSignalBlocker quiet(m_rows[b].GainSlider);
        m_rows[b].GainSlider->setValue(value);
    }
    m_bands.SetGainIndex(b, kSliderMax - value);
    // Snaps the thumb to a step even if the gain stays the same, so it never rests between two.
    UiLayout::SetTop(m_rows[b].ImgEQGain, TopForSliderValue(value, ThumbTopMin, ThumbTopMax));
    // Many moves fall within one step; the event is sent only when the index differs from the last
    // one sent.
    if (m_bands.GainIndex(b) != DragLastGain) {
        ShowGain(b);
        RaiseBandEvent(b);
        DragLastGain = qint16(m_bands.GainIndex(b));
    }
}

void PeqEditorBase::ImgEQGain_MouseUp(int) { Dragging = false; }

void PeqEditorBase::ImgEQGain_DblClick(int b) {
    {
        const QSignalBlocker quiet(m_rows[b].GainSlider);
        // Value 31 is index 61 − 31 = 30, the middle of the column. It is set here because
        // ShowGain moves only the thumb.
        m_rows[b].GainSlider->setValue(31);
    }
    m_bands.SetGainIndex(b, PeqModel::kGainIndexFlat);
    ShowGain(b);
    RaiseBandEvent(b);
}

void PeqEditorBase::GainSlider_GotFocus(int b) {
    SetThumbPicture(b, PeqRow::kThumbHighlighted);
    // ShowGain and ApplyTypeControls read this flag to keep the highlight when they redraw the
    // thumb.
    ThumbFocused[b] = true;
}

void PeqEditorBase::GainSlider_LostFocus(int b) {
    SetThumbPicture(
        b, PeqModel::TypeHasGain(m_bands.Type(b)) ? PeqRow::kThumbNormal : PeqRow::kThumbGreyed);
    ThumbFocused[b] = false;
}

void PeqEditorBase::GainSlider_Scroll(int b) {
    // During actionTriggered value() is still the old one; the new place is in sliderPosition().
    // Position 20 gives index 41.
    m_bands.SetGainIndex(b, kSliderMax - m_rows[b].GainSlider->sliderPosition());
    ShowGain(b);
    RaiseBandEvent(b);
}

// The number typed into an entry of band b; text that is not a number gets the wrong-value
// message and the entry shows the stored value again.
std::optional<double> PeqEditorBase::ReadEntry(int b, QLineEdit* entry) {
    const std::optional<double> x = ParseTypedNumber(entry->text());
    if (x) return x;
    Platform::MsgBox(WrongValueText + QStringLiteral("."), Platform::MsgButtons::Ok,
                     Platform::MsgIcon::Exclamation, TitleText);
    // Q and bandwidth share the last branch because ShowQ writes both. No event is raised for
    // rejected text.
    const Row& r = m_rows[b];
    if (entry == r.TextPeqGain)
        entry->setText(PeqModel::GainText(m_bands.GainIndex(b)));
    else if (entry == r.TextPeqFreq)
        ShowFrequency(b);
    else
        ShowQ(b);
    return std::nullopt;
}

void PeqEditorBase::TextPeqGain_Enter(int b) {
    const std::optional<double> x = ReadEntry(b, m_rows[b].TextPeqGain);
    if (!x) return;
    const qint16 index = PeqModel::GainDbToIndex(qBound(-15.0, *x, 15.0));
    {
        const QSignalBlocker quiet(m_rows[b].GainSlider);
        m_rows[b].GainSlider->setValue(kSliderMax - index);
    }
    // Read back from the slider, which limits itself to 1..61, so the stored index is within
    // 0..60.
    m_bands.SetGainIndex(b, kSliderMax - m_rows[b].GainSlider->value());
    ShowGain(b);
    RaiseBandEvent(b);
}

void PeqEditorBase::TextPeqFreq_Enter(int b) {
    const std::optional<double> x = ReadEntry(b, m_rows[b].TextPeqFreq);
    if (!x) return;
    const auto bytes = PeqModel::SplitToBytes(PeqModel::TypedFrequency(*x).Hz);
    // A frequency up to 20000 (0x4E20) fits in two bytes; elements 2 and 3 are stored as high and
    // low.
    m_bands.SetFrequency(b, bytes[2], bytes[3]);
    ShowFrequency(b);
    RaiseBandEvent(b);
}

void PeqEditorBase::TextPeqQ_Enter(int b) {
    const std::optional<double> x = ReadEntry(b, m_rows[b].TextPeqQ);
    if (!x) return;
    m_bands.SetQIndex(b, PeqModel::QTextToIndex(m_bands.Type(b), *x));
    // Replaces the typed text with that of the stored index and updates the bandwidth to match.
    ShowQ(b);
    RaiseBandEvent(b);
}

void PeqEditorBase::TextPeqBw_Enter(int b) {
    const std::optional<double> x = ReadEntry(b, m_rows[b].TextPeqBw);
    if (!x) return;
    // A band has no bandwidth byte: a typed bandwidth is turned into a Q index for the band's
    // type.
    m_bands.SetQIndex(b, PeqModel::BwTextToIndex(m_bands.Type(b), *x));
    ShowQ(b);
    RaiseBandEvent(b);
}

void PeqEditorBase::QStep_MouseDown(int b, bool up) {
    // The first step is taken at once. At the end of the range the press shows no pressed picture
    // and starts no timer.
    if (!m_bands.StepQ(b, up)) return;
    auto* step = static_cast<PeqRow::QStep*>(m_rows[b].QStep);
    step->Picture = up ? PeqRow::kStepUpPressed : PeqRow::kStepDownPressed;
    step->update();
    ShowQ(b);
    RaiseBandEvent(b);
    // Direction and band are set before the timer starts, because the tick handler has no other
    // way to know them.
    RepeatUp = up;
    RepeatBand = qint16(b);
    m_repeat.Start(kQRepeatMs);
}

void PeqEditorBase::QStep_MouseUp(int b) {
    m_repeat.Stop();
    auto* step = static_cast<PeqRow::QStep*>(m_rows[b].QStep);
    step->Picture = PeqRow::kStepRest;
    step->update();
}

void PeqEditorBase::TimerUpDown_Timer() {
    const int b = RepeatBand;
    // At the end of the range the timer is not started again. Held up from index 95, the press
    // gives 96, four ticks reach 100 and the fifth stops here.
    if (!m_bands.StepQ(b, RepeatUp)) return;
    ShowQ(b);
    RaiseBandEvent(b);
    m_repeat.Start(kQRepeatMs);
}
