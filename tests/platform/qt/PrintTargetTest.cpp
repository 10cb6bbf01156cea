// A print to a file named where a pipe, a device or a folder stands: the print dialog refuses it
// before its own check opens the file, and the check after any dialog refuses it too.
#include "platform/qt/PrintTarget.h"

#include "devtools/lib/TempFolder.h"
#include "support/FakeMessageBox.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace qv;

namespace {

struct PlantedTargets {
    dev::TempFolder dir;
    PlantedTargets()
    {
        EXPECT_EQ(::mkfifo((dir / "pipe.pdf").c_str(), 0600), 0);
        std::filesystem::create_symlink("/dev/null", dir / "device.pdf");
        std::filesystem::create_directory(dir / "folder.pdf");
    }
    QString path(const char* name) const { return QString::fromStdString((dir / name).string()); }
};

} // namespace

// The Print button with a pipe named would otherwise wait in the dialog's own open of the file.
TEST(PrintTarget, ThePrintButtonRefusesAPipeADeviceOrAFolderAndTheDialogStaysOpen)
{
    PlantedTargets planted;
    test::FakeMessageBox boxes;
    for (const char* name : {"pipe.pdf", "device.pdf", "folder.pdf", "new.pdf"}) {
        const bool ordinary = std::string(name) == "new.pdf";
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(planted.path(name));
        CPrintDialog dialog(&printer, nullptr);
        dialog.show();
        auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
        ASSERT_TRUE(file && file->isEnabled()) << "the dialog prints to a file";
        file->setText(planted.path(name));
        const size_t before = boxes.shown().size();
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        EXPECT_EQ(dialog.result(), ordinary ? QDialog::Accepted : QDialog::Rejected) << name;
        EXPECT_EQ(dialog.isVisible(), !ordinary) << name;
        EXPECT_EQ(boxes.shown().size(), before + (ordinary ? 0 : 1)) << name;
        if (!ordinary && !boxes.shown().empty())
            EXPECT_EQ(boxes.texts().back(), "Unable to create file");
    }
    EXPECT_TRUE(std::filesystem::is_fifo(planted.dir / "pipe.pdf"));
}

// The file a printer was given some other way (the preview's own choice of file) is checked before
// it prints; an ordinary file or a new name passes.
TEST(PrintTarget, APrinterGivenAPipeADeviceOrAFolderDoesNotStart)
{
    PlantedTargets planted;
    test::FakeMessageBox boxes;
    QPrinter printer(QPrinter::HighResolution);
    EXPECT_TRUE(PrintTargetUsable(printer)) << "no file: the printer itself";
    for (const char* name : {"pipe.pdf", "device.pdf", "folder.pdf", "new.pdf"}) {
        printer.setOutputFileName(planted.path(name));
        EXPECT_EQ(PrintTargetUsable(printer), std::string(name) == "new.pdf") << name;
    }
    EXPECT_EQ(boxes.texts(), std::vector<std::string>(3, "Unable to create file"));
    EXPECT_TRUE(std::filesystem::is_fifo(planted.dir / "pipe.pdf"));
}

// The print dialog a preview makes for its own Print button is guarded as it shows.
TEST(PrintTarget, APreviewsPrintDialogRefusesAPipe)
{
    PlantedTargets planted;
    test::FakeMessageBox boxes;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(planted.path("pipe.pdf"));
    QPrintPreviewDialog preview(&printer);
    GuardPreviewPrinting(preview);
    auto* dialog = new QPrintDialog(&printer, &preview);
    dialog->show();
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Unable to create file"});
    EXPECT_TRUE(std::filesystem::is_fifo(planted.dir / "pipe.pdf"));
}
