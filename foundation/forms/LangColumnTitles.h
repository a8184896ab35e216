#pragma once
// The column titles of a grid kept under one language key as a comma list.

#include <QString>
#include <QStringList>

// The titles of the key: the operator's list (custom text first) when it names exactly ACount
// titles, else the language file's own list; always ACount items (missing ones empty).
QStringList LangColumnTitles(const QString& AKey, int ACount);
