// platform/testsupport/eventfilters.cpp — the user driver's record of which object filters the
// events of which control, kept by wrapping QObject's event-filter calls at link time.
#include <QMultiHash>
#include <QPointer>
#include <QWidget>

#include "platform/testsupport/driverparts.h"

namespace UserDriver {
namespace Parts {

// Qt keeps no public list of an object's event filters, yet the programs wire many clicks
// through one (a picture label's press and release watched by its window). Every test binary
// links with --wrap on QObject::installEventFilter and removeEventFilter (see
// platform/CMakeLists.txt), so each filter the program's code installs is recorded here.
struct FilterEntry {
    QPointer<QObject> Watched;  // null once gone: the address may since hold another object
    QPointer<QObject> Filter;
};
QMultiHash<const QObject*, FilterEntry>& Filters() {
    static QMultiHash<const QObject*, FilterEntry> filters;
    return filters;
}

void RecordFilter(QObject* watched, QObject* filter, bool installed) {
    if (!watched || !filter) return;
    auto& filters = Filters();
    for (auto it = filters.find(watched); it != filters.end() && it.key() == watched;) {
        if (!it->Watched || !it->Filter || it->Filter == filter)
            it = filters.erase(it);
        else
            ++it;
    }
    if (installed) filters.insert(watched, FilterEntry{watched, filter});
}

// The live objects that filter the events of w.
QList<const QObject*> FiltersOf(const QWidget* w) {
    QList<const QObject*> out;
    const auto& filters = Filters();
    for (auto it = filters.find(w); it != filters.end() && it.key() == w; ++it)
        if (it->Watched == w && it->Filter) out << it->Filter.data();
    return out;
}

// A live object filters the events of w.
bool Watched(const QWidget* w) { return !FiltersOf(w).isEmpty(); }

// One object handles the events of both: parts of one control laid over each other on purpose
// (a caption over its click area, a drawn thumb on its track).
bool SharesHandler(const QWidget* a, const QWidget* b) {
    const QList<const QObject*> handlers = FiltersOf(a);
    for (const QObject* h : FiltersOf(b))
        if (handlers.contains(h)) return true;
    return false;
}
}  // namespace Parts
}  // namespace UserDriver

// The wrapped entry points (the linker's --wrap names them): a non-static member takes the
// object as its first argument.
extern "C" {
void __real__ZN7QObject18installEventFilterEPS_(QObject* self, QObject* filter);
void __real__ZN7QObject17removeEventFilterEPS_(QObject* self, QObject* filter);
void __wrap__ZN7QObject18installEventFilterEPS_(QObject* self, QObject* filter) {
    __real__ZN7QObject18installEventFilterEPS_(self, filter);
    UserDriver::Parts::RecordFilter(self, filter, true);
}
void __wrap__ZN7QObject17removeEventFilterEPS_(QObject* self, QObject* filter) {
    __real__ZN7QObject17removeEventFilterEPS_(self, filter);
    UserDriver::Parts::RecordFilter(self, filter, false);
}
}
