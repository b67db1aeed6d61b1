/*
 * Arranges twelve band columns under a title, an EQ bypass button, a FLAT button and two file
 * icons, for a single device channel or for a group. Initialize stores the mode that NewSize,
 * Locked, ApplyLanguage and PEQGrouped test, so it has to run before they can act for a group;
 * until then mode 0 holds. Uploaded values go down into the inherited band store, while clicks
 * leave as signals. PEQGrouped writes m_bandEnabled and PEQEnable answers from it.
 */
#include "rackpilot/widgets/inputpeqeditor.h"

#include <QLabel>

#include "common/widgets/flatpushbutton.h"
#include "common/widgets/uilayout.h"

namespace {
constexpr PeqEditorBase::RowGeometry kRow = PeqEditorBase::kInputRows;
constexpr double kFrameTop = 390;
constexpr double kGroupOffset = 2000;  // moves the group mark or the thumb out of view
}  // namespace

InputPeqEditor::InputPeqEditor(const LanguageTable::Table& table, QWidget* parent)
    : PeqEditorBase(kBands, kRow, parent), m_table(table) {
    m_titleLabel = MakeCaption(this, QStringLiteral("EQUALIZER"), 60, 90, 1050, 195);
    m_rowCaptions = MakeRowCaptions(60, kFrameTop);
    MakeEqBypassButton(&m_frameBtn, 9150, 30, 945);
    m_flat = MakeFramedButton(&m_frameFlat, 8130, 30, 915);
    m_imageSave = MakeFileIcon(this, true, [this] { emit PEQSaveFile(); });
    m_imageLoad = MakeFileIcon(this, false, [this] { emit PEQLoadFile(); });
    m_imageSave->setToolTip(QStringLiteral("Save Equalizer"));
    m_imageLoad->setToolTip(QStringLiteral("Load Equalizer"));
    connect(m_flat, &FlatPushButton::Click, this, &InputPeqEditor::LabelFlat_Click);
    m_bandEnabled.fill(true);
    PlaceColumns();
    resize(UiLayout::Px(9990), UiLayout::Px(kFrameTop + kRow.FrameHeight + 60));
}

// Column i starts at 690 + 780 × i, so column 0 lies at 690 and column 11 at 9270.
void InputPeqEditor::PlaceColumns() {
    for (int i = 0; i < kBands; ++i)
        UiLayout::Place(RowControls(i).Frame, 690 + 780 * i, kFrameTop, kRow.FrameWidth,
                        kRow.FrameHeight);
}

// Load image, 150 gap, save image, 150 gap, FLAT, ON/OFF.
void InputPeqEditor::PlaceImages() {
    using namespace UiLayout;
    // FLAT moves first because the icons are then placed from its frame.
    SetLeft(m_frameFlat, Left(m_frameBtn) - Width(m_frameFlat));
    PlaceFileIcons(m_imageSave, m_imageLoad, m_frameFlat);
}

void InputPeqEditor::Initialize(qint16 tIDCode, qint16 idlang, qint16 tPeqMode) {
    m_bandEnabled.fill(true);
    ResetEditor(tIDCode, idlang);
    // Stored before ApplyLanguage and PEQGrouped, which both branch on it.
    m_mode = tPeqMode;
    if (m_mode == 0 || m_mode == 1) PlaceColumns();
    ApplyLanguage();
    PlaceImages();
    // Ends an earlier takeover in mode 0. In other modes it returns at once, and the fill above
    // has already marked the bands as enabled.
    PEQGrouped(0, false);
}

void InputPeqEditor::NewSize(qint16 nf) {
    using namespace UiLayout;
    if (m_mode == 0) return;
    PlaceColumns();
    // nf is the last index shown, not a count: 3 shows four columns, a negative value none.
    for (int i = 0; i < kBands; ++i) RowControls(i).Frame->setVisible(i <= nf);
    // The twelfth column serves as the right edge even while hidden, since a hidden widget keeps
    // its geometry.
    const QWidget* last = RowControls(kBands - 1).Frame;
    resize(Px(Left(last) + Width(last) + 120), height());
    Place(m_frameBtn, Left(last) + Width(last) - kButtonClickWidth, 30, Width(m_frameBtn), 285);
    Place(m_frameFlat, Left(m_frameBtn) - Width(m_frameFlat), 30, Width(m_frameFlat), 285);
    PlaceFileIcons(m_imageSave, m_imageLoad, m_frameFlat);
    m_imageSave->hide();  // a group has no PEQ files
    m_imageLoad->hide();
}

