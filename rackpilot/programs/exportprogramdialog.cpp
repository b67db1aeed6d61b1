/*
 * Collects the password and locks for a saved copy of a program. The lock panel holds the inputs,
 * OK has Programs::ExportOutcome turn them into the choice, and the caller reads it with Choice
 * after the dialog is accepted.
 */
#include "rackpilot/programs/exportprogramdialog.h"

#include <QPushButton>

#include "common/widgets/uilayout.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/languagetexts.h"

// texts is kept by reference and read again on later button presses, so it must outlive the
// dialog.
ExportProgramDialog::ExportProgramDialog(qint16 device, const LanguageTexts& texts, QWidget* parent)
    : QDialog(parent), m_dev(DeviceTables::IsValidSlot(device) ? device : 0), m_texts(texts) {
    setModal(true);
    Panel = new Programs::LockPanel(Programs::LockPanel::Host::Export, texts, this);
    UiLayout::Place(Panel, 120, 120, 8200, 3600);
    for (int i = 0; i < 3; ++i) {
        LabelButton[i] = new QPushButton(this);
        LabelButton[i]->setFocusPolicy(Qt::NoFocus);
        LabelButton[i]->setCursor(UiLayout::PointerCursor(99));
        UiLayout::Place(LabelButton[i], 120 + 1500 * i, 3840, 1380, 400);
        connect(LabelButton[i], &QPushButton::clicked, this, [this, i] { ButtonAction(i); });
    }
    connect(Panel, &Programs::LockPanel::ModeChanged, this,
            [this] { LabelButton[2]->setVisible(Panel->PanelMode == 2); });
    resize(UiLayout::Px(8500), UiLayout::Px(4500));
    Form_Load();
}

void ExportProgramDialog::Form_Load() {
    Panel->SetUp(m_dev);
    m_choice.reset();
    const LanguageTable::TextOf S{m_texts.Table};
    setWindowTitle(S("StrProgramLocksLc"));
    LabelButton[0]->setText(S("StrOK"));
    LabelButton[1]->setText(S("StrCANCEL"));
    LabelButton[2]->setText(S("StrCHANGEPASSWORD"));
    LabelButton[2]->setVisible(Panel->PanelMode == 2);
}

void ExportProgramDialog::ButtonAction(qint16 index) {
    if (index == 0) {
        const auto outcome = Programs::ExportOutcome(m_dev, Panel->Inputs(), m_texts.Table);
        // No outcome keeps the dialog open with its inputs, and m_choice stays as it was.
        if (!outcome) return;
        m_choice = MainWindowState::ExportChoice{outcome->Password, outcome->Locks};
        accept();
    } else if (index == 1) {
        m_choice.reset();
        reject();
    } else if (index == 2 && Panel->PanelMode == 2) {
        // Repeats the mode test that governs the button's visibility, since ButtonAction is public
        // and can be called without a click.
        Panel->ChangePassword();
    }
}
