#pragma once
// The targets of the operators window (optinfo), the online users (usermanagement) and the
// settings dialog (setup).

void RegisterOperatorActions();
