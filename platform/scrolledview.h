// platform/scrolledview.h — a program's own scrolling container: a fixed frame (the view) that
// shows part of a larger content moved by the program's own scroll bar, not a QScrollArea. The
// view names its scroll bar, so that whoever acts as a user (assistive tools, the test driver)
// can find the bar that brings a control of the content into sight.
#pragma once

class QWidget;

namespace Platform {

// Marks view as scrolled by bar. The bar moves the content by one step for a click on the box
// at either of its ends (up or left at the start, down or right at the end), as scroll bars do;
// a QScrollBar scrolls along its orientation, another bar vertically when it is higher than wide.
// The mark goes when bar is destroyed.
void MarkScrolledView(QWidget* view, QWidget* bar);

// The scroll bar marked for view, or null when view is not marked.
QWidget* ScrollBarOfView(const QWidget* view);

}  // namespace Platform
