// eqwizard/app/designstore.h — DesignStore: the current design gathered as a stored correction
// and kept under a name: the correction file written (refused before the engine delivered one of
// the chosen type) and the name-entry dialog for every naming task, which stores through it.
#pragma once
#include <QString>
#include <QtGlobal>
#include <memory>

#include "eqwizard/shell/toolcontext.h"
#include "eqwizard/store/sessionstore.h"

class QWidget;
struct PlotViewState;
struct ListenState;

namespace Platform {
class AeqEngine;
}  // namespace Platform

namespace eqwizard {

struct DesignFormState;

class DesignPage;
struct DeviceState;
class SessionChooser;

class DesignStore {
public:
    // Gathers from engine (none: no correction), page (none yet: the state files' rows) and the
    // plot views (their ranges; a project keeps their trace colours); the dialog opens over
    // parent and works on sessionFolders; a completed task lists the sessions again in
    // sessionBox. form is the form set and the state files' rows.
    DesignStore(const ToolContext& context, Platform::AeqEngine* engine,
                const std::unique_ptr<DesignPage>& page, const PlotViewState& views,
                ListenState& listen, SessionList& sessionFolders, SessionChooser& sessionBox,
                const DeviceState& device, QWidget& parent, const DesignFormState& form)
        : m_context(context),
          m_engine(engine),
          m_page(page),
          m_views(views),
          m_listen(listen),
          m_sessionFolders(sessionFolders),
          m_sessionBox(sessionBox),
          m_device(device),
          m_parent(parent),
          m_form(form) {}

    // The current design as a stored correction.
    SessionStore::StoreInputs CurrentStoreInputs() const;
    // Stores it to path + ".aeq"; false (with a message) before the engine delivered a correction
    // of the chosen type, or when the file could not be written.
    bool StoreCurrentAeq(const QString& path);
    // Shows the name-entry dialog in mode; true when it carried out its task. name receives the
    // typed name.
    bool ShowNameEntry(qint16 mode, QString* name = nullptr);

private:
    const ToolContext& m_context;
    Platform::AeqEngine* m_engine;
    const std::unique_ptr<DesignPage>& m_page;
    const PlotViewState& m_views;
    ListenState& m_listen;  // the loaded listen file the renames follow
    SessionList& m_sessionFolders;
    SessionChooser& m_sessionBox;
    const DeviceState& m_device;  // its model code goes with a stored design
    QWidget& m_parent;
    const DesignFormState& m_form;
};

}  // namespace eqwizard
