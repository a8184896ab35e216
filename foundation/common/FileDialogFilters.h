#pragma once
// The file filters of the language files ("Description (*.sql)|*.sql|All File (*.*)|*.*")
// as a file dialog's name filters ("Description (*.sql)", "All File (*)").

#include <QStringList>

QStringList FileDialogFilters(const QString& AFilter);
