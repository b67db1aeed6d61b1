// platform/color.h — colour values as the stored settings and layouts give them: &HBBGGRR,
// red in the low byte. The high byte is ignored.
#pragma once
#include <QColor>
#include <QtGlobal>

namespace Platform {

QColor ColorFromVb(quint32 value);

// Back to &HBBGGRR (high byte 0).
quint32 VbFromColor(const QColor& c);

}  // namespace Platform
