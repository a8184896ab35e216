#pragma once
// The one translator of failures into the text an operator sees (TDM::ShowDbError), for core
// code that works on a connection without the data module object, such as the period
// operations of posting.

#include <QString>
#include <exception>

// The text to show for a failure; empty for a division by zero.
QString ShowDbError(const std::exception& E);
