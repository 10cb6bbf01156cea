// The InfoCentre's dialogs without the web engine: the contents on the demo library (boxes, nested
// sub-categories, "(Done)" and its refusal), the settings (the settings word, the ten category boxes
// and the survey box, the style sheet written only on a change), and the find and defer dialogs.
#include "infocentre/InCStore.h"
#include "infocentre/ui/HtmlCtrl.h"
#include "infocentre/ui/InCDeferDlg.h"
#include "infocentre/ui/InCFindDlg.h"
#include "infocentre/ui/InCMainDlg.h"
#include "infocentre/ui/InCSettingsDlg.h"

#include "devtools/lib/InfoCentreWriter.h"
#include "devtools/lib/TempFolder.h"
#include "platform/Clock.h"
#include "core/SaveProtocol.h"
#include "platform/FileOps.h"
#include "shell/TimerCallbacks.h"
#include "tests/support/FakeMessageBox.h"
#include "tests/support/PrivateRegistry.h"
#include "tests/support/ui/ControlById.h"
#include "tests/support/ui/Render.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <ctime>

using namespace qv;
using test::Control;

namespace {

namespace fs = std::filesystem;

// Exercises the InfoCentre dialogs on a temporary content folder without the web engine, finding
// controls by their numeric ids and saving a render of each dialog. A store loaded by the fixture
// feeds the contents and settings dialogs, while a recording host stands in for document windows,
// so a click on a document button shows up as a number in its list. The find and defer dialogs
// stand alone: find reports each search through a callback, and defer computes due times from a
// fixed start time and remembers its choice in a private registry.
struct NoWindow : InCDocumentWindow {
    void ReloadPage() override {}
};

// Records each requested document number and ignores the AutoView flag.
struct RecordingHost : InCStoreHost {
    std::vector<uint16_t> opened;
    std::unique_ptr<InCDocumentWindow> CreateDocumentWindow(CInCStore&, uint16_t n, const InCDocSummary&, bool) override
    {
        opened.push_back(n);
        return std::make_unique<NoWindow>();
    }
    void InfoCentreLoaded(bool) override {}
};

struct InCDialogs : ::testing::Test {
    dev::TempFolder folder{"incdialogs"};
    fs::path content = folder / "Content";
    test::PrivateRegistry registry;
    test::FakeMessageBox messages;
    RecordingHost host;

    void SetUp() override { ClearTimerCallbacks(); }
    void TearDown() override { ClearTimerCallbacks(); }

    // Loads a fresh store on the folder as it now stands; tests call it again after writing more
    // documents.
    std::unique_ptr<CInCStore> Store()
    {
        auto store = std::make_unique<CInCStore>(content, false, &host);
        EXPECT_TRUE(store->LoadIndex());
        return store;
    }
};

// Returns the local time at the given hour on one fixed day. tm_isdst -1 lets mktime decide
// daylight saving, and the defer tests compare due times against this value.
int64_t At(int hour)
{
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 10;
    t.tm_hour = hour;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

} // namespace

// A box per category; the newsletters' sub-category of two opens as a nested dialog; a done form's
// button says so and refuses to open, another document opens (not as AutoView).
TEST_F(InCDialogs, ContentsShowTheCategoriesAndRefuseADoneForm)
{
    ASSERT_TRUE(dev::WriteDemoInfoCentre(content));
    auto store = Store();
    // Marking form 30 done before the dialog opens gives its button the "(Done)" label.
    ASSERT_TRUE(store->SetEntryState(30, kInCFlagDone, CInCStore::Now()));

    CInCMainDlg contents(*store, "", std::nullopt, nullptr);
    EXPECT_EQ(contents.windowTitle(), "InfoCentre");
    // The demo categories fit on screen, so they appear as boxes rather than as one Document Types
    // list.
    EXPECT_FALSE(contents.ShowsDocumentTypes());
    QStringList boxes;
    for (QGroupBox* box : contents.findChildren<QGroupBox*>())
        boxes << box->title();
    EXPECT_TRUE(boxes.contains("Newsletters") && boxes.contains("Forms") && boxes.contains("Help")) << boxes.join(",").toStdString();
    EXPECT_EQ(contents.DocumentButton(10), nullptr) << "a sub-category of two is one button";
    EXPECT_NE(contents.findChild<QPushButton*>("6036"), nullptr);
    EXPECT_EQ(contents.findChild<QPushButton*>("6036")->text(), ". . .");
    test::SaveRender(test::RenderWidget(contents), "InCContentsDialog");

    QPushButton* form = contents.DocumentButton(30);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->text(), "Tell us about yourself (Done)");
    // A done form refuses to open: the user is told and no window is requested.
    form->click();
    ASSERT_EQ(messages.texts().size(), 1u);
    EXPECT_EQ(messages.texts()[0], "You have already filled in this form and may only do so once");
    EXPECT_TRUE(host.opened.empty());

