/*
 * Moves an IPv4 address between four line edits and one dotted string, and turns away addresses or
 * links that the device table already holds. ReadFreeAddress builds on ReadAddressFromBoxes and
 * then asks IsAddressListed; refusals are shown through ShowCantAddMessage, so a caller only has
 * to test the result. Once the filter is installed it runs from textChanged, so it also acts on
 * text that the code here sets.
 */
#include "rackpilot/mainwin/ipaddressboxes.h"

#include <QLineEdit>
#include <QLocale>

#include "platform/msgbox.h"
#include "platform/vbnum.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/localefacts.h"
#include "rackpilot/link/numbertext.h"
#include "rackpilot/mainwin/ipoctetfilter.h"

void InstallIpOctetFilter(const IpBoxes& boxes) {
    for (int i = 0; i < 4; ++i) {
        QLineEdit* box = boxes[i];
        QObject::connect(box, &QLineEdit::textChanged, box, [box, i](const QString& text) {
            const QString shown = IpOctetFilter(i, text);
            // setText emits textChanged again, so the filter runs once more on its own output and
            // leaves it unchanged, which ends the recursion: 300 in box 0 becomes 223, and 223
            // stays 223.
            if (shown != text) box->setText(shown);
        });
    }
}

void ShowAddressInBoxes(const IpBoxes& boxes, const QString& address) {
    const QStringList parts = address.split(QLatin1Char('.'));
    if (parts.size() < 4) {
        for (QLineEdit* b : boxes) b->clear();
        return;
    }
    // Box 3 takes everything after the third dot.
    const QString last = parts.mid(3).join(QLatin1Char('.'));
    for (int i = 0; i < 4; ++i) boxes[i]->setText(i < 3 ? parts[i] : last);
}

std::optional<QString> ReadAddressFromBoxes(const IpBoxes& boxes,
                                            const LanguageTable::Table& table) {
    QStringList octets;
    for (QLineEdit* box : boxes) {
        bool ok = false;
        const double value = NumberText::ParseNumberText(
            box->text(), LocaleFacts::DecimalSeparator(box->locale()), &ok);
        const double octet = Platform::RoundHalfEven(value);
        // The negated range also refuses a NaN, which fails both comparisons. It applies after
        // rounding: 254.5 becomes 254 and passes, 255.5 becomes 256 and is refused.
        if (!ok || box->text().trimmed().isEmpty() || !(octet >= 0 && octet <= 255)) {
            ShowCantAddMessage("StrInvalidIPaddress", table);
            return std::nullopt;
        }
        box->setText(QString::number(int(octet)));
        // Read back from the box, not from octet, so that a correction made by the filter during
        // setText also reaches the result.
        octets << box->text();
    }
    return octets.join(QLatin1Char('.'));
}

bool IsAddressListed(const QString& address) {
    for (const DeviceEntry& e : DeviceTables::DeviceTable)
        if (e.Listed == -1 && e.Address == address) return true;
    return false;
}

std::optional<QString> ReadFreeAddress(const IpBoxes& boxes, const LanguageTable::Table& table) {
    const auto typed = ReadAddressFromBoxes(boxes, table);
    if (!typed) return std::nullopt;
    if (IsAddressListed(*typed)) {
        ShowCantAddMessage("StrDevicewithIPaddressalreadyadded", table);
        return std::nullopt;
    }
    return typed;
}

bool RefuseSecondUsb(std::optional<qint16> model, const LanguageTable::Table& table) {
    for (const DeviceEntry& e : DeviceTables::DeviceTable) {
        if (e.Listed != 0 && e.Link == 0 && (!model || e.ModelCode == *model)) {
            ShowCantAddMessage("StrDevicewithUSBisalreadyqdded", table);
            return true;
        }
    }
    return false;
}

void ShowCantAddMessage(const char* key, const LanguageTable::Table& table) {
    Platform::MsgBox(table.Text(key), Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                     table.Text("StrCantadddevice"));
}
