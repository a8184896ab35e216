#pragma once
// Language texts carry their arguments as printf-like place holders, in order.

#include <QString>
#include <QVariantList>

// Fills the place holders of a text in order: "%s" and "%d" take the value as text, "%f" a
// number with two decimals and "%.Nf" with N; "%%" is a percent sign. A place holder without
// a value is left empty.
QString FormatLangText(const QString& AFormat, const QVariantList& AArgs);
