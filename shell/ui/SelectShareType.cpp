// The share-type chooser.
#include "shell/ui/SelectShareType.h"

#include "core/RecordLookup.h"
#include "platform/qt/QtText.h"
#include "shell/ColumnFormatter.h"
#include "shell/ui/DialogHelp.h"
#include "shell/ui/ItemListBox.h"
#include "shell/ui/ModalDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace qv {
namespace {

// The chooser copies at most this many lines; any further lines passed in are dropped and cannot
// be chosen.
constexpr size_t kMostLines = 8;

QString LineText(const RecordCursor& cursor)
{
    // Each row reads "short name : share type", built from CP1252 field text and converted once as
    // a whole.
    return FromCp1252(FormatShareField(cursor, ColumnField::ShortName) + " : " +
                      FormatShareField(cursor, ColumnField::ShareType));
}

} // namespace

CSelectShareType::CSelectShareType(const std::vector<RecordCursor>& lines, QWidget* parent)
    : QDialog(parent), lines_(lines.begin(), lines.begin() + std::min(lines.size(), kMostLines))
{
    setObjectName("523");
    // The caption names the share from the first line's record. With no lines the name is empty,
    // and the list stays empty with no row selected.
    QString name = lines_.empty() ? QString() : FromCp1252(GetRecordName(lines_.front().record));
    setWindowTitle("Choose share type for " + name);
    auto* label = new QLabel("Click on share type required", this);
    // A name and type longer than the list is wide is cut; its tip shows it whole.
    list_ = new CItemListBox(this);
    list_->setObjectName("1351");
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (size_t i = 0; i < lines_.size(); ++i) {
        const QString text = LineText(lines_[i]);
        auto* item = new QListWidgetItem(text, list_);
        // Each item keeps its index into lines_. Line i is row i, so accept() can index lines_ by
        // the current row.
        item->setData(Qt::UserRole, int(i));
        list_->SetItem(int(i), text);
    }
    if (!lines_.empty())
        list_->setCurrentRow(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSelectShareType::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double-click goes through the same accept() as OK, so the row check applies to it too.
    connect(list_, &QListWidget::itemDoubleClicked, this, &CSelectShareType::accept);
    InstallDialogHelp(*this, 0);
}

int CSelectShareType::run() { return RunModalDialog(*this); }

void CSelectShareType::accept()
{
    // With no valid current row, the dialog simply stays open. chosen_ is set only on a real pick,
    // just before the dialog closes as Accepted.
    int row = list_->currentRow();
    if (row < 0 || size_t(row) >= lines_.size())
        return;
    chosen_ = lines_[size_t(row)];
    QDialog::accept();
}

} // namespace qv
