#pragma once
// What the base forms need of the main window: its strip of window tabs (keyed by a stable
// id per child window), its edit actions and its column-settings dialog. The shell fills
// it; tests fill it with a small host.

#include "foundation/common/CommonEnums.h"

#include <QList>
#include <QString>

class QAction;
class QWidget;

class TMainFormLink {
public:
    virtual ~TMainFormLink() = default;

    // One tab per open child window, in opening order.
    virtual bool HasChildTab(quint64 AChildId) const = 0;
    virtual void AddChildTab(quint64 AChildId, const QString& ACaption) = 0;
    virtual void SelectChildTab(quint64 AChildId) = 0;
    virtual void RemoveChildTab(quint64 AChildId) = 0;

    // Undo, cut, copy, paste and select all, in that order (the grids' "edit" pop-up items).
    virtual QList<QAction*> EditActions() const { return {}; }
    // The column-settings dialog of a grid.
    virtual void ShowColumnProperty(QWidget* /*AGrid*/) {}

    // A new child window in the main window's area, shown maximised and active with its tab.
    // Without a window area the form shows as a window of its own.
    virtual void AddMDIChild(QWidget* AForm);
    // The open child windows in the screen's order: the one in front first.
    virtual QList<QWidget*> MDIChildren() const { return {}; }
    // Documents for the windows below the document framework: opens one as the document
    // opener does (type code, opening command, number, reuse an open editor), and tells whether
    // a type code has an editor in this program.
    virtual void OpenVoucher(int /*AVoucherType*/, CMD /*ACMD*/, const QString& /*AVoucherNO*/, bool /*AReuse*/) {}
    virtual bool HasVoucherEditor(int /*AVoucherType*/) const { return false; }
};

void SetMainFormLink(TMainFormLink* ALink);
TMainFormLink* MainFormLink();
