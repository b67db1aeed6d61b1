/*
 * Lays out and drives an equalizer editor whose bands form one group in mode 0, or a main and a
 * target group split at kTargetFirst in mode 1. Upload refreshes the bypass buttons, rearranges
 * the bands if the mode differs, then stores the band bytes; clicks leave as signals. m_eqMode
 * ties this together: it decides the filter types offered, the bands a flat button covers and
 * whether a new upload needs another layout. Positions are in twips.
 */
#include "rackpilot/widgets/ucpeqout.h"

#include <QLabel>

#include "common/widgets/ucbutton.h"
#include "common/widgets/uilayout.h"
#include "rackpilot/link/modlanguage.h"

namespace {
constexpr PeqEditorBase::RowGeometry kRow = PeqEditorBase::kOutputRows;
constexpr double kFrameTop = 420;
constexpr double kWidth = 18000;
}  // namespace

UCPeqOut::UCPeqOut(QWidget* parent) : PeqEditorBase(kBands, kRow, parent) {
    m_label10 = MakeCaption(this, QStringLiteral("PEQ"), 60, 60, 1050, 195);
    m_label1 = MakeCaption(this, QStringLiteral("TARGET PEQ"), 0, 60, 1500, 195);
    const auto captions = MakeRowCaptions(60, kFrameTop);
    const auto targetCaptions = MakeRowCaptions(0, kFrameTop);
    // Main captions take indices 0 to 7 and target captions 10 to 17, so caption k pairs with 10 +
    // k; the arrange methods count on this offset.
    for (int k = 0; k < 8; ++k) {
        m_rowCaptions[k] = captions[k];
        m_rowCaptions[10 + k] = targetCaptions[k];
    }
    m_line1 = new QWidget(this);
    m_line1->setAutoFillBackground(true);
    QPalette pal = m_line1->palette();
    pal.setColor(QPalette::Window, UiLayout::kCaption);
    m_line1->setPalette(pal);
    UiLayout::Place(m_line1, 0, 30, 15, kFrameTop + kRow.FrameHeight - 30);

    MakeEqBypassButton(&m_frameBtn, 0, 30, 810);
    m_flat = MakeFramedButton(&m_frame1, 0, 30, 915);
    m_targetByp = MakeFramedButton(&m_frameTargetByp, 0, 30, 870);
    m_targetFlat = MakeFramedButton(&m_frame2, 0, 30, 915);
    // Index 0 stands for the main PEQ and 1 for the target PEQ; the signals carry it to tell the
    // receiver which one is meant.
    for (int k = 0; k < 2; ++k) {
        m_imageSave[k] = MakeFileIcon(this, true, [this, k] { emit PEQSaveFile(qint16(k)); });
        m_imageLoad[k] = MakeFileIcon(this, false, [this, k] { emit PEQLoadFile(qint16(k)); });
    }
    connect(m_targetByp, &UCButton::Click, this, &UCPeqOut::LabelTargetEqBypss_Click);
    connect(m_flat, &UCButton::Click, this, &UCPeqOut::LabelFlat_Click);
    connect(m_targetFlat, &UCButton::Click, this, &UCPeqOut::Labeltargetflat_Click);
    // The frames get their size here; the arrange methods only move them with SetLeft and SetTop,
    // which keep width and height.
    for (int b = 0; b < kBands; ++b)
        UiLayout::Place(RowControls(b).FramePEQOut, 0, kFrameTop, kRow.FrameWidth,
                        kRow.FrameHeight);
    resize(UiLayout::Px(kWidth), UiLayout::Px(kFrameTop + kRow.FrameHeight + 60));
    ArrangeBands(0);
}

void UCPeqOut::Inizialize(qint16 tIDCode, qint16 idlang) {
    for (int b = kTargetFirst; b < kBands; ++b) RowControls(b).LabelGrp->hide();
    ResetEditor(tIDCode, idlang);
    // ArrangeBands does not set m_eqMode, so it is reset here; a leftover 1 would make the next
    // Upload of type 1 skip its rearrangement.
    m_eqMode = 0;
    ApplyLanguage();
    ArrangeBands(0);
}

