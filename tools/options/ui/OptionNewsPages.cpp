// The News page, which edits the news header's fields, and the special edition's page.
#include "tools/options/ui/OptionPages.h"

#include "core/ConfigState.h"
#include "core/SystemDate.h"
#include "core/VexaEdition.h"
#include "lists/ui/ColumnDialogs.h"
#include "news/NewsDatabase.h"
#include "platform/qt/QtText.h"
#include "shell/ui/DateEdit.h"
#include "shell/ui/RefusedKey.h"
#include "shell/ui/ToolbarImages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>
#include <vector>

namespace qv {

namespace {

constexpr int kSearchWeeksMin = 1;
constexpr int kSearchWeeksMax = 999;
constexpr double kPurgeSizeMin = 0.25;
constexpr double kPurgeSizeMax = 600;

QGroupBox* Box(const char* title, QWidget* parent) { return new QGroupBox(QString::fromLatin1(title), parent); }

// The story files "data\News\*.dat" and the database's three blocks in memory.
uint64_t NewsSpaceUsed(const NewsDatabase& news)
{
    namespace fs = std::filesystem;
    uint64_t total = 0;
    std::error_code ec;
    // The error code ends the loop on the first failure instead of throwing. Whatever had been
    // summed by then is still returned.
    for (fs::directory_iterator it(NewsDatabase::NewsFolder(), ec), end; !ec && it != end; it.increment(ec)) {
        // The extension is lowercased, so ".DAT" and ".Dat" are counted like ".dat".
        std::string ext = it->path().extension().string();
        for (char& c : ext)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        if (ext == ".dat" && it->is_regular_file(ec))
            total += it->file_size(ec);
    }
    const NewsCatalogue& c = news.catalogue();
    // The hash table is counted as four bytes per entry; the header and search texts by their
    // sizes.
    return total + c.header.size() + c.hashTable.size() * sizeof(uint32_t) + c.searchTexts.size();
}

// Sizes are shown with two decimals, e.g. 0.25 shows as "0.25".
QString SizeText(double mb) { return FigureText(mb, 2); }

// The program takes in no news updates, so nothing triggers a daily, weekly or monthly purge or a
// daily space check; the news window's purge is the one that runs.
constexpr const char* kNoTimedPurgeNote =
    "News is not updated by this program, so no purge or disk space check runs by itself: the frequency "
    "and the space limit are kept but not used. Purge from the news window.";

} // namespace

// ---- News

COptionNews::COptionNews(QWidget* parent) : COptionPage(OptionPage::News, parent)
{
    NewsDatabase& news = TheNewsDatabase();
    // Without a loaded database the page shows default values; the constructor then greys the
    // whole page, and Commit writes nothing.
    const NewsPageValues v = news.loaded() ? ReadNewsPage(news.catalogue().header) : NewsPageValues{};
    method_ = Group({Radio(0, "Do not update news"), Radio(0, "Update news for latest day only"),
                     Radio(0, "Update all news since")},
                    v.method);
    // A stored date of 0 shows today instead. The stored value is kept so that Commit can write
    // the 0 back if the date is left untouched.
    sinceStored_ = v.since;
    sinceShown_ = v.since ? v.since : GetTodayDate(0);
    since_ = MakeDialogDateField(this, 2281, sinceShown_, "since");
    purge_ = Group({Radio(0, "Automatic purge"), Radio(0, "Remind me to purge"), Radio(0, "Manual purge")}, v.purge);
    frequency_ = Group({Radio(0, "daily"), Radio(0, "weekly"), Radio(0, "monthly")}, v.frequency);
    showLatest_ = Check(0, "Show the latest news after each update", v.showLatest);
    showLatest_->setObjectName(QStringLiteral("showLatest"));
    fullSearch_ = Check(0, "Use full search for 'Share's news \\' selection.", v.fullSearch);
    fullSearch_->setObjectName(QStringLiteral("fullSearch"));
    checkSpace_ = Check(0, "Check news disk space daily", v.checkSpace);
    checkSpace_->setObjectName(QStringLiteral("checkSpace"));
    limit_ = Check(0, "Limit search to the last", v.limitSearch);
    limit_->setObjectName(QStringLiteral("limit"));
    weeks_ = WholeEdit(0, v.weeks, kSearchWeeksMin, kSearchWeeksMax);
    weeks_->setObjectName(QStringLiteral("weeks"));
    size_ = Edit(0, SizeText(v.sizeMb));
    TakeNumber(*size_, kPurgeSizeMin, kPurgeSizeMax, 2);
    size_->setObjectName(QStringLiteral("size"));
    purgeLabel_ = new QLabel(this);
    purgeLabel_->setObjectName(QStringLiteral("purgeLabel"));
    sizeLabel_ = new QLabel(this);
    sizeLabel_->setObjectName(QStringLiteral("sizeLabel"));
    space_ = new QLabel(QString::fromLatin1(NewsSpaceText(news.loaded() ? NewsSpaceUsed(news) : 0)), this);
    space_->setObjectName(QStringLiteral("space"));
    // Object names are picked by each button's group id, so the ids must run 0 to 2 in each group.
    const char* groups[][3] = {{"method0", "method1", "method2"}, {"purge0", "purge1", "purge2"}, {"daily", "weekly", "monthly"}};
    int g = 0;
    for (QButtonGroup* group : {method_, purge_, frequency_}) {
        for (QAbstractButton* b : group->buttons())
            b->setObjectName(QString::fromLatin1(groups[g][group->id(b)]));
        ++g;
    }

    auto* layout = new QVBoxLayout(this);
    auto* update = Box("Update", this);
    auto* updateGrid = new QGridLayout(update);
    int row = 0;
    for (QAbstractButton* b : method_->buttons())
        updateGrid->addWidget(b, row++, 0);
    // The date field goes beside the third method button (row 2), the "since" choice it belongs
    // to.
    updateGrid->addWidget(since_, 2, 1);
    updateGrid->addWidget(showLatest_, row, 0, 1, 2);
    layout->addWidget(update);
    auto* purge = Box("Purge", this);
    auto* purgeGrid = new QGridLayout(purge);
    row = 0;
    for (QAbstractButton* b : purge_->buttons())
        purgeGrid->addWidget(b, row++, 0);
    purgeGrid->addWidget(purgeLabel_, 0, 1);
    auto* frequencies = new QHBoxLayout;
    for (QAbstractButton* b : frequency_->buttons())
        frequencies->addWidget(b);
    purgeGrid->addLayout(frequencies, 1, 1);
    // After the three purge radios, row is 3, so the space check box sits on the fourth row and
    // the size row on the fifth.
    purgeGrid->addWidget(checkSpace_, row++, 0);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(sizeLabel_);
    sizeRow->addWidget(size_);
    sizeRow->addWidget(new QLabel(QStringLiteral("Mb"), purge));
    purgeGrid->addLayout(sizeRow, row++, 0, 1, 2);
    purgeGrid->addWidget(new QLabel(QStringLiteral("News currently uses"), purge), row, 0);
    purgeGrid->addWidget(space_, row++, 1);
    auto* idle = new QLabel(QString::fromLatin1(kNoTimedPurgeNote), purge);
    idle->setObjectName(QStringLiteral("noTimedPurge"));
    idle->setWordWrap(true);
    purgeGrid->addWidget(idle, row, 0, 1, 2);
    layout->addWidget(purge);
    auto* search = Box("Search", this);
    auto* searchGrid = new QGridLayout(search);
    searchGrid->addWidget(fullSearch_, 0, 0, 1, 3);
    searchGrid->addWidget(limit_, 1, 0);
    searchGrid->addWidget(weeks_, 1, 1);
    searchGrid->addWidget(new QLabel(QStringLiteral("weeks"), search), 1, 2);
    layout->addWidget(search);
    layout->addStretch(1);

    // Clicks in the method and purge groups, and toggles of the space and limit boxes, re-run
    // Enable. The frequency group is not connected because Enable keeps it greyed.
    for (QButtonGroup* group : {method_, purge_})
        connect(group, &QButtonGroup::idClicked, this, [this] { Enable(); });
    for (QCheckBox* box : {checkSpace_, limit_})
        connect(box, &QCheckBox::toggled, this, [this] { Enable(); });
    Enable();
    // With no news database loaded, the whole page is greyed; Validate and Commit then return at
    // once.
    setEnabled(news.loaded());
}

void COptionNews::Enable()
{
    const int purge = purge_->checkedId();
    // The two label texts depend on the chosen purge mode: the first goes beside the frequency
    // radios, the second before the size field.
    const auto labels = PurgeLabels(uint8_t(purge));
    purgeLabel_->setText(QString::fromLatin1(labels[0]));
    sizeLabel_->setText(QString::fromLatin1(labels[1]));
    // No purge or space check runs on a timer here (see the note): their settings are kept, greyed.
    for (QAbstractButton* b : frequency_->buttons())
        b->setEnabled(false);
    purgeLabel_->setEnabled(false);
    checkSpace_->setEnabled(false);
    sizeLabel_->setEnabled(false);
    size_->setEnabled(false);
    // Weeks is live only while the search limit is ticked. The date is live only for "Update all
    // news since" (id 2).
    weeks_->setEnabled(limit_->isChecked());
    since_->EnableWindow(method_->checkedId() == 2);
}

bool COptionNews::Validate()
{
    if (!TheNewsDatabase().loaded())
        return true;
    // Greyed fields are skipped. Since Enable keeps the size field greyed, only the weeks check
    // can fail here.
    return (!weeks_->isEnabled() || CheckWholeField(weeks_, kSearchWeeksMin, kSearchWeeksMax)) &&
           (!size_->isEnabled() || CheckRealField(size_, kPurgeSizeMin, kPurgeSizeMax));
}

void COptionNews::Commit()
{
    NewsDatabase& news = TheNewsDatabase();
    if (!news.loaded())
        return;
    NewsHeader& header = news.catalogue().header;
    // The page values are read from the header first, so fields this page leaves alone go back
    // unchanged.
    NewsPageValues v = ReadNewsPage(header);
    v.method = uint8_t(std::max(0, method_->checkedId()));
    v.purge = uint8_t(std::max(0, purge_->checkedId()));
    v.frequency = uint8_t(std::max(0, frequency_->checkedId()));
    v.showLatest = showLatest_->isChecked();
    v.fullSearch = fullSearch_->isChecked();
    v.checkSpace = checkSpace_->isChecked();
    v.limitSearch = limit_->isChecked();
    // A date that reads as 0 from the field falls back to the field's held date.
    const PackedDate typed = since_->ReadDate();
    const PackedDate since = typed ? typed : since_->date;
    // An unchanged date writes back what was stored. Example: stored 0 is shown as today; if today
    // is committed, 0 is written again rather than today's date.
    v.since = since == sinceShown_ ? sinceStored_ : since;
    // Weeks and size are taken only from live fields. Otherwise the values read from the header
    // stay.
    if (weeks_->isEnabled())
        v.weeks = uint16_t(ReadWholeNumberField(*weeks_));
    if (size_->isEnabled())
        v.sizeMb = ReadNumberField(*size_);
    WriteNewsPage(header, v);
}

// ---- The special edition

int& COptionVexa::AppliedCount()
{
    // One counter shared by every instance of the page, raised once for each Commit whose apply
    // succeeds.
    static int count = 0;
    return count;
}

COptionVexa::COptionVexa(QWidget* parent)
    : COptionPage(OptionPage::Vexa, parent), before_(StoredEditionChoice()), choice_(before_)
{
    enabled_ = Check(0, "Enable Ludrin Ossery Special Edition", before_.enabled);
    enabled_->setObjectName(QStringLiteral("enabled"));
    tables_ = new QListWidget(this);
    tables_->setObjectName(QStringLiteral("tables"));
    // Tables take one slot; graphs take several, and GraphChanged trims them to the two kept in
    // choice_.
    tables_->setSelectionMode(QAbstractItemView::SingleSelection);
    graphs_ = new QListWidget(this);
    graphs_->setObjectName(QStringLiteral("graphs"));
    graphs_->setSelectionMode(QAbstractItemView::MultiSelection);
    // The lists are filled before the selection signals are connected, so the selections made
    // while filling do not change choice_.
    FillLists();

    auto* layout = new QGridLayout(this);
    layout->addWidget(enabled_, 0, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("List table (1 item)"), this), 1, 0);
    layout->addWidget(new QLabel(QStringLiteral("Graph Settings (2 items)"), this), 1, 1);
    layout->addWidget(tables_, 2, 0);
    layout->addWidget(graphs_, 2, 1);

