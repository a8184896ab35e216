#pragma once
// Going on after the server was lost. The connection's next statement opens a new session by
// itself (MyConnection.h); signing in again also opens it anew, also where the connection was
// closed or a failed attempt left it without a session.

#include "platform/mysql/MyConnection.h"

// Does nothing while the connection answers; a connection the server dropped (found now or by
// an earlier statement) is opened again with its own parameters and session settings.
// Database errors of the new connection propagate.
void ReopenIfLost(tarvik::mysql::TMyConnection& Connection);
