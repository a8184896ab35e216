/*
 * Merges a day with a time of day and produces GUID text.
 */
#include "foundation/common/DateGuid.h"

#include <QUuid>

// The result is in local time, whatever the arguments' time zones.
QDateTime CombineDateTime(const QDateTime& date, const QDateTime& time) {
    return QDateTime(date.date(), time.time());
}

QString NewGUIDStr() { return QUuid::createUuid().toString(QUuid::Id128).toUpper(); }
