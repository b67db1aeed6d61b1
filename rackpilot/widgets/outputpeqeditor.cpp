/*
 * Runs 22 band columns in two arrangements: one row of equal bands, or 15 bands followed by a
 * divider and 7 target bands with their own controls. m_eqMode links the parts: it selects the
 * layout, the filter types on offer and the bands a FLAT click covers. Upload brings in the mode,
 * the bypass flags and the band bytes, and rearranges only on a change of mode. ArrangeBands does
 * not store the mode, so its callers keep m_eqMode in step with it.
 */
#include "rackpilot/widgets/outputpeqeditor.h"

#include <QLabel>

#include "common/widgets/flatpushbutton.h"
#include "common/widgets/uilayout.h"

namespace {
constexpr PeqEditorBase::RowGeometry kRow = PeqEditorBase::kOutputRows;
constexpr double kFrameTop = 420;
constexpr double kWidth = 18000;
}  // namespace

OutputPeqEditor::OutputPeqEditor(const LanguageTable::Table& table, QWidget* parent)
    : PeqEditorBase(kBands, kRow, parent), m_table(table) {
    m_titleLabel = MakeCaption(this, QStringLiteral("PEQ"), 60, 60, 1050, 195);
    m_targetTitle = MakeCaption(this, QStringLiteral("TARGET PEQ"), 0, 60, 1500, 195);
    const auto captions = MakeRowCaptions(60, kFrameTop);
    const auto targetCaptions = MakeRowCaptions(0, kFrameTop);
    // Both caption sets share one array. The target set starts at 10, so elements 8 and 9 stay
    // null and must not be dereferenced.
    for (int k = 0; k < 8; ++k) {
        m_rowCaptions[k] = captions[k];
        m_rowCaptions[10 + k] = targetCaptions[k];
    }
    m_targetDivider = new QWidget(this);
    // A plain child widget paints its palette's Window colour only with this switched on; without
    // it the divider line would not show.
    m_targetDivider->setAutoFillBackground(true);
    QPalette pal = m_targetDivider->palette();
    pal.setColor(QPalette::Window, UiLayout::kCaption);
    m_targetDivider->setPalette(pal);
    UiLayout::Place(m_targetDivider, 0, 30, 15, kFrameTop + kRow.FrameHeight - 30);

    MakeEqBypassButton(&m_frameBtn, 0, 30, 810);
    m_flat = MakeFramedButton(&m_frameFlat, 0, 30, 915);
    m_targetByp = MakeFramedButton(&m_frameTargetByp, 0, 30, 870);
    m_targetFlat = MakeFramedButton(&m_frameTargetFlat, 0, 30, 915);
    // k is captured by value, so each icon keeps its own number, 0 or 1, after the loop has ended.
    for (int k = 0; k < 2; ++k) {
        m_imageSave[k] = MakeFileIcon(this, true, [this, k] { emit PEQSaveFile(qint16(k)); });
        m_imageLoad[k] = MakeFileIcon(this, false, [this, k] { emit PEQLoadFile(qint16(k)); });
    }
    connect(m_targetByp, &FlatPushButton::Click, this, &OutputPeqEditor::LabelTargetEqBypss_Click);
    connect(m_flat, &FlatPushButton::Click, this, &OutputPeqEditor::LabelFlat_Click);
    connect(m_targetFlat, &FlatPushButton::Click, this, &OutputPeqEditor::Labeltargetflat_Click);
    // Sets the size of every frame here, because the two arrange methods change only left and top.
    for (int b = 0; b < kBands; ++b)
        UiLayout::Place(RowControls(b).Frame, 0, kFrameTop, kRow.FrameWidth, kRow.FrameHeight);
    resize(UiLayout::Px(kWidth), UiLayout::Px(kFrameTop + kRow.FrameHeight + 60));
    // Comes last, since arranging moves or hides controls that must all exist by now.
    ArrangeBands(0);
}

void OutputPeqEditor::Initialize(qint16 tIDCode, qint16 idlang) {
    for (int b = kTargetFirst; b < kBands; ++b) RowControls(b).LabelGrp->hide();
    ResetEditor(tIDCode, idlang);
    m_eqMode = 0;
    ApplyLanguage();
    // Runs even if the layout is already that of mode 0, so a first Upload with mode 0 finds
    // nothing to rearrange.
    ArrangeBands(0);
}

