#pragma once
// The master-data module's start-up hook, run once by the program before its first window:
// the lists, dialogs and pickers of master data name their main-window targets here. The
// shell opens each list once (a second choice of the menu entry brings the open list to
// the front).

#include <QString>

#include <functional>
#include <vector>

class QWidget;
struct QMetaObject;

struct TMasterDataTarget {
    QString Name;               // the main window's action ("kfwf", "bmyg", ...)
    const QMetaObject* Class;   // the list's class: one open list of it at a time
    std::function<QWidget*(QWidget* parent)> Create;
};

// Every list of master data that a menu entry opens.
const std::vector<TMasterDataTarget>& MasterDataTargets();

void InstallMasterData();
