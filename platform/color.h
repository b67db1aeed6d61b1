// platform/color.h — colour values as the stored settings and layouts give them: &HBBGGRR,
// red in the low byte. The high byte is ignored.
#pragma once
#include <QColor>
#include <QtGlobal>

namespace Platform {

QColor ColorFromVb(quint32 value);

// Back to &HBBGGRR (high byte 0).
quint32 VbFromColor(const QColor& c);

// How far apart two colours stand for reading, as the WCAG 2 contrast ratio: 1 (the same
// luminance) to 21 (black on white). Text wants 4.5 and more, large text 3.
double ContrastRatio(const QColor& a, const QColor& b);

// The colour of text in colour c on back: c itself where it stands out by ratio, else c mixed
// towards white (on a dark back) or black (on a light one) just enough to, keeping its hue.
QColor ReadableOn(const QColor& c, const QColor& back, double ratio = 4.5);

}  // namespace Platform