// Code 0 selects English and every other code Chinese. The target controls get their texts in mode
// 0 too, while hidden, because ArrangeMode1 only places and shows them.
void OutputPeqEditor::ApplyLanguage() {
    const bool en = m_language == 0;
    ApplyCommonTexts(m_language, en ? QStringLiteral("PEQ") : QStringLiteral("均衡器"));
    m_titleLabel->setText(TitleText);
    m_targetTitle->setText(en ? QStringLiteral("TARGET PEQ") : QStringLiteral("目标 PEQ"));
    m_flat->eStatus(m_flat->Status(), FlatText());
    m_targetFlat->eStatus(m_targetFlat->Status(), FlatText());
    ShowEqBypass();
    ShowTargetBypass();
    for (int b = 0; b < kBands; ++b) ShowBandBypass(b);
    m_imageSave[0]->setToolTip(m_table.Text("StrSavePEQlc"));
    m_imageLoad[0]->setToolTip(m_table.Text("StrLoadPEQ"));
    m_imageSave[1]->setToolTip(m_table.Text("StrSaveTargetlc"));
    m_imageLoad[1]->setToolTip(m_table.Text("StrLoadTargetlc"));
}

void OutputPeqEditor::ArrangeBands(qint16 mode) {
    if (mode == 0)
        ArrangeMode0();
    else if (mode == 1)
        ArrangeMode1();
    else
        return;
    // Counts completed passes, including those from the constructor and Initialize; a mode other
    // than 0 or 1 returns before this and leaves the layout alone.
    ++m_arrangeCount;
}

void OutputPeqEditor::PlaceIcons(int k, const QWidget* flatFrame) {
    PlaceFileIcons(m_imageSave[k], m_imageLoad[k], flatFrame);
}

// Works from left to right, each position built on the one before: the PEQ columns give the
// divider position x, and x gives the buttons to its left and the target block to its right.
// Column 14 starts at 720 + 750 × 14 = 11220, so x is 11220 plus the column width plus 90.
// Changing the order would read stale positions.
void OutputPeqEditor::ArrangeMode1() {
    using namespace UiLayout;
    SetLeft(m_titleLabel, 60);
    for (int b = 0; b < kTargetFirst; ++b) {
        SetLeft(RowControls(b).Frame, 720 + 750 * b);
        SetTop(RowControls(b).Frame, kFrameTop);
    }
    const QWidget* last = RowControls(kTargetFirst - 1).Frame;
    const double x = Width(last) + Left(last) + 90;
    SetLeft(m_targetDivider, x);
    Place(m_frameBtn, x - Width(m_frameBtn) - 60, 30, Width(m_frameBtn), 285);
    Place(m_frameFlat, Left(m_frameBtn) - Width(m_frameFlat), 30, Width(m_frameFlat), 285);
    PlaceIcons(0, m_frameFlat);
    for (int j = 0; j < kTargetBands; ++j) {
        QWidget* f = RowControls(kTargetFirst + j).Frame;
        // Leaves room for the target row captions, which start at x + 60: the first target column
        // begins 195 − 60 = 135 after the right edge of caption 10.
        SetLeft(f, Width(m_rowCaptions[10]) + x + 195 + 750 * j);
        SetTop(f, kFrameTop);
    }
    const QWidget* lastTarget = RowControls(kBands - 1).Frame;
    // The right edge of this frame ends 120 − 15 = 105 beyond that of the last target column.
    Place(m_frameTargetByp,
          Left(lastTarget) + Width(lastTarget) - Width(m_frameTargetByp) + 120 - 15, 30,
          Width(m_frameTargetByp), 285);
    Place(m_frameTargetFlat, Left(m_frameTargetByp) - Width(m_frameTargetFlat), 30,
          Width(m_frameTargetFlat), 285);
    PlaceIcons(1, m_frameTargetFlat);
    m_targetDivider->show();
    SetLeft(m_targetTitle, x + 90);
    for (QWidget* w : {static_cast<QWidget*>(m_targetTitle), m_frameTargetByp, m_frameTargetFlat,
                       m_imageSave[1], m_imageLoad[1]})
        w->show();
    for (int k = 0; k < 8; ++k) {
        SetTop(m_rowCaptions[10 + k], Top(m_rowCaptions[k]));
        SetLeft(m_rowCaptions[10 + k], x + 60);
        m_rowCaptions[10 + k]->show();
    }
}

