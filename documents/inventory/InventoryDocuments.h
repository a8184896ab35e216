#pragma once
// The inventory module's start-up hook: registers its document editors with the opener.

void InstallInventoryDocuments();
