// eqwizard/app/wizardcontrols.cpp — WizardControls::Create: captions, fonts, tooltips, colours,
// sizes and start states of the wizard's own controls, in the order the start-up sets them.
#include "eqwizard/app/wizardcontrols.h"

#include <QLabel>

#include "eqwizard/engine/aeqparams.h"
#include "eqwizard/shell/toolcontext.h"
#include "eqwizard/widgets/captionlabel.h"
#include "eqwizard/widgets/wizardchoicebox.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "eqwizard/widgets/wizardupdownstepper.h"

namespace eqwizard {

namespace {

// Equal red, green and blue parts, so the greys read the same in either byte order.
constexpr quint32 kToolBack = 0x181818;
constexpr quint32 kPanelBack = 0x202020;
constexpr quint32 kBlack = 0x000000;
constexpr quint32 kComboFore = 0xC0C0C0;

// Creates the control on the first call and hands back the existing one later, so a repeated
// Create sets the controls up again without doubling them. The slot is a reference and keeps the
// pointer; the Qt parent owns the widget. An existing control keeps its old parent.
template <class T>
T* Make(T*& slot, QWidget* parent) {
    if (!slot) slot = new T(parent);
    return slot;
}

// Places the page's controls one after another in rows; the page layout proper positions them.
void Flow(QWidget* page) {
    // With three controls 400 wide and 30 high, the first lands at x 0 and the second at 404,
    // ending at 804. The third would end at 1208, past 900, so it starts a new row at y 34.
    int x = 0, y = 0, rowHeight = 0;
    constexpr int kWidth = 900;
    for (QObject* o : page->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // Skips children that are not widgets, and labels; ImageBypBtnLink, a plain QLabel, is
        // therefore not moved here.
        if (!w || qobject_cast<QLabel*>(w)) continue;
        // The test for x above 0 lets a control wider than the row stand at its start instead of
        // opening an empty row before it.
        if (x > 0 && x + w->width() > kWidth) {
            x = 0;
            y += rowHeight + 4;
            rowHeight = 0;
        }
        w->move(x, y);
        x += w->width() + 4;
        // The tallest control sets the row's height, so the next row clears it.
        rowHeight = std::max(rowHeight, w->height());
    }
    // The last row's height is not yet in y and is added here; a page without such controls gets
    // height 0.
    page->resize(kWidth, y + rowHeight);
}

}  // namespace

// Creates the controls on their pages, then lays them out roughly. The pages come in the order
// welcome, measure, design, listen, and none may be null, since the layout at the end dereferences
// each. Creation order is the order among a page's children, and so the order in which Flow sets
// them out.
void WizardControls::Create(const std::array<QWidget*, 4>& pages, QWidget* toolbar,
                            const ToolContext& context) {
    // The texts have to be built before this call; a position missing from a list gives an empty
    // caption or tooltip.
    const LanguageTexts& S = context.Texts;
    QWidget* welcome = pages[0];
    QWidget* measure = pages[1];
    QWidget* design = pages[2];
    QWidget* listen = pages[3];

    // The first button starts with state 1 and the others with 0, matching a start on the welcome
    // page.
    for (int i = 0; i < 4; ++i)
        Make(BtnSelPage[std::size_t(i)], toolbar)
            ->Initialize(S.MainButtonTexts.value(i), 10, QString(), i == 0 ? 1 : 0, kToolBack,
                         kBlack, true, 465, 1185);
    Make(BtnAsio[0], measure)
        ->Initialize(S.PanelTitleTexts.value(1), 10, S.IrToolTipTexts.value(5), 0, kToolBack,
                     kBlack, true, 315, 1455);
    Make(BtnAsio[1], measure)
        ->Initialize(S.IrButtonTexts.value(1), 10, S.IrToolTipTexts.value(4), 0, kToolBack, kBlack,
                     true, 315, 1455);
    Make(BtnCtrlPnl[0], measure)
        ->Initialize(S.IrButtonTexts.value(0), 10, S.IrToolTipTexts.value(0), 0, kToolBack, kBlack,
                     true, 285, 945);
    Make(LabelAutoIrCutWin, measure)
        ->Initialize(S.EnableText, 8, QString(), 0, kToolBack, kBlack, true, 285, 1095);
    Make(LabelSaveTarget, design)
        ->Initialize(S.SaveText, 8, QString(), 0, kPanelBack, kBlack, true, 285, 1095);
    Make(LabelSavePost, design)
        ->Initialize(S.SaveText, 8, QString(), 0, kPanelBack, kBlack, true, 285, 1095);
    // The show-points switches start with the caption their clicks give them.
    const QString show = context.Language.GetLangText(QStringLiteral("StrSHOW"));
    // The loop variable is a reference to the array's slot; a copy of the pointer would leave the
    // slot null after Make. The next loop needs it for the same reason.
    for (auto*& b : LabelShow)
        Make(b, design)->Initialize(show, 8, QString(), 0, kPanelBack, kBlack, true, 285, 1095);
    for (auto*& b : LabelAutoFreq)
        Make(b, design)->Initialize(S.EnableText, 8, QString(), 0, kPanelBack, kBlack, true, 285,
                                    1095);
    Make(BtnAsio[2], listen)
        ->Initialize(S.MainButtonTexts.value(3), 10, S.MainButtonTexts.value(3), 0, kToolBack,
                     kBlack, true, 315, 1065);
    Make(BtnAsio[3], listen)
        ->Initialize(S.MainBtn5Text, 10, S.MainBtn6Text, 0, kToolBack, kBlack, false, 315, 1065);
    Make(BtnCtrlPnl[1], listen)
        ->Initialize(S.IrButtonTexts.value(0), 10, S.IrToolTipTexts.value(0), 0, kToolBack, kBlack,
                     true, 285, 945);
    // Buttons 0 and 1 belong to the welcome page and 2 to 5 to the listen page, so the first two
    // captions come twice.
    const QString sessionCaptions[6] = {S.MainBtn7Text, S.MainBtn8Text, S.MainBtn7Text,
                                        S.MainBtn8Text, S.StoreText,    S.EditText};
    for (int i = 0; i < 6; ++i)
        Make(BtnSession[std::size_t(i)], i < 2 ? welcome : listen)
            ->Initialize(sessionCaptions[i], 10, QString(), 0, kToolBack, kBlack, true, 315, 1065);
    // The order is fixed by the bypass code, which uses index 0 for IIR and 1 for FIR.
    const char* bypass[2] = {"IIR", "FIR"};
    for (int i = 0; i < 2; ++i)
        Make(BtnByp[std::size_t(i)], listen)
            ->Initialize(QString::fromLatin1(bypass[i]), 10,
                         S.EnableDisableText + QStringLiteral(" ") + QString::fromLatin1(bypass[i]),
                         0, kToolBack, kBlack, true, 315, 1065);

    // Built without Make because the plain label also takes a caption and an object name. It
    // starts disabled, meaning not linked; ShowBypassButtons later sets it from BypassLink.
    if (!ImageBypBtnLink) {
        ImageBypBtnLink = new QLabel(QStringLiteral("LINK"), listen);
        ImageBypBtnLink->setObjectName(QStringLiteral("ImageBypBtnLink"));
        ImageBypBtnLink->setEnabled(false);
    }

    Make(ComboLabelSession, toolbar)
        ->Initialize(S.MainBtn3Text, 10, QString(), kToolBack, kComboFore, true, 315, 2220);
    Make(ComboAEQMode, welcome)
        ->Initialize(S.CorrectionModeTexts.value(0), 11, QString(), kBlack, kComboFore, true, 435,
                     3735);
    ComboAEQMode->Center(0);
    // Serves two groups of three, 0 to 2 on the measure page and 3 to 5 on the listen page, so the
    // place within the group is i % 3. The first of a group has a caption and the tooltips are
    // texts 1 to 3: i = 4 gives place 1, no caption and tooltip 2.
    const auto asioCombo = [&](int i, QWidget* page) {
        const bool first = i % 3 == 0;
        const QString tip = S.IrToolTipTexts.value(1 + i % 3);
        Make(ComboAsio[std::size_t(i)], page)
            ->Initialize(first ? S.MainBtn4Text : QString(), 10, tip, kToolBack, kComboFore, first,
                         345, 3285);
        ComboAsio[std::size_t(i)]->Center(1);
    };
    for (int i = 0; i < 3; ++i) asioCombo(i, measure);
    Make(LabelFileListPPeq, design)
        ->Initialize(QString(), 10, QString(), kPanelBack, kComboFore, true, 315, 3210);
    Make(LabelFileList, design)
        ->Initialize(QString(), 10, QString(), kPanelBack, kComboFore, true, 315, 3210);
    Make(ComboLabelChannel, design)
        ->Initialize(QStringLiteral("IN.A"), 10, QString(), kPanelBack, kComboFore, false, 315,
                     1920);
    Make(ComboLabelIIRMax, design)
        ->Initialize(QStringLiteral("30 PEQ"), 10, QString(), kPanelBack, kComboFore, false, 315,
                     1920);
    Make(ComboLabelFIRMax, design)
        ->Initialize(QStringLiteral("512 Taps"), 10, QString(), kPanelBack, kComboFore, false, 315,
                     1920);
    // The second group is made here, apart from the first, which places it after the listen page's
    // buttons among its children.
    for (int i = 3; i < 6; ++i) asioCombo(i, listen);
    Make(ComboSession, listen)
        ->Initialize(S.MainBtn3Text, 10, QString(), kToolBack, kComboFore, true, 345, 2265);
    ComboSession->Center(1);

    // The boost bounds come from the engine's constants, so the stepper follows a change there;
    // they have to fit in 16 bits. The steppers below carry their bounds as plain numbers.
    Make(UpDownBoost, design)
        ->Initialize(qint16(Platform::kMaxBoostLowDb), qint16(Platform::kMaxBoostHighDb), 0, true,
                     285, 255);
    Make(UpDownTargetLevel, design)->Initialize(0, 200, 0, true, 285, 255);
    Make(UpDownIirCount, design)->Initialize(1, 50, 1, true, 285, 255);
    Make(UpDownTaper, measure)->Initialize(0, 20, 0, true, 285, 255);

    // Comes last because Flow reads each control's size and goes through the children that exist
    // by then; a control created later would stay unplaced by it.
    for (QWidget* page : pages) Flow(page);
    Flow(toolbar);
}

}  // namespace eqwizard