    // Any other document opens through the host.
    contents.DocumentButton(20)->click();
    EXPECT_EQ(host.opened, std::vector<uint16_t>{20});

    // Passing a category gives a nested dialog that lists just its documents, titled "InfoCentre:
    // " followed by the given name.
    CInCCategory letters("2026");
    letters.documents = {{"Newsletter: January", 10, 0}, {"Newsletter: February", 11, 0}};
    CInCMainDlg nested(*store, "Contents", letters, nullptr);
    EXPECT_EQ(nested.windowTitle(), "InfoCentre: Contents");
    ASSERT_NE(nested.DocumentButton(11), nullptr);
    EXPECT_EQ(nested.DocumentButton(11)->text(), "Newsletter: February");
}

// Documents beyond what a box holds are paged by "More..." in the same places; categories beyond
// what the screen holds become one "Document Types" box of category buttons, each a nested dialog.
TEST_F(InCDialogs, ContentsPageLongBoxesAndListTypesWhenTheyDoNotFit)
{
    auto write = [this](uint16_t n, const std::string& category) {
        dev::InCDocumentSpec spec;
        spec.number = n;
        spec.title = "Document " + std::to_string(n);
        spec.category = category;
        spec.files = {"d" + std::to_string(n) + ".htm"};
        ASSERT_TRUE(dev::WriteInCDocument(content, spec));
    };
    // 120 documents in one category are more than a box shows, so the More button appears.
    for (uint16_t n = 1; n <= 120; ++n)
        write(n, "Long");
    {
        auto store = Store();
        CInCMainDlg contents(*store, "", std::nullopt, nullptr);
        QPushButton* more = Control<QPushButton>(contents, 1097);
        ASSERT_FALSE(more->isHidden());
        EXPECT_FALSE(contents.DocumentButton(1)->isHidden());
        EXPECT_TRUE(contents.DocumentButton(120)->isHidden());
        // Each click shows the next page, and the first page's buttons hide after the first click.
        more->click();
        EXPECT_TRUE(contents.DocumentButton(1)->isHidden());
        int shownPages = 1;
        // Clicks until the last document shows, giving up after 20 pages so a paging failure
        // cannot hang the test.
        while (contents.DocumentButton(120)->isHidden() && shownPages++ < 20)
            more->click();
        EXPECT_FALSE(contents.DocumentButton(120)->isHidden());
    }
    // Sixty more one-document categories exceed the screen, so the dialog switches to category
    // buttons whose labels are padded with spaces.
    for (uint16_t n = 200; n < 260; ++n)
        write(n, "Category " + std::to_string(n));
    auto store = Store();
    CInCMainDlg contents(*store, "", std::nullopt, nullptr);
    EXPECT_TRUE(contents.ShowsDocumentTypes());
    EXPECT_EQ(contents.DocumentButton(1), nullptr);
    QStringList labels;
    for (QPushButton* button : contents.findChildren<QPushButton*>())
        labels << button->text();
    EXPECT_TRUE(labels.contains(" Long ") && labels.contains(" Category 259 ")) << labels.join("|").toStdString();
}

