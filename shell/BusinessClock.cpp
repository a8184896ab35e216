/*
 * Sets BusinessDateTime to the system time or adds one second per tick.
 */
#include "shell/BusinessClock.h"

#include "foundation/common/BusinessDateTime.h"

bool DateFollowsClock = true;

void TickBusinessClock() {
    if (DateFollowsClock) BusinessDateTime = QDateTime::currentDateTime();
    else BusinessDateTime = BusinessDateTime.addSecs(1);
}
