#include "masterdata/MasterDataModule.h"

void InstallMasterData() {
    // The master-data windows register their menu targets and card routines here as they
    // join the program.
}
