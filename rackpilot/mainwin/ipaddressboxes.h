// rackpilot/mainwin/ipaddressboxes.h — the four-box IPv4 entry of the add-device, change-link and
// search dialogs: the per-box range filter and the reading of the boxes into an address.
#pragma once
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

#include "rackpilot/link/languagetable.h"

class QLineEdit;

using IpBoxes = std::array<QLineEdit*, 4>;

// Applies IpOctetFilter to box index whenever its text changes, typed or set.
void InstallIpOctetFilter(const IpBoxes& boxes);

// Splits address at its first three dots into the boxes (each through the filter); an address
// without three dots leaves every box empty.
void ShowAddressInBoxes(const IpBoxes& boxes, const QString& address);

// Replaces each box's text by its value as a plain integer (halves to even) and joins them with
// dots. At the first box that does not read as a number: the "invalid address" message (in
// table's language) and nullopt; the boxes before it stay normalised.
std::optional<QString> ReadAddressFromBoxes(const IpBoxes& boxes,
                                            const LanguageTable::Table& table);

// True when a listed device (slot 0..32) has this address.
bool IsAddressListed(const QString& address);

// ReadAddressFromBoxes, then the "address already added" message (in table's language) and
// nullopt when a listed device (the one being changed included) has the address.
std::optional<QString> ReadFreeAddress(const IpBoxes& boxes, const LanguageTable::Table& table);

// True, after the "USB already added" message (in table's language), when a listed device is on
// USB; with a model given, only a USB device of that model counts.
bool RefuseSecondUsb(std::optional<qint16> model, const LanguageTable::Table& table);

// The exclamation box of the add-device and change-link dialogs: text of key, title the text
// of "StrCantadddevice", both from table.
void ShowCantAddMessage(const char* key, const LanguageTable::Table& table);