// Puts all 22 bands in one row at a pitch of 780, the last one starting at 810 + 780 × 21 = 17190.
// It hides exactly the target controls that ArrangeMode1 shows, so a control added to one method
// belongs in the other as well.
void OutputPeqEditor::ArrangeMode0() {
    using namespace UiLayout;
    for (int k = 10; k < 18; ++k) m_rowCaptions[k]->hide();
    SetLeft(m_titleLabel, 60);
    for (int b = 0; b < kBands; ++b) {
        SetLeft(RowControls(b).Frame, 810 + 780 * b);
        SetTop(RowControls(b).Frame, kFrameTop);
    }
    const QWidget* last = RowControls(kBands - 1).Frame;
    Place(m_frameBtn, Left(last) + Width(last) - kButtonClickWidth + 15, 30, Width(m_frameBtn),
          285);
    Place(m_frameFlat, Left(m_frameBtn) - Width(m_frameFlat), 30, Width(m_frameFlat), 285);
    PlaceIcons(0, m_frameFlat);
    for (QWidget* w : {m_targetDivider, static_cast<QWidget*>(m_targetTitle), m_frameTargetByp,
                       m_frameTargetFlat, m_imageLoad[1], m_imageSave[1]})
        w->hide();
}

void OutputPeqEditor::Locked(bool tvisible, bool tEnabled) {
    for (QWidget* w : {static_cast<QWidget*>(m_titleLabel), m_frameBtn, m_frameFlat, m_imageSave[0],
                       m_imageLoad[0]})
        w->setVisible(tvisible);
    for (int k = 0; k < 8; ++k) m_rowCaptions[k]->setVisible(tvisible);
    // The target icons come back only in mode 1; in mode 0 they must stay hidden as ArrangeMode0
    // left them. The columns and the other target controls are not touched here.
    if (!tvisible) {
        m_imageSave[1]->hide();
        m_imageLoad[1]->hide();
    } else if (m_eqMode == 1) {
        m_imageSave[1]->show();
        m_imageLoad[1]->show();
    }
    setEnabled(tEnabled);
}

// For example, 12 marks band 0 and 27 marks band 15, the first target band.
void OutputPeqEditor::PEQMarkOut(qint16 nFilt, bool tvisible) { SetMark(nFilt - 12, tvisible); }

void OutputPeqEditor::Upload(qint16 tEqType, qint16 tByp, qint16 tTargetByp,
                             std::span<const quint8> PEQ) {
    m_targetBypass = tTargetByp;
    ShowTargetBypass();
    Bands().SetEqBypass(tByp);
    ShowEqBypass();
    // Skips the layout pass when the mode is unchanged, which keeps repeated uploads from moving
    // every control.
    if (tEqType != m_eqMode) {
        m_eqMode = tEqType;
        ArrangeBands(m_eqMode);
    }
    for (int b = 0; b < kBands; ++b) RowControls(b).Frame->show();
    StoreBands(PEQ);
}

void OutputPeqEditor::UploadEQTargetByp(qint16 tTargetByp) {
    m_targetBypass = tTargetByp;
    ShowTargetBypass();
}

// The target bands of EQ mode 1 offer only Bell and the VariQ shelving and pass types.
bool OutputPeqEditor::TypeOffered(int band, int type) const {
    if (type == kPeqBandPass) return false;
    if (type == kPeqBell || type == kPeqHiShelvingVariQ || type == kPeqLoShelvingVariQ ||
        type == kPeqLowPassVariQ || type == kPeqHighPassVariQ)
        return true;
    // The remaining types depend on the mode: Notch is offered for all bands in mode 0, but in
    // mode 1 for band 14 and not for band 15.
    return m_eqMode == 0 || (m_eqMode == 1 && band < kTargetFirst);
}

void OutputPeqEditor::ShowTargetBypass() { ShowBypassButton(m_targetByp, m_targetBypass); }

void OutputPeqEditor::LabelTargetEqBypss_Click() {
    // Toggles only between 0 and 1, so the stored flag has to be one of these. It is updated
    // before the signal, and a slot that reads TargetBypass() gets the new value.
    m_targetBypass = qint16(1 - m_targetBypass);
    ShowTargetBypass();
    emit PEQTargetBypValueChanged(m_targetBypass);
}

// The third argument of RunFlat is a count. Outside mode 0 it stops at 15 bands, leaving the
// target bands to their own button.
void OutputPeqEditor::LabelFlat_Click() {
    RunFlat(m_flat, 0, m_eqMode == 0 ? kBands : kTargetFirst,
            [this](const std::vector<quint8>& b) { emit PEQFlat(b); });
}

void OutputPeqEditor::Labeltargetflat_Click() {
    // In mode 0 bands 15..21 are ordinary PEQ bands and belong to the other FLAT button.
    if (m_eqMode == 0) return;
    RunFlat(m_targetFlat, kTargetFirst, kTargetBands,
            [this](const std::vector<quint8>& b) { emit PEQTargetFlat(b); });
}
