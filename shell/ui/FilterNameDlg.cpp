// The name dialog of filters and toolbars.
#include "shell/ui/FilterNameDlg.h"

#include "core/DMFilter.h"
#include "shell/ui/CaptionWidth.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

// ok_ is taken from the button box so that checkName and accept can test and grey it.
CFilterNameDlg::CFilterNameDlg(QWidget* parent)
    : QDialog(parent), prompt_(new QLabel(QStringLiteral("Enter the new name:"), this)), edit_(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Enter name of Filter"));
    edit_->setObjectName(QStringLiteral("1906"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setObjectName(QStringLiteral("1"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The check runs again on every text change, so OK's enabled state always follows the current
    // name.
    connect(edit_, &QLineEdit::textChanged, this, [this] { checkName(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt_);
    layout->addWidget(edit_);
    layout->addWidget(buttons);
}

void CFilterNameDlg::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::WindowTitleChange)
        return;
    // SetRenaming changes the caption, so the minimum width is computed again whenever the title
    // changes.
    setMinimumWidth(CaptionMinimumWidth(*this));
}

void CFilterNameDlg::SetPrompt(const QString& prompt) { prompt_->setText(prompt); }
void CFilterNameDlg::SetName(const QString& name) { edit_->setText(name); }
QString CFilterNameDlg::Name() const { return edit_->text(); }

void CFilterNameDlg::SetRenaming(bool renaming)
{
    setWindowTitle(renaming ? QStringLiteral("Edit Filter Name") : QStringLiteral("Enter Filter Name"));
}

void CFilterNameDlg::SetNameCheck(bool on)
{
    nameCheck_ = on;
    // The check runs at once, so OK matches the text already in the edit without waiting for the
    // next keystroke.
    checkName();
}

// Return or the default button can reach accept even while OK is greyed; this test keeps the
// dialog open then.
void CFilterNameDlg::accept()
{
    if (ok_->isEnabled())
        QDialog::accept();
}

void CFilterNameDlg::checkName()
{
    if (!nameCheck_) {
        ok_->setEnabled(true);
        return;
    }
    // The name is compared as Latin-1 bytes against the filter list. FindFilterPosition returns a
    // negative value when no filter has the name; an empty name is refused before the lookup.
    const std::string name = edit_->text().toLatin1().toStdString();
    ok_->setEnabled(!name.empty() && FindFilterPosition(name) < 0);
}

} // namespace qv
