#pragma once
// The base of every window inside the main window (lists, reports, document editors):
// maximised at creation, a tab on the main window's strip from its first activation to its
// close, freed when closed, and told when the operator switches the interface language.

#include "foundation/forms/TBaseForm.h"

class TBaseMDIChildForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TBaseMDIChildForm(QWidget* parent = nullptr);
    ~TBaseMDIChildForm() override;

    bool IsMDIChild() const override { return true; }
    // The stable id that names this window to the main window's tab strip.
    quint64 ChildId() const { return FChildId; }

    void FormCreate() override;
    void FormShow() override;
    // Adds the window's tab (caption and four blanks) when it has none and selects it.
    void FormActivate();
    // After the operator switched the interface language.
    virtual void LanguageChanged(QObject* Sender);

    // The main window's close button of a tab: closes the child with that id, if any.
    static bool CloseTabButtonClick(quint64 AChildId);

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    quint64 FChildId;
};
