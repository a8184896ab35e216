#pragma once
// Language texts carry their arguments as printf-like place holders, in order.

#include <QString>
#include <QVariantList>

// Fills the place holders of a text in order: "%s" and "%d" take the value as text, "%f" a
// number with two decimals, "%.Nf" with N and "%.*f" with as many as the value before it
// gives; "%%" is a percent sign. A place holder without a value is left empty; anything else
// after a "%" stays as it is.
QString FormatLangText(const QString& AFormat, const QVariantList& AArgs);
