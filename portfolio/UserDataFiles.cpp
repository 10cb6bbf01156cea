// The user's data files as steps of the database load.
#include "portfolio/UserDataFiles.h"

#include "core/CashAccountFile.h"
#include "core/CoreStores.h"
#include "core/DatabaseNeighbours.h"
#include "core/ImportsFile.h"
#include "core/SaveProtocol.h"
#include "core/StoreKeeper.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "portfolio/PortfolioFile.h"

#include <system_error>

namespace qv {

void InstallUserDataSteps()
{
    DatabaseNeighbours& steps = GetDatabaseNeighbours();
    steps.loadImports = LoadImports;
    steps.loadPortfolios = LoadPortfolios;
    steps.loadCashAccounts = LoadCashAccounts;
    steps.saveBeforeReload = SaveUserDataBeforeReload;
}

// Told as the keeper tells: the reload goes on, and the keeper writes them again when the command ends.
void SaveUserDataBeforeReload()
{
    std::error_code ec;
    if (!SaveImports(false))
        ReportOwnSave(kImportsStore, SaveResult::Failed, fs::exists(AppPath(ImportsSavePlan().name), ec));
    if (!SaveCashAccounts())
        ReportOwnSave(kCashStore, SaveResult::Failed, fs::exists(AppPath(CashAccountsSavePlan().name), ec));
}

} // namespace qv
