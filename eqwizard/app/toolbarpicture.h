// eqwizard/app/toolbarpicture.h — the pictures and control names of the toolbar's command
// buttons (store in session, upload, new session, settings, save project, load project).
#pragma once
#include <QPixmap>
#include <QString>

namespace eqwizard {

// Picture of toolbar button Index (1, 2, 3, 4, 6 or 7); an empty pixmap for any other index.
QPixmap ToolbarPicture(int Index);
// Control name of toolbar button Index (1, 2, 3, 4, 6 or 7); empty for any other index.
QString ToolbarButtonName(int Index);

inline constexpr int kToolbarPicturePx = 33;  // square

}  // namespace eqwizard
