#pragma once
// The sales module's start-up hook: registers its document editors with the opener.

void InstallSalesDocuments();
