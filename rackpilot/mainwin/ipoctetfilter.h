// rackpilot/mainwin/ipoctetfilter.h — the range rule of the four boxes of an IPv4 address.
#pragma once
#include <QString>
#include <QtGlobal>
#include <optional>

// Value of a box's text (read with the decimal separator of the boxes' locale) rounded to the
// nearest integer, halves to the even one; nullopt when the text does not read as a number (the
// empty text included).
std::optional<double> IpOctetValue(const QString& text);

// The text a box shows after a change: "" for a non-number; the limit's text for a value
// beyond box's limits (box 0: 1..223, 1 and 2: 0..255, 3: 1..254); otherwise text unchanged.
QString IpOctetFilter(int box, const QString& text);