    connect(tables_, &QListWidget::itemSelectionChanged, this, [this] {
        const auto rows = tables_->selectionModel()->selectedRows();
        // An empty selection stores kNoSlot for the table.
        choice_.table = rows.isEmpty() ? kNoSlot : uint8_t(rows.front().row());
    });
    connect(graphs_, &QListWidget::itemSelectionChanged, this, [this] { GraphChanged(); });
}

void COptionVexa::FillLists()
{
    const bool enabled = before_.enabled;
    const ConfigState& config = Config();
    const bool applied = VexaSettingsApplied();
    for (size_t slot = 0; slot < kSettingSlots; ++slot) {
        const uint8_t s = uint8_t(slot);
        std::string table = config.listTables.designs[slot].name.value_or("");
        // While the edition is on, the replaced slot is marked "(replaced)". If its settings are
        // not yet applied, the edition's own name is shown in place of the configured one.
        if (enabled && s == before_.table)
            table = (applied ? table : std::string(VexaTableName())) + " (replaced)";
        tables_->addItem(FromCp1252(table));
        std::string graph = config.dailyGraphs.names[slot].value_or("");
        // which is 0 or 1 for the two chosen graph slots, and -1 for any other slot.
        const int which = s == before_.graphs[0] ? 0 : s == before_.graphs[1] ? 1 : -1;
        if (enabled && which >= 0)
            graph = (applied ? graph : std::string(VexaGraphName(which))) + " (replaced)";
        graphs_->addItem(FromCp1252(graph));
    }
    // Only slots inside the list are selected; kNoSlot or any other out-of-range value selects
    // nothing.
    if (before_.table < kSettingSlots)
        tables_->item(before_.table)->setSelected(true);
    for (uint8_t g : before_.graphs)
        if (g < kSettingSlots)
            graphs_->item(g)->setSelected(true);
}