void UCPeqOut::ApplyLanguage() {
    const bool en = m_language == 0;
    ApplyCommonTexts(m_language, en ? QStringLiteral("PEQ") : QStringLiteral("均衡器"));
    m_label10->setText(TitleText);
    m_label1->setText(en ? QStringLiteral("TARGET PEQ") : QStringLiteral("目标 PEQ"));
    m_flat->eStatus(m_flat->Status(), FlatText());
    m_targetFlat->eStatus(m_targetFlat->Status(), FlatText());
    ShowEqBypass();
    ShowTargetBypass();
    for (int b = 0; b < kBands; ++b) ShowBandBypass(b);
    m_imageSave[0]->setToolTip(ModLanguage::GetString(QStringLiteral("StrSavePEQlc")));
    m_imageLoad[0]->setToolTip(ModLanguage::GetString(QStringLiteral("StrLoadPEQ")));
    m_imageSave[1]->setToolTip(ModLanguage::GetString(QStringLiteral("StrSaveTargetlc")));
    m_imageLoad[1]->setToolTip(ModLanguage::GetString(QStringLiteral("StrLoadTargetlc")));
}

void UCPeqOut::ArrangeBands(qint16 mode) {
    if (mode == 0)
        ArrangeMode0();
    else if (mode == 1)
        ArrangeMode1();
    else
        return;
    ++m_arrangeCount;
}

void UCPeqOut::PlaceIcons(int k, const QWidget* flatFrame) {
    PlaceFileIcons(m_imageSave[k], m_imageLoad[k], flatFrame);
}

// Each position derives from widgets already placed, so the order matters: main bands, the divider
// at x, then the target bands and the buttons above them. With a pitch of 750, band 2 starts at
// 720 + 1500 = 2220.
void UCPeqOut::ArrangeMode1() {
    using namespace UiLayout;
    SetLeft(m_label10, 60);
    for (int b = 0; b < kTargetFirst; ++b) {
        SetLeft(RowControls(b).FramePEQOut, 720 + 750 * b);
        SetTop(RowControls(b).FramePEQOut, kFrameTop);
    }
    const QWidget* last = RowControls(kTargetFirst - 1).FramePEQOut;
    const double x = Width(last) + Left(last) + 90;
    SetLeft(m_line1, x);
    // The bypass button ends 60 before the divider. It goes first because the flat button is set
    // against its left edge, and the icons are placed from the flat button.
    Place(m_frameBtn, x - Width(m_frameBtn) - 60, 30, Width(m_frameBtn), 285);
    Place(m_frame1, Left(m_frameBtn) - Width(m_frame1), 30, Width(m_frame1), 285);
    PlaceIcons(0, m_frame1);
    for (int j = 0; j < kTargetBands; ++j) {
        QWidget* f = RowControls(kTargetFirst + j).FramePEQOut;
        SetLeft(f, Width(m_rowCaptions[10]) + x + 195 + 750 * j);
        SetTop(f, kFrameTop);
    }
    // Needs the loop above to have run: the button's right edge ends 105 (120 - 15) beyond this
    // band's.
    const QWidget* lastTarget = RowControls(kBands - 1).FramePEQOut;
    Place(m_frameTargetByp,
          Left(lastTarget) + Width(lastTarget) - Width(m_frameTargetByp) + 120 - 15, 30,
          Width(m_frameTargetByp), 285);
    Place(m_frame2, Left(m_frameTargetByp) - Width(m_frame2), 30, Width(m_frame2), 285);
    PlaceIcons(1, m_frame2);
    m_line1->show();
    SetLeft(m_label1, x + 90);
    for (QWidget* w : {static_cast<QWidget*>(m_label1), m_frameTargetByp, m_frame2, m_imageSave[1],
                       m_imageLoad[1]})
        w->show();
    for (int k = 0; k < 8; ++k) {
        SetTop(m_rowCaptions[10 + k], Top(m_rowCaptions[k]));
        SetLeft(m_rowCaptions[10 + k], x + 60);
        m_rowCaptions[10 + k]->show();
    }
}