// Twelve categories: the first ten are offered, checked unless disabled; OK writes the settings word,
// the cleared boxes and the survey line, and leaves "inc.css" alone unless the style changed.
TEST_F(InCDialogs, SettingsWriteTheWordTheDisabledCategoriesAndTheStyleOnlyOnAChange)
{
    for (uint16_t n = 1; n <= 12; ++n) {
        dev::InCDocumentSpec spec;
        spec.number = n;
        char name[16];
        std::snprintf(name, sizeof name, "Cat%02u", unsigned(n));
        spec.category = name;
        spec.files = {std::string(name) + ".htm"};
        ASSERT_TRUE(dev::WriteInCDocument(content, spec));
    }
    // Cat02 starts disabled, so its box, the second, starts cleared.
    ASSERT_TRUE(WriteDisabledCategories(content, {"Cat02"}));
    auto store = Store();
    const fs::path css = content / "inc.css";
    ASSERT_TRUE(fs::exists(css));
    // Backdating inc.css lets the test tell whether accepting rewrote it.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
    fs::last_write_time(css, old);

    {
        CInCSettingsDlg settings(*store, nullptr);
        // Boxes 4010 to 4019 show the first ten categories; Cat11 and Cat12 get none.
        for (int i = 0; i < 10; ++i) {
            auto* box = Control<QCheckBox>(settings, 4010 + i);
            EXPECT_FALSE(box->isHidden()) << i;
            EXPECT_EQ(box->text(), QString::asprintf("Cat%02d", i + 1));
            EXPECT_EQ(box->isChecked(), i != 1) << i;
        }
        EXPECT_TRUE(Control<QCheckBox>(settings, 3865)->isChecked());
        test::SaveRender(test::RenderWidget(settings), "InCSettingsDialog");
        // Checking 4008 and clearing 4009 give settings word 1. Clearing 4012 disables Cat03, and
        // clearing 3865 adds the survey category.
        Control<QCheckBox>(settings, 4008)->setChecked(true);
        Control<QCheckBox>(settings, 4009)->setChecked(false);
        Control<QCheckBox>(settings, 4012)->setChecked(false);
        Control<QCheckBox>(settings, 3865)->setChecked(false);
        settings.accept();
        // No style control moved, so the style sheet keeps its old write time.
        EXPECT_FALSE(settings.StyleChanged());
    }
    EXPECT_EQ(InfoCentreSettings(), 1);
    EXPECT_EQ(ReadDisabledCategories(content), (std::vector<std::string>{"Cat02", "Cat03", kSurveyCategory}));
    EXPECT_EQ(fs::last_write_time(css), old);

    CInCSettingsDlg settings(*store, nullptr);
    EXPECT_FALSE(Control<QCheckBox>(settings, 3865)->isChecked());
    // Checking 4009 raises the word to 3. Slider 4020 sets padding to 4, which counts as a style
    // change and rewrites inc.css.
    Control<QCheckBox>(settings, 4009)->setChecked(true);
    Control<QSlider>(settings, 4020)->setValue(4);
    settings.accept();
    EXPECT_TRUE(settings.StyleChanged());
    EXPECT_EQ(InfoCentreSettings(), 3);
    InCStyle written;
    ASSERT_TRUE(ReadIncCss(written, css));
    EXPECT_EQ(written.padding, 4);
}

// A disk that refuses the files: the longer list never cuts the old one short, the user is told, and
// the dialog stays open with the choices made, to be confirmed once there is room.
TEST_F(InCDialogs, SettingsTheDiskRefusesAreToldAndTheOldFilesKept)
{
    for (uint16_t n = 1; n <= 3; ++n) {
        dev::InCDocumentSpec spec;
        spec.number = n;
        spec.category = "Cat" + std::to_string(n);
        spec.files = {spec.category + ".htm"};
        ASSERT_TRUE(dev::WriteInCDocument(content, spec));
    }
    ASSERT_TRUE(WriteDisabledCategories(content, {"Cat1"}));
    auto store = Store();
    CInCSettingsDlg settings(*store, nullptr);
    Control<QCheckBox>(settings, 4011)->setChecked(false);
    Control<QCheckBox>(settings, 4012)->setChecked(false);
    Control<QSlider>(settings, 4020)->setValue(5);
    // The style sheet is written first: the first file opened is refused, then the second.
    struct Case {
        int refusedOpen;
        std::string told;
    };
    for (const Case& c : {Case{1, "Unable to save inc.css. The previous file has been kept."},
                          Case{2, "Unable to save disabled_categories.txt. The previous file has been kept."}}) {
        int opens = 0;
        // The hook fails only the chosen Open step; counting the opens lets each case refuse a
        // different file.
        SetSaveFaultHook([&](SaveStep step) { return step == SaveStep::Open && ++opens == c.refusedOpen; });
        settings.accept();
        SetSaveFaultHook({});
        // A refused save leaves the dialog Rejected and the disabled list unchanged.
        EXPECT_EQ(settings.result(), QDialog::Rejected) << c.told;
        ASSERT_FALSE(messages.texts().empty());
        EXPECT_EQ(messages.texts().back(), c.told);
        EXPECT_EQ(ReadDisabledCategories(content), std::vector<std::string>{"Cat1"}) << c.told;
    }
    // With the hook cleared, the same choices save: Cat2 and Cat3 join Cat1, and no further
    // message appears.
    settings.accept();
    EXPECT_EQ(settings.result(), QDialog::Accepted);
    EXPECT_EQ(ReadDisabledCategories(content), (std::vector<std::string>{"Cat1", "Cat2", "Cat3"}));
    EXPECT_EQ(messages.texts().size(), 2u);
}

