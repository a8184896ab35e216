#include "foundation/forms/TBaseMDIChildForm.h"

#include "foundation/forms/Multilanguage.h"
#include "foundation/forms/TMainFormLink.h"

#include <QCloseEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPointer>

namespace {
quint64 gNextChildId = 1;
QHash<quint64, QPointer<TBaseMDIChildForm>>& Children() {
    static QHash<quint64, QPointer<TBaseMDIChildForm>> children;
    return children;
}
} // namespace

TBaseMDIChildForm::TBaseMDIChildForm(QWidget* parent) : TBaseForm(parent), FChildId(gNextChildId++) {
    setWindowFlags(Qt::Widget);
    setAttribute(Qt::WA_DeleteOnClose);
    Children().insert(FChildId, this);
}

TBaseMDIChildForm::~TBaseMDIChildForm() { Children().remove(FChildId); }

void TBaseMDIChildForm::FormCreate() {
    TBaseForm::FormCreate();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        connect(sub, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates, Qt::WindowStates now) {
            if (now & Qt::WindowActive) FormActivate();
        });
        sub->showMaximized();
    }
}

void TBaseMDIChildForm::FormShow() {
    TBaseForm::FormShow();
    if (Language() && !property("LanguageHooked").toBool()) {
        setProperty("LanguageHooked", true);
        connect(Language(), &TMultilanguage::OnLanguageChange, this, [this] { LanguageChanged(Language()); });
    }
}

void TBaseMDIChildForm::LanguageChanged(QObject*) {}

void TBaseMDIChildForm::FormActivate() {
    TMainFormLink* link = MainFormLink();
    // A closed window whose frame is not yet deleted may still be activated on the way: it
    // gets no tab again. A list run as a modal picker (the goods picker of the opening stock)
    // is a dialog of the window that asked, not a window of the main window: it gets none.
    if (!link || property("Closed").toBool() || isModal()) return;
    if (!link->HasChildTab(FChildId)) link->AddChildTab(FChildId, windowTitle() + QStringLiteral("    "));
    link->SelectChildTab(FChildId);
}

bool TBaseMDIChildForm::event(QEvent* e) {
    const bool r = TBaseForm::event(e);
    if (e->type() == QEvent::WindowActivate && !qobject_cast<QMdiSubWindow*>(parentWidget())) FormActivate();
    // A window of its own that is put away without closing (a dialog's OK or Cancel) takes its
    // tab along: the tab could neither bring it back nor close it.
    if (e->type() == QEvent::Hide && !e->spontaneous() && !qobject_cast<QMdiSubWindow*>(parentWidget()))
        if (TMainFormLink* link = MainFormLink(); link && link->HasChildTab(FChildId)) link->RemoveChildTab(FChildId);
    return r;
}

void TBaseMDIChildForm::closeEvent(QCloseEvent* e) {
    TBaseForm::closeEvent(e);
    if (!e->isAccepted()) return;
    setProperty("Closed", true);
    if (TMainFormLink* link = MainFormLink(); link && link->HasChildTab(FChildId)) link->RemoveChildTab(FChildId);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->deleteLater();
}

// Escape does not close a window of the main window.
void TBaseMDIChildForm::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        e->ignore();
        return;
    }
    TBaseForm::keyPressEvent(e);
}

bool TBaseMDIChildForm::CloseTabButtonClick(quint64 AChildId) {
    const QPointer<TBaseMDIChildForm> child = Children().value(AChildId);
    if (!child) return false;
    child->close();
    return true;
}
