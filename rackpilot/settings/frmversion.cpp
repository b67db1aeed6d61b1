/*
 * Builds an about box and fills it once, in the constructor, from the device table and the version
 * texts. Captions come from the language table, and the values go into boxed labels created empty
 * and filled at the end. The texts are copies, so a connect or disconnect while the box is open
 * does not change them.
 */
#include "rackpilot/settings/frmversion.h"

#include <QLabel>

#include "common/widgets/uilayout.h"
#include "platform/appinfo.h"
#include "rackpilot/editwin/designparts.h"
#include "rackpilot/link/modlanguage.h"
#include "rackpilot/link/modvar.h"

namespace {
QString S(const char* key) { return ModLanguage::GetString(QLatin1String(key)); }
const QColor kGrey{128, 128, 128};

QLabel* Value(QWidget* parent, double top) {
    QLabel* l = EditDesign::MakeLabel(parent, QString(), 1800, top, 2250, 285, kGrey);
    l->setFrameShape(QFrame::Box);
    l->setAlignment(Qt::AlignCenter);
    return l;
}
}  // namespace

FrmVersion::FrmVersion(qint16 device, QWidget* parent) : QDialog(parent) {
    // A number that is no valid slot falls back to slot 0, which keeps the table lookups below in
    // range.
    const qint16 d = ModVar::IsValidSlot(device) ? device : 0;
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, EditDesign::kWindowBack);
    setPalette(p);
    Image1 = EditDesign::MakeLabel(this, QString(), 120, 120, 4050, 720);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(Platform::AppIcon().pixmap(UiLayout::Px(720) - 4));
    Label6 = EditDesign::MakeLabel(this, QStringLiteral("Valdor Rack Line"), 120, 900, 4050, 400,
                                   QColor(192, 192, 192));
    Label6->setFont(UiLayout::DesignFont(14, true));
    Label6->setAlignment(Qt::AlignCenter);
    // Label4 is sparse: entries 0, 1, 2 and 37 are set and the others stay null, so a loop over
    // the array must test the pointers.
    Label4[37] = EditDesign::MakeLabel(this, S("StrUNIQUEID"), 120, 1800, 1600, 285, kGrey);
    Label4[0] = Value(this, 1800);
    Label4[2] = EditDesign::MakeLabel(this, S("StrSOFTWAREVERSION"), 120, 2280, 1600, 285, kGrey);
    Label2 = Value(this, 2280);
    Label4[1] = EditDesign::MakeLabel(this, S("StrFIRMWAREVERSION"), 120, 2760, 1600, 285, kGrey);
    Label3 = Value(this, 2760);

    const DeviceEntry& e = ModVar::DeviceTable[d];
    Label2->setText(ModVar::SwVersion);
    // Shown as unknown while off-line; the version read at the last connect stays stored, so the
    // tile and the next connect still have it.
    Label3->setText(e.Connected == 0 ? ModVar::VersionSuffix : ModVar::FwVersionText[d]);
    Label4[0]->setText(e.UniqueId);
    setWindowTitle(S("StrAbout"));
    setFixedSize(UiLayout::Px(4290), UiLayout::Px(4800));
}
