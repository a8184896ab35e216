#pragma once
// Errors raised by data sets: misuse (a field that does not exist, a value that does not fit
// its field, editing outside edit mode) and refused cache files.

#include <exception>
#include <stdexcept>
#include <QString>

namespace tarvik::data {

class EDataSetError : public std::runtime_error {
public:
    explicit EDataSetError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString Message() const { return QString::fromStdString(what()); }
};

// Thrown by a before-event handler to call off the operation quietly (an insert refused
// while a grid has the focus, for example); the data set stays as it was.
class EAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

} // namespace tarvik::data
