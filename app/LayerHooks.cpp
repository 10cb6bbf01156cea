// The lower folders' hooks, filled in with the higher folders' work.
#include "app/LayerHooks.h"

#include "chartmodel/ChartCalendar.h"
#include "chartmodel/ChartFont.h"
#include "chartmodel/GraphSettingDefaults.h"
#include "chartmodel/IndicatorTable.h"
#include "chartmodel/LineObjects.h"
#include "chartmodel/OldGraphConfig.h"
#include "chartmodel/OlderLineFiles.h"
#include "chartmodel/PortfolioSeriesCache.h"
#include "chartmodel/StudyKey.h"
#include "chartmodel/StudyKeyCollector.h"
#include "chartmodel/PriceEdits.h"
#include "core/ConfigFamilies.h"
#include "core/ConfigState.h"
#include "core/CoreStores.h"
#include "core/DMFilter.h"
#include "core/ShareList.h"
#include "core/StoreKeeper.h"
#include "core/UpperHooks.h"
#include "datamining/DataMiningGraphs.h"
#include "datamining/FilterEvaluation.h"
#include "datamining/FilterValues.h"
#include "lists/ColumnCatalogues.h"
#include "lists/IntradayCellSources.h"
#include "lists/DirectorsDealings.h"
#include "lists/GraphSource.h"
#include "lists/ListRows.h"
#include "lists/ListSort.h"
#include "news/NewsCells.h"
#include "news/NewsDatabase.h"
#include "news/NewsGroupList.h"
#include "news/NewsRealTime.h"
#include "news/NewsRecords.h"
#include "platform/DebugOutput.h"
#include "portfolio/CashReferences.h"
#include "portfolio/PortfolioKeeping.h"
#include "portfolio/PortfolioRoutines.h"
#include "realtime/RTFeedSettings.h"
#include "realtime/RTMarketTable.h"
#include "realtime/TickerFont.h"
#include "realtime/store/RTStore.h"
#include "realtime/store/RTStoreHooks.h"
#include "shell/AppServices.h"
#include "shell/ColumnFormatter.h"
#include "shell/FeedClient.h"
#include "shell/FrameDialogSeams.h"
#include "shell/PortfolioAdd.h"
#include "shell/StartupChecks.h"
#include "shell/StartupSteps.h"
#include "shell/ToolbarFile.h"
#include "shell/ViewGroups.h"
#include "tools/PriceListRows.h"
#include "tools/alarms/AlarmLines.h"
#include "tools/alarms/ShareAlarmRecord.h"
#include "tools/options/OptionSettings.h"
#include "views/ViewBase.h"
#include "views/ViewGroupFields.h"
#include "views/ViewKinds.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace qv {

