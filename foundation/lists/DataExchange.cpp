/*
 * Holds the single shared TDataExchange, created empty on the first call.
 */
#include "foundation/lists/DataExchange.h"

TDataExchange& DataExchange() {
    static TDataExchange exchange;
    return exchange;
}