TEST(InCFindDlg, SearchesWithTheChosenFlagsAndEndsInTheSelection)
{
    std::vector<std::pair<QString, uint32_t>> searches;
    // Each search reports its text and flag bits. The initial text "g" is placed with the cursor
    // at its end.
    CInCFindDlg find([&](const QString& text, uint32_t flags) { searches.emplace_back(text, flags); }, "g", nullptr);
    EXPECT_EQ(find.windowTitle(), "InfoCentre Find");
    EXPECT_EQ(find.edit()->text(), "g");
    EXPECT_EQ(find.edit()->cursorPosition(), 1);
    EXPECT_TRUE(Control<QRadioButton>(find, 3507)->isChecked());
    test::SaveRender(test::RenderWidget(find), "InCFindDialog");

    find.edit()->setText("gilt");
    // The first search uses the default choices and reports no flags.
    Control<QPushButton>(find, 3508)->click();
    // These three choices together give kFindUp, kFindWholeWord and kFindMatchCase.
    Control<QRadioButton>(find, 3506)->setChecked(true);
    Control<QCheckBox>(find, 3509)->setChecked(true);
    Control<QCheckBox>(find, 3510)->setChecked(true);
    Control<QPushButton>(find, 3508)->click();
    // Closing the dialog sends one more search whose flags are kFindInSelection alone.
    find.reject();
    ASSERT_EQ(searches.size(), 3u);
    EXPECT_EQ(searches[0], std::make_pair(QString("gilt"), 0u));
    EXPECT_EQ(searches[1], std::make_pair(QString("gilt"), kFindUp | kFindWholeWord | kFindMatchCase));
    EXPECT_EQ(searches[2].second, kFindInSelection);
}

// The basic form remembered "today" opens on "tomorrow" at 08:00, and turned advanced shows tomorrow
// at 10:00; the advanced one's "in 2 hours" at 14:00 is due at 16:00, and its form and choice are
// remembered.
TEST(InCDeferDlg, BasicAndAdvancedFormsAndTheRememberedWord)
{
    test::PrivateRegistry registry;
    // A remembered "today" makes the basic form open on tomorrow.
    RememberDeferWord(uint16_t(DeferChoice::Today));
    CInCDeferDlg basic(At(14), nullptr);
    EXPECT_FALSE(basic.Form().advanced);
    EXPECT_EQ(basic.Form().choice, DeferChoice::Tomorrow);
    EXPECT_TRUE(Control<QRadioButton>(basic, 3987)->isHidden() || !Control<QRadioButton>(basic, 3987)->isVisibleTo(&basic));
    // From 14:00, tomorrow at 08:00 is 18 hours on: 14 + 18 = 32, which is 08:00 the next day.
    EXPECT_EQ(basic.DueTime(), At(14) + 18 * 3600);
    test::SaveRender(test::RenderWidget(basic), "InCDeferDialogBasic");

    // Switching to the advanced form moves tomorrow's time to 10:00.
    Control<QPushButton>(basic, 3995)->click();
    EXPECT_TRUE(basic.Form().advanced);
    EXPECT_EQ(basic.Form().tomorrowMinutes, 10 * 60) << "the advanced form's tomorrow is at 10:00";
    Control<QRadioButton>(basic, 3987)->setChecked(true);
    // "In 2 hours" from 14:00 gives 16:00.
    Control<QSpinBox>(basic, 3992)->setValue(2);
    EXPECT_EQ(basic.DueTime(), At(16));
    basic.accept();
    // Accepting the advanced form stores the choice with 0x100 set alongside it.
    EXPECT_EQ(RememberedDeferWord(), 0x100 | uint16_t(DeferChoice::InHours));

    CInCDeferDlg advanced(At(14), nullptr);
    EXPECT_EQ(advanced.Form().choice, DeferChoice::InHours);
    // The new dialog restores the in-hours choice; the combo offers seven entries and sits on the
    // third.
    EXPECT_EQ(Control<QComboBox>(advanced, 3993)->count(), 7);
    EXPECT_EQ(Control<QComboBox>(advanced, 3993)->currentIndex(), 2);
    Control<QRadioButton>(advanced, 3991)->setChecked(true);
    // With 3991 chosen the dialog gives no due time.
    EXPECT_FALSE(advanced.DueTime());
    test::SaveRender(test::RenderWidget(advanced), "InCDeferDialogAdvanced");
}