namespace {

bool ShownByDataMining(const ShareList* list)
{
    for (const CViewBase* view = list->views; view; view = view->nextInList)
        if (view->kind == kViewDataMining)
            return true;
    return false;
}

// The catalogue a family's tables take their columns from.
std::optional<Catalogue> CatalogueOfFamily(ConfigFamily family)
{
    switch (family) {
    case ConfigFamily::ListTables:
    case ConfigFamily::DataMiningTables: return Catalogue::Shares;
    case ConfigFamily::TranTables: return Catalogue::Transactions;
    case ConfigFamily::DealTables: return Catalogue::Dealings;
    case ConfigFamily::CashTables: return Catalogue::Cash;
    case ConfigFamily::NewsTables: return Catalogue::News;
    case ConfigFamily::TradeTables:
    case ConfigFamily::QuoteTables:
    case ConfigFamily::TradeQuoteTables: return Catalogue::Trades;
    default: return std::nullopt;
    }
}

void InstallCoreHooks()
{
    UpperHooks& hooks = CoreUpperHooks();
    hooks.sortList = [](ShareList* list, int signedColumn) { SortListByColumn(false, list, signedColumn, false); };
    hooks.sortColumnSetting = GetSortColumn;
    hooks.columnLayout = GetColumnLayout;
    hooks.reloadViews = [](ShareList* list) {
        for (CViewBase* view = list->views; view; view = view->nextInList) {
            view->RowsGoing();
            view->reload = 1;
        }
    };
    hooks.shownByDataMining = ShownByDataMining;
    hooks.loadDirectorsDealings = LoadDirDeal;
    hooks.freeDirectorsDealings = FreeDirDealBlocks;
    hooks.clearPortfolioCashReferences = ClearPortfolioCashReferences;
    // A graph record handed from a list view to its chart must not outlive the list it was built from.
    SetViewGroupFreedHook(DropGraphSource);
    hooks.initGraphSetting = InitGraphSetting;
    hooks.initPresetGraphSetting = InitVexaGraphSetting;
    hooks.convertOldIndicatorRecords = ConvertOldIndicatorRecords;
    hooks.clearRetiredLineField = ClearRetiredLineField;
    hooks.initPivotPointSettings = InitPivotPointSettings;
    hooks.initSwingChartSettings = InitSwingChartSettings;
    hooks.initEventMarkerSettings = InitEventMarkerSettings;
    hooks.initDateRangeSettings = InitDateRangeSettings;
    hooks.catalogueTextColumn = [](int family, uint8_t kind, uint8_t code) {
        const std::optional<Catalogue> catalogue = CatalogueOfFamily(ConfigFamily(family));
        const std::optional<bool> text = catalogue ? CatalogueTextColumn(*catalogue, kind, code) : std::nullopt;
        return text ? int(*text) : -1;
    };
    hooks.resetFontsForScreen = [](int pixelsPerInchY) {
        ChartFont chart;
        chart.height = FontHeightForPoints(chart.points, pixelsPerInchY);
        WriteChartFont(Config().optionsA, chart);
        WriteTickerFont(Config().optionsB, DefaultTickerFont());
    };
    hooks.remapOldLevelWords = [] { RemapOldLevelWords(Config().optionsA); };
    hooks.optionBlocksLoaded = [] {
        LoadOptionHolders(Config());
        AdoptRegistryPriceListOptions();
    };
    hooks.storeOptionBlocks = [] {
        StoreOptionHolders(Config());
        DropRegistryPriceListOptions();
    };
}

void InstallStartUpSteps()
{
    steps::UpperSteps& upper = steps::UpperStartUpSteps();
    upper.installMarketGroupRows = [] {
        SetMarketGroupRows(MarketGroupRowsOf);
        SetShareFieldText(ShareColumnText);
    };
    upper.upgradeOldPriceEdits = UpgradeOldPriceEdits;
    upper.initIndicatorLineStyles = InitIndicatorLineStyles;
    upper.loadGraphConfig = LoadGraphConfig;
    upper.fixOldTextSizes = FixOldTextSizes;
    upper.breadthStudyKey = BreadthStudyKeyOf;
    upper.mergeOlderLineFiles = [](KeyedItemStore& store) {
        MergeOlderLineFiles(store, BuildSortedDayList(TheRTStore().days));
    };
    upper.collectStudyKeys = [] { CollectStudyKeys(); };
    upper.deleteGraphSettingRecords = DeleteGraphSettingRecords;
    upper.setOptionDefaults = [] { SetOptionBlockDefaults(Config()); };
    upper.applyOldOptionDefaults = ApplyOldOptionDefaults;
}

// The news database merges the update files at start-up, is saved and freed at exit, and tells the
// frame's command rules whether it is loaded and holds changed search texts.
void InstallNewsHooks()
{
    SetNewsMergeHost(&NewsDatabaseMergeHost());
    InstallNewsCells();
    SetGroupNewsFreer(FreeGroupNewsList);
    steps::UpperStartUpSteps().saveNewsDatabase = [] {
        NewsDatabase& news = TheNewsDatabase();
        if (news.loaded() && news.save(false) != SaveResult::Saved)
            OutputDebugText("News catalogue not saved at exit; the previous one stays");
        news.free();
        TheRealTimeNewsTable().clear();
    };
    steps::UpperStartUpSteps().newsCatalogueImage = [] {
        NewsDatabase& news = TheNewsDatabase();
        return news.loaded() ? NewsCatalogueImage(news.catalogue()) : std::vector<uint8_t>{};
    };
    FrameDialogs().newsLoaded = [] { return TheNewsDatabase().loaded(); };
    FrameDialogs().newsModified = [] {
        return TheNewsDatabase().loaded() && TheNewsDatabase().catalogue().header.u32(news_header::kSearchTextCount) > 0;
    };
}

// The intraday store answers the lists' row loader and the after-load question whether it exists.
void InstallIntradayHooks()
{
    SetIntradayRowLoader(RTShareHasIntraday);
    AfterLoad().intradayStoreExists = RTStoreExists;
    InstallIntradayCellSources();
    InstallFeedClient();
}

// After a load or an import the filters' candidates are rebuilt, which marks the filter-driven
// portfolio for refilling; a list showing it refills it through its filter.
void InstallDataMiningHooks()
{
    InstallColumnCatalogues(); // the criteria read list cells through the catalogue's templates
    CoreUpperHooks().initDataMiningGraph = [](DataMiningGraph& record) { DefaultDataMiningGraphSettings().Write(record); };
    AfterLoad().dataMining = RebuildFilterCandidates;
    SetFilterPortfolioFill([](Portfolio* portfolio) { FillFilterPortfolio(CurrentFilter(), portfolio); });
}


// The news catalogue whole, as its save writes it: the options in its header and the stories' marks
// (read, kept, to delete). The story texts are written as they merge. A catalogue loaded after the
// start counts as written as it was read.
void KeepNewsCatalogue()
{
    auto asRead = std::make_shared<std::vector<uint8_t>>();
    KeepStore({"News.dat",
               [asRead] {
                   NewsDatabase& news = TheNewsDatabase();
                   if (!news.loaded()) {
                       asRead->clear();
                       return std::vector<uint8_t>{};
                   }
                   std::vector<uint8_t> image = NewsCatalogueImage(news.catalogue());
                   if (asRead->empty())
                       *asRead = image;
                   return image;
               },
               [asRead](std::span<const uint8_t> image) {
                   NewsDatabase& news = TheNewsDatabase();
                   if (!news.loaded() || std::equal(image.begin(), image.end(), asRead->begin(), asRead->end()))
                       return SaveResult::Saved;
                   // The database tells of its own failed save; the keeper only remembers it.
                   if (news.save(false) != SaveResult::Saved)
                       return SaveResult::Skipped;
                   asRead->assign(image.begin(), image.end());
                   return SaveResult::Saved;
               },
               {}, {},
               [](std::span<const uint8_t> image) {
                   return std::vector<FileImage>{{kNewsCatalogueFile, std::vector<uint8_t>(image.begin(), image.end())}};
               }});
}

// Every store a user's work lives in, for the keeper to write when a command ends.
void InstallKeptStores()
{
    KeepCoreStores();
    KeepToolbarConfig();
    KeepPortfolios();
    KeepNewsCatalogue();
}

} // namespace

