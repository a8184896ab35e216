/*
 * Defines the program-wide business date, which is null until first assigned.
 */
#include "foundation/common/BusinessDateTime.h"

QDateTime BusinessDateTime;
