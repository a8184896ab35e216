#pragma once
// What the base forms need of the main window: its strip of window tabs (keyed by a stable
// id per child window), its edit actions and its column-settings dialog. The shell fills
// it; tests fill it with a small host.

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
};

void SetMainFormLink(TMainFormLink* ALink);
TMainFormLink* MainFormLink();
