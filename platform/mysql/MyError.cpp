#include "platform/mysql/MyError.h"

namespace tarvik::mysql {

EMyException::EMyException(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message) {}

EMyError::EMyError(int errorCode, const QString& message, const QString& statement)
    : EMyException(message), m_errorCode(errorCode), m_statement(statement) {}

} // namespace tarvik::mysql