void InputPeqEditor::Locked(bool tvisible, bool tEnabled) {
    if (m_mode == 0 || m_mode == 1) {
        for (QWidget* w : {static_cast<QWidget*>(m_titleLabel), m_frameBtn, m_frameFlat,
                           m_imageSave, m_imageLoad})
            w->setVisible(tvisible);
        for (QLabel* c : m_rowCaptions) c->setVisible(tvisible);
        for (int i = 0; i < kBands; ++i) RowControls(i).Frame->setVisible(tvisible);
    }
    // Acts on the whole editor. Frames that PEQGrouped disabled stay disabled when the editor is
    // enabled again, because Qt remembers a child's own setting.
    setEnabled(tEnabled);
}

void InputPeqEditor::ApplyLanguage() {
    ApplyCommonTexts(m_language,
                     m_language == 0 ? QStringLiteral("EQUALIZER") : QStringLiteral("均衡器"));
    m_titleLabel->setText(TitleText);
    // Hands the button its own status back, so only the caption is new.
    m_flat->eStatus(m_flat->Status(), FlatText());
    ShowEqBypass();
    if (m_mode == 0 || m_mode == 1)
        for (int i = 0; i < kBands; ++i) ShowBandBypass(i);
    m_imageSave->setToolTip(m_table.Text("StrSavePEQlc"));
    m_imageLoad->setToolTip(m_table.Text("StrLoadPEQ"));
}

void InputPeqEditor::PEQMarkOut(qint16 nFilt, bool tvisible) { SetMark(nFilt, tvisible); }

void InputPeqEditor::Upload(qint16 tByp, std::span<const quint8> PEQ) {
    Bands().SetEqBypass(tByp);
    ShowEqBypass();
    StoreBands(PEQ);
}

bool InputPeqEditor::PEQEnable(qint16 nFilt) const {
    // The range test comes first, so −1 or 12 gives false and never indexes the array.
    return nFilt >= 0 && nFilt < kBands && m_bandEnabled[nFilt];
}

// Swaps the gain thumb and the group mark in every column by shifting one of them 2000 to the
// right, without hiding either. In a frame 600 wide, a mark 200 wide sits at 300 − 100 = 200 when
// shown and at 2200 when moved away. The band number is ignored.
void InputPeqEditor::PEQGrouped(qint16, bool fPeqtoGroup) {
    using namespace UiLayout;
    if (m_mode != 0) return;
    for (int i = 0; i < kBands; ++i) {
        const Row& r = RowControls(i);
        const double w = Width(r.Frame);
        if (!fPeqtoGroup) {
            r.Frame->setEnabled(true);
            SetLeft(r.LabelGrp, w / 2 - Width(r.LabelGrp) / 2 + kGroupOffset);
            SetLeft(r.ImgEQGain, w / 2 - Width(r.ImgEQGain) / 2);
            m_bandEnabled[i] = true;
        } else {
            SetLeft(r.LabelGrp, w / 2 - Width(r.LabelGrp) / 2);
            SetTop(r.LabelGrp, (ThumbTopMax - ThumbTopMin) / 2 + 830 - Height(r.LabelGrp) / 2);
            SetLeft(r.ImgEQGain, w / 2 - Width(r.ImgEQGain) / 2 + kGroupOffset);
            r.Frame->setEnabled(false);
            m_bandEnabled[i] = false;
        }
    }
    // The loop gave all bands the same flag, so element 0 speaks for the whole editor.
    for (QWidget* w : {m_frameBtn, m_frameFlat, m_imageSave, m_imageLoad})
        w->setEnabled(m_bandEnabled[0]);
}

bool InputPeqEditor::TypeOffered(int, int type) const { return type != kPeqBandPass; }

void InputPeqEditor::LabelFlat_Click() {
    // Hidden columns too.
    RunFlat(m_flat, 0, kBands, [this](const std::vector<quint8>& b) { emit PEQFlat(b); });
}