void InstallLayerHooks()
{
    InstallKeptStores();
    InstallDataMiningHooks();
    InstallCoreHooks();
    InstallStartUpSteps();
    InstallIntradayHooks();
    InstallNewsHooks();
    GetPortfolioRoutineHooks().refreshGroup = [](ShareList* list) { UpdateViewGroup(list, -1, false, false); };
    GetPortfolioRoutineHooks().portfolioDeleted = [](uint16_t number) { TheRTMarketTable().RemoveShare(number); };
    AfterLoad().marketTable = [] {
        TheRTMarketTable().NameSources([](uint16_t number) -> std::optional<std::string> {
            const Portfolio* p = FindPortfolioByNumber(number);
            return p ? std::optional<std::string>(p->name.c_str()) : std::nullopt;
        });
    };
    GetAlarmPortfolioHooks().moveTest = ProgramMoveTest;
    GetAlarmPortfolioHooks().shareAlarms = ReadStoredShareAlarms;
    GetAlarmPortfolioHooks().dealing = ProgramShareDealing;
    // The company's web and e-mail addresses (columns 113 and 114) as the list tables show them.
    FrameDialogs().shareColumnText = [](const RecordCursor& share, int column) {
        return FormatShareField(share, uint32_t(column));
    };
    // A load or an import brings new prices: every breadth series is built again when next drawn.
    AfterLoad().portfolioSeries = [] { SeriesCache().Clear(); };
    // A changed portfolio's breadth entry is dropped, so the pane that shows it counts the
    // portfolio's present shares again when it next rebuilds.
    PortfolioChangeListener() = [](const Portfolio* portfolio) {
        if (!portfolio) {
            SeriesCache().Clear();
            return;
        }
        SeriesCache().InvalidatePortfolio(*portfolio);
        TheRTMarketTable().ForgetPortfolio(portfolio->number);
    };
}

} // namespace qv
