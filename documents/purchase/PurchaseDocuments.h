#pragma once
// The purchase module's start-up hook: registers its document editors with the opener.

void InstallPurchaseDocuments();
