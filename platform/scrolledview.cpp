/*
 * Stores the link from view to bar as a dynamic property on the view, so it needs no table of its
 * own.
 */
#include "platform/scrolledview.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace Platform {
namespace {
constexpr char kBarProperty[] = "scrolledViewBar";
}  // namespace

void MarkScrolledView(QWidget* view, QWidget* bar) {
    if (!view) return;
    // QPointer turns null once bar is destroyed, so a later lookup gives null, not a dangling
    // pointer.
    view->setProperty(kBarProperty, QVariant::fromValue(QPointer<QWidget>(bar)));
}

QWidget* ScrollBarOfView(const QWidget* view) {
    if (!view) return nullptr;
    const QVariant v = view->property(kBarProperty);
    return v.isValid() ? v.value<QPointer<QWidget>>().data() : nullptr;
}

}  // namespace Platform