void UCPeqOut::ArrangeMode0() {
    using namespace UiLayout;
    for (int k = 10; k < 18; ++k) m_rowCaptions[k]->hide();
    SetLeft(m_label10, 60);
    // The pitch is wider than in mode 1: band 2 starts at 810 + 1560 = 2370 instead of 2220.
    for (int b = 0; b < kBands; ++b) {
        SetLeft(RowControls(b).FramePEQOut, 810 + 780 * b);
        SetTop(RowControls(b).FramePEQOut, kFrameTop);
    }
    const QWidget* last = RowControls(kBands - 1).FramePEQOut;
    Place(m_frameBtn, Left(last) + Width(last) - kButtonClickWidth + 15, 30, Width(m_frameBtn),
          285);
    Place(m_frame1, Left(m_frameBtn) - Width(m_frame1), 30, Width(m_frame1), 285);
    PlaceIcons(0, m_frame1);
    for (QWidget* w : {m_line1, static_cast<QWidget*>(m_label1), m_frameTargetByp, m_frame2,
                       m_imageLoad[1], m_imageSave[1]})
        w->hide();
}

void UCPeqOut::Locked(bool tvisible, bool tEnabled) {
    for (QWidget* w :
         {static_cast<QWidget*>(m_label10), m_frameBtn, m_frame1, m_imageSave[0], m_imageLoad[0]})
        w->setVisible(tvisible);
    for (int k = 0; k < 8; ++k) m_rowCaptions[k]->setVisible(tvisible);
    // The target icons belong to mode 1 alone, so making the editor visible in mode 0 must not
    // bring back what ArrangeMode0 hid.
    if (!tvisible) {
        m_imageSave[1]->hide();
        m_imageLoad[1]->hide();
    } else if (m_eqMode == 1) {
        m_imageSave[1]->show();
        m_imageLoad[1]->show();
    }
    setEnabled(tEnabled);
}

// Filter numbers are offset by 12: 12 gives index 0 and 15 gives index 3.
void UCPeqOut::PEQMarkOut(qint16 nFilt, bool tvisible) { SetMark(nFilt - 12, tvisible); }

void UCPeqOut::Upload(qint16 tEqType, qint16 tByp, qint16 tTargetByp, std::span<const quint8> PEQ) {
    m_targetBypass = tTargetByp;
    ShowTargetBypass();
    Bands().SetEqBypass(tByp);
    ShowEqBypass();
    // The mode is settled before StoreBands, so TypeOffered answers for the new mode from then on.
    // An unchanged mode skips the rearrangement.
    if (tEqType != m_eqMode) {
        m_eqMode = tEqType;
        ArrangeBands(m_eqMode);
    }
    for (int b = 0; b < kBands; ++b) RowControls(b).FramePEQOut->show();
    StoreBands(PEQ);
}

// Unlike a click, this emits no PEQOutTargetBypValueChanged, so an uploaded value is not reported
// as a user's change.
void UCPeqOut::UploadEQTargetByp(qint16 tTargetByp) {
    m_targetBypass = tTargetByp;
    ShowTargetBypass();
}

// The target bands of EQ mode 1 offer only Bell and the VariQ shelving and pass types.
bool UCPeqOut::TypeOffered(int band, int type) const {
    if (type == kPeqBandPass) return false;
    if (type == kPeqBell || type == kPeqHiShelvingVariQ || type == kPeqLoShelvingVariQ ||
        type == kPeqLowPassVariQ || type == kPeqHighPassVariQ)
        return true;
    // The remaining types go to every band in mode 0, but in mode 1 only to those below
    // kTargetFirst.
    return m_eqMode == 0 || (m_eqMode == 1 && band < kTargetFirst);
}

void UCPeqOut::ShowTargetBypass() { ShowBypassButton(m_targetByp, m_targetBypass); }

void UCPeqOut::LabelTargetEqBypss_Click() {
    // Turns 0 into 1 and 1 into 0, which relies on the stored value being one of the two.
    m_targetBypass = qint16(1 - m_targetBypass);
    ShowTargetBypass();
    emit PEQOutTargetBypValueChanged(m_targetBypass);
}

void UCPeqOut::LabelFlat_Click() {
    // In mode 0 the bands from kTargetFirst on are flattened with the rest; in mode 1 they are
    // left to the target flat button.
    RunFlat(m_flat, 0, m_eqMode == 0 ? kBands : kTargetFirst,
            [this](const std::vector<quint8>& b) { emit PEQOutFlat(b); });
}

void UCPeqOut::Labeltargetflat_Click() {
    if (m_eqMode == 0) return;
    RunFlat(m_targetFlat, kTargetFirst, kTargetBands,
            [this](const std::vector<quint8>& b) { emit PEQTargetOutFlat(b); });
}