// A third graph setting chosen drops the one chosen earliest. The list's selection is compared with
// the choice before either changes: a row still selected only because the list has not yet been
// told of the drop must not come back.
void COptionVexa::GraphChanged()
{
    std::vector<uint8_t> added, removed;
    for (int row = 0; row < graphs_->count(); ++row) {
        const uint8_t slot = uint8_t(row);
        const bool chosen = choice_.graphs[0] == slot || choice_.graphs[1] == slot;
        if (graphs_->item(row)->isSelected() && !chosen)
            added.push_back(slot);
        else if (!graphs_->item(row)->isSelected() && chosen)
            removed.push_back(slot);
    }
    // Drops are applied before additions, so a slot freed in the same change is cleared before a
    // new one is chosen.
    for (uint8_t slot : removed)
        ClearEditionGraph(choice_, slot);
    for (uint8_t slot : added)
        ChooseEditionGraph(choice_, slot);
    // The blocker stops the re-selection below from firing itemSelectionChanged and re-entering
    // this method.
    const QSignalBlocker block(graphs_);
    for (int row = 0; row < graphs_->count(); ++row) {
        const uint8_t slot = uint8_t(row);
        // The list is made to match choice_ exactly, which deselects a graph dropped by
        // ChooseEditionGraph.
        graphs_->item(row)->setSelected(choice_.graphs[0] == slot || choice_.graphs[1] == slot);
    }
}

void COptionVexa::Commit()
{
    choice_.enabled = enabled_->isChecked();
    // When the apply returns false, the counter and toolbar images are left alone.
    if (!ApplyEditionChoice(before_, choice_))
        return;
    ++AppliedCount();
    // The wide setting buttons name the settings now in place at once.
    MarkToolbarImagesStale();
}

} // namespace qv
