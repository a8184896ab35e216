#pragma once
// Going on after the server was lost. The connection never reconnects by itself (a lost
// connection is an error the operation reports); signing in again opens it anew, so that an
// operator can go on once the server is back without restarting the program.

#include "platform/mysql/MyConnection.h"

// Does nothing while the connection answers; a connection the server dropped (found now or by
// an earlier statement) is opened again with its own parameters and session settings.
// Database errors of the new connection propagate.
void ReopenIfLost(tarvik::mysql::TMyConnection& Connection);
