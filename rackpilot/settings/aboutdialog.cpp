/*
 * Builds the whole about box in the constructor: captions on the left, boxed values on the right,
 * filled once from the device tables. Nothing refreshes the texts later, so a dialog left open
 * keeps what it read when it was created.
 */
#include "rackpilot/settings/aboutdialog.h"

#include <QLabel>

#include "common/widgets/uilayout.h"
#include "platform/appinfo.h"
#include "rackpilot/editwin/designparts.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/languagetable.h"

namespace {
const QColor kGrey{128, 128, 128};

// Returns the box without text; the constructor fills it once all rows exist. The left edge at
// 1800 leaves 80 units after the captions, which end at 120 + 1600 = 1720.
QLabel* Value(QWidget* parent, double top) {
    QLabel* l = EditDesign::MakeLabel(parent, QString(), 1800, top, 2250, 285, kGrey);
    l->setFrameShape(QFrame::Box);
    l->setAlignment(Qt::AlignCenter);
    return l;
}
}  // namespace

AboutDialog::AboutDialog(qint16 device, const LanguageTable::Table& table, QWidget* parent)
    : QDialog(parent) {
    const LanguageTable::TextOf S{table};
    // An invalid slot falls back to slot 0, so both table lookups below stay in range and the
    // dialog then shows slot 0's data.
    const qint16 d = DeviceTables::IsValidSlot(device) ? device : 0;
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, EditDesign::kWindowBack);
    setPalette(p);
    Banner = EditDesign::MakeLabel(this, QString(), 120, 120, 4050, 720);
    Banner->setAlignment(Qt::AlignCenter);
    Banner->setPixmap(Platform::AppIcon().pixmap(UiLayout::Px(720) - 4));
    ProductName = EditDesign::MakeLabel(this, QStringLiteral("Valdor Rack Line"), 120, 900, 4050,
                                        400, QColor(192, 192, 192));
    ProductName->setFont(UiLayout::DesignFont(14, true));
    ProductName->setAlignment(Qt::AlignCenter);
    InfoLabels[37] = EditDesign::MakeLabel(this, S("StrUNIQUEID"), 120, 1800, 1600, 285, kGrey);
    InfoLabels[0] = Value(this, 1800);
    InfoLabels[2] =
        EditDesign::MakeLabel(this, S("StrSOFTWAREVERSION"), 120, 2280, 1600, 285, kGrey);
    SoftwareVersion = Value(this, 2280);
    InfoLabels[1] =
        EditDesign::MakeLabel(this, S("StrFIRMWAREVERSION"), 120, 2760, 1600, 285, kGrey);
    FirmwareVersion = Value(this, 2760);

    const DeviceEntry& e = DeviceTables::DeviceTable[d];
    SoftwareVersion->setText(Platform::AppVersion());
    // Shown as unknown while off-line; the version read at the last connect stays stored, so the
    // tile and the next connect still have it.
    FirmwareVersion->setText(e.Connected == 0 ? QString::fromLatin1(DeviceTables::kVersionSuffix)
                                              : DeviceTables::FwVersionText[d]);
    InfoLabels[0]->setText(e.UniqueId);
    setWindowTitle(S("StrAbout"));
    // The width is the 4050 wide banner plus a margin of 120 on each side: 120 + 4050 + 120 =
    // 4290.
    setFixedSize(UiLayout::Px(4290), UiLayout::Px(4800));
}
