// eqwizard/app/layoutwrites.h — the window's layout writes: a control's place, size or visibility
// written only when it differs (KitGeom), in twips after rounding to single precision.
#pragma once

class QWidget;

namespace eqwizard {

void LSetRect(QWidget* w, double left, double top, double width, double height);
void LSetLeft(QWidget* w, double v);
void LSetTop(QWidget* w, double v);
void LSetWidth(QWidget* w, double v);
void LSetHeight(QWidget* w, double v);
void LShow(QWidget* w, bool shown);

}  // namespace eqwizard
