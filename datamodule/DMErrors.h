#pragma once
// The one translator of failures into the text an operator sees (TDM::ShowDbError), for core
// code that works on a connection without the data module object, such as the period
// operations of posting.

#include <QString>
#include <exception>
#include <stdexcept>

// The text to show for a failure; empty for a division by zero.
QString ShowDbError(const std::exception& E);

// The failure is the connection's, not the action's: the server cannot be reached, the session
// went away (also at COMMIT), or a cluster node is not ready. Its text names no line or field.
bool IsConnectionFailure(const std::exception& E);

// The text of the language key AKey with the translated failure in its "%s", written to the
// log: what an operator is told when a read failed ("CheckReadFailed" for the check before a
// command, TDM::CheckReadFailedText).
QString ReadFailedText(const std::exception& E, const QString& AKey);

// A read that failed, already said in the interface language (a ReadFailedText): the
// translator shows it as it stands.
class EReadRefused : public std::runtime_error {
public:
    explicit EReadRefused(const QString& AText) : std::runtime_error(AText.toStdString()) {}
};
