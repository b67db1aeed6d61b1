/*
 * Asks which password and lock bits go into an exported program and hands the answer over through
 * ModCommon. The lock panel holds the entries; on OK, ButtonAction passes them to ExportOutcome
 * and copies the result into the export globals. Password and lock bits are written only together
 * with ExportConfirmed at -1.
 */
#include "rackpilot/programs/frmexportprogram.h"

#include <QPushButton>

#include "common/widgets/uilayout.h"
#include "rackpilot/link/moddevice.h"
#include "rackpilot/link/modlanguage.h"
#include "rackpilot/link/modvar.h"
#include "rackpilot/programs/programstate.h"

namespace {
QString S(const char* key) { return ModLanguage::GetString(QLatin1String(key)); }
}  // namespace

FrmExportProgram::FrmExportProgram(qint16 device, QWidget* parent)
    : QDialog(parent), m_dev(ModVar::IsValidSlot(device) ? device : 0) {
    setModal(true);
    Panel = new Programs::LockPanel(Programs::LockPanel::Host::Export, this);
    UiLayout::Place(Panel, 120, 120, 8200, 3600);
    for (int i = 0; i < 3; ++i) {
        LabelButton[i] = new QPushButton(this);
        // Without focus of its own, a click does not set off the panel's focus-out handling, which
        // would replace a password typed but not yet entered.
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

void FrmExportProgram::Form_Load() {
    Panel->SetUp(m_dev);
    // Cleared on loading, so closing the dialog without a button also leaves the export
    // unconfirmed.
    ModCommon::ExportConfirmed = 0;
    setWindowTitle(S("StrProgramLocksLc"));
    LabelButton[0]->setText(S("StrOK"));
    LabelButton[1]->setText(S("StrCANCEL"));
    LabelButton[2]->setText(S("StrCHANGEPASSWORD"));
    // SetUp emits no ModeChanged, so the first visibility is set here.
    LabelButton[2]->setVisible(Panel->PanelMode == 2);
}

void FrmExportProgram::ButtonAction(qint16 index) {
    if (index == 0) {
        const auto outcome = Programs::ExportOutcome(m_dev, Panel->Inputs());
        // A rejected password has already been reported; the dialog stays open for another try.
        if (!outcome) return;
        ModCommon::ExportPassword = outcome->Password;
        ModCommon::ExportLockBits = outcome->Locks;
        ModCommon::ExportConfirmed = -1;
        accept();
    } else if (index == 1) {
        ModCommon::ExportConfirmed = 0;
        reject();
    } else if (index == 2 && Panel->PanelMode == 2) {
        Panel->ChangePassword();
    }
}
