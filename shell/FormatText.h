#pragma once
// The language texts carry their arguments as "%s" and "%d" in order; this fills them.

#include <QString>
#include <QStringList>

QString FormatText(const QString& AFormat, const QStringList& AArgs);
