// The real program started as a user would, offscreen with every box answered by its default: it
// reaches its main window over a demo folder, a second copy ends with code 3 (or goes on with
// "/m:57"), the files its exit writes are read back by the next start, and settings it changes are
// there at the next start.
#include "core/CashAccountFile.h"
#include "core/ConfigFormat.h"
#include "core/ConfigState.h"
#include "devtools/lib/ProgramFolder.h"
#include "platform/ByteOrder.h"
#include "devtools/lib/TempFolder.h"
#include "platform/Registry.h"
#include "shell/ProgramPassword.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <vector>

namespace {

const QString kProgram = QStringLiteral(QV_BINARY_DIR "/app/quorvantis");
const char* const kTips = QV_SOURCE_DIR "/resources/Quorvantis Zoze Tips.txt";

struct RunResult {
    int exitCode = -1;
    QString errors; // standard error: the boxes' texts and the tip
};

class ProgramRun : public ::testing::Test {
protected:
    ProgramRun()
    {
        std::filesystem::create_directories(folder / "run");
        std::filesystem::permissions(folder / "run", std::filesystem::perms::owner_all);
        EXPECT_TRUE(qv::dev::WriteProgramFolder(folder / "demo", kTips));
    }

    QProcess* Start(const QStringList& args, int autoExitMs, const QString& renderDir = {})
    {
        auto* process = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        env.insert(QStringLiteral("QV_AUTO_ANSWER"), QStringLiteral("1"));
        env.insert(QStringLiteral("QV_AUTO_EXIT_MS"), QString::number(autoExitMs));
        env.insert(QStringLiteral("QV_CONFIG_HOME"), QString::fromStdString((folder / "config").string()));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString((folder / "run").string()));
        env.remove(QStringLiteral("QV_RENDER_DIR"));
        for (const auto& [name, value] : extraEnv)
            env.insert(name, value);
        if (!renderDir.isEmpty())
            env.insert(QStringLiteral("QV_RENDER_DIR"), renderDir);
        process->setProcessEnvironment(env);
        process->setWorkingDirectory(QString::fromStdString((folder / "demo").string()));
        process->start(kProgram, args);
        EXPECT_TRUE(process->waitForStarted(60000));
        processes_.emplace_back(process);
        return process;
    }

    static RunResult Finish(QProcess* process)
    {
        EXPECT_TRUE(process->waitForFinished(60000));
        return {process->exitCode(), QString::fromLocal8Bit(process->readAllStandardError())};
    }

    RunResult Run(const QStringList& args = {}, int autoExitMs = 200, const QString& renderDir = {})
    {
        return Finish(Start(args, autoExitMs, renderDir));
    }

    static QByteArray Contents(const std::filesystem::path& file)
    {
        QFile in(QString::fromStdString(file.string()));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    static QString TipShown(const RunResult& run)
    {
        qsizetype at = run.errors.indexOf(QStringLiteral("Tip of the Day: "));
        return at < 0 ? QString() : run.errors.mid(at).section(QLatin1Char('\n'), 0, 0);
    }

    qv::dev::TempFolder folder{"qv-program"};
    QString platform = QStringLiteral("offscreen");
    std::map<QString, QString> extraEnv; // set for every later start

private:
    std::vector<std::unique_ptr<QProcess>> processes_;
};

} // namespace

TEST_F(ProgramRun, StartsOnTheDemoFolderAndSavesItsRenders)
{
    QString renders = QStringLiteral(QV_RENDER_DIR "/program");
    QDir(renders).removeRecursively();
    RunResult run = Run({}, 200, renders);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(QStringLiteral("Tip of the Day: "))) << run.errors.toStdString();
    EXPECT_TRUE(QFile::exists(renders + QStringLiteral("/splash.png")));
    EXPECT_TRUE(QFile::exists(renders + QStringLiteral("/main-window.png")));
    for (const char* saved : {"Quorva.cfg", "View.cfg", "Filter.cfg"})
        EXPECT_TRUE(std::filesystem::exists(folder / "demo" / saved)) << saved;

    RunResult quiet = Run({QStringLiteral("/nologo")});
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_FALSE(quiet.errors.contains(QStringLiteral("Tip of the Day: "))) << quiet.errors.toStdString();
}

TEST_F(ProgramRun, TheFilesTheExitWritesAreReadBackByTheNextStartWithoutABox)
{
    RunResult first = Run();
    EXPECT_EQ(first.exitCode, 0) << first.errors.toStdString();
    EXPECT_FALSE(first.errors.contains(QStringLiteral("[message]"))) << first.errors.toStdString();
    const std::filesystem::path demo = folder / "demo";
    const std::vector<std::filesystem::path> saved{"Quorva.cfg", "View.cfg",  "Filter.cfg",       "Graph.cfg",
                                                   "EditPrice.cfg", "data/Cash.dat", "data/Imports.dat"};
    std::vector<QByteArray> before;
    for (const std::filesystem::path& name : saved) {
        EXPECT_TRUE(std::filesystem::exists(demo / name)) << name;
        before.push_back(Contents(demo / name));
    }

    // Every box goes to standard error: the second start finds nothing to complain of, and writes
    // back what it read.
    RunResult second = Run();
    EXPECT_EQ(second.exitCode, 0) << second.errors.toStdString();
    EXPECT_FALSE(second.errors.contains(QStringLiteral("[message]"))) << second.errors.toStdString();
    for (size_t i : {size_t(0), size_t(2), size_t(5), size_t(6)})
        EXPECT_EQ(Contents(demo / saved[i]), before[i]) << saved[i];
    // The tip of the day moves on at each start.
    EXPECT_FALSE(TipShown(first).isEmpty());
    EXPECT_FALSE(TipShown(second).isEmpty());
    EXPECT_NE(TipShown(first), TipShown(second));
}

// A run killed after a cash entry leaves the interim copy beside the saved file: the next start
// reads the interim copy, and its exit saves it and removes it.
TEST_F(ProgramRun, ACashInterimCopyLeftByAKilledRunIsReadAndSavedByTheNextStart)
{
    ASSERT_EQ(Run().exitCode, 0);
    const std::filesystem::path data = folder / "demo" / "data";
    const QByteArray saved = Contents(data / "Cash.dat");
    qv::CashFileContents contents = qv::ReadCashFile(std::span(reinterpret_cast<const uint8_t*>(saved.data()),
                                                               size_t(saved.size())));
    ASSERT_FALSE(contents.accounts.empty());
    contents.accounts.front().name = "Entered since the last save";
    const std::vector<uint8_t> interim = qv::WriteCashFile(contents.accounts);
    std::ofstream(data / "Cash.new", std::ios::binary)
        .write(reinterpret_cast<const char*>(interim.data()), std::streamsize(interim.size()));

    RunResult run = Run();
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_FALSE(run.errors.contains(QStringLiteral("[message]"))) << run.errors.toStdString();
    EXPECT_FALSE(std::filesystem::exists(data / "Cash.new"));
    const QByteArray after = Contents(data / "Cash.dat");
    EXPECT_EQ(std::vector<uint8_t>(after.begin(), after.end()), interim);
}

TEST_F(ProgramRun, TheWindowPlacementOfOneRunIsThereAtTheNextStart)
{
    // The first run is placed by the command line; closing stores the place, and the next start,
    // told nothing, puts the window there instead of maximising it.
    QString firstRenders = QString::fromStdString((folder / "first").string());
    RunResult first = Run({QStringLiteral("/nologo"), QStringLiteral("/C:10,20,640,480")}, 200, firstRenders);
    EXPECT_EQ(first.exitCode, 0) << first.errors.toStdString();
    EXPECT_EQ(QImage(firstRenders + QStringLiteral("/main-window.png")).size(), QSize(640, 480));

    QString secondRenders = QString::fromStdString((folder / "second").string());
    RunResult second = Run({QStringLiteral("/nologo")}, 200, secondRenders);
    EXPECT_EQ(second.exitCode, 0) << second.errors.toStdString();
    EXPECT_EQ(QImage(secondRenders + QStringLiteral("/main-window.png")).size(), QSize(640, 480));
}

TEST_F(ProgramRun, ASecondCopyEndsWithCodeThreeAndGoesOnWithM57)
{
    QString renders = QString::fromStdString((folder / "first").string());
    QProcess* first = Start({QStringLiteral("/nologo")}, 600000, renders); // ended below
    // The first copy has its main window once it has saved the window's render.
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(renders + QStringLiteral("/main-window.png")) && waited.elapsed() < 120000) // a hang guard
        QThread::msleep(20);
    ASSERT_TRUE(QFile::exists(renders + QStringLiteral("/main-window.png")));

    RunResult second = Run({QStringLiteral("/nologo")});
    EXPECT_EQ(second.exitCode, 3);
    EXPECT_TRUE(second.errors.contains(QStringLiteral("A copy of Quorvantis is already running, loading or closing")))
        << second.errors.toStdString();

    RunResult told = Run({QStringLiteral("/nologo"), QStringLiteral("/m:57")});
    EXPECT_EQ(told.exitCode, 0) << told.errors.toStdString();
    EXPECT_TRUE(told.errors.contains(QStringLiteral("A copy of Quorvantis is already running")));

    first->terminate();
    Finish(first);
}

TEST_F(ProgramRun, TheResolutionAdviceCounterSurvivesARestart)
{
    // A 640 x 480 screen: the first start advises and counts; the next start remembers it.
    std::filesystem::path screens = folder / "screens.json";
    {
        std::ofstream out(screens);
        out << R"({"screens": [{"name": "narrow", "x": 0, "y": 0, "width": 640, "height": 480,
                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    }
    platform = QStringLiteral("offscreen:configfile=") + QString::fromStdString(screens.string());
    const QString advice = QStringLiteral("screen resolution of 800 x 600 or more");

    RunResult firstRun = Run({QStringLiteral("/nologo")});
    EXPECT_EQ(firstRun.exitCode, 0) << firstRun.errors.toStdString();
    EXPECT_TRUE(firstRun.errors.contains(advice)) << firstRun.errors.toStdString();

    RunResult secondRun = Run({QStringLiteral("/nologo")});
    EXPECT_EQ(secondRun.exitCode, 0);
    EXPECT_FALSE(secondRun.errors.contains(advice)) << secondRun.errors.toStdString();
}

TEST_F(ProgramRun, AProgramPasswordIsAskedBeforeTheMainWindowAndUnansweredEndsTheRun)
{
    QString renders = QString::fromStdString((folder / "locked").string());
    {
        qv::Registry registry(folder / "config" / "registry.ini");
        ASSERT_TRUE(
            registry.setString(qv::kPasswordSection, qv::kPasswordValue, qv::EncodePassword(qv::MakeOnFlag(5), "OPEN")));
    }
    RunResult locked = Run({QStringLiteral("/nologo")}, 200, renders);
    EXPECT_EQ(locked.exitCode, 5) << locked.errors.toStdString();
    EXPECT_TRUE(locked.errors.contains(QStringLiteral("Dialog: Please enter password"))) << locked.errors.toStdString();
    EXPECT_FALSE(QFile::exists(renders + QStringLiteral("/main-window.png")));
}

TEST_F(ProgramRun, AFirstStartAndTheNextShowTheSameDataWindow)
{
    // No configuration yet: the window shows its list's own source, not an empty pre-set portfolio,
    // and the exit stores no pre-set that the next start would show instead.
    const QString renders = QStringLiteral(QV_RENDER_DIR "/first-start");
    QDir(renders).removeRecursively();
    RunResult first = Run({QStringLiteral("/nologo")}, 400, renders + QStringLiteral("/first"));
    ASSERT_EQ(first.exitCode, 0) << first.errors.toStdString();
    RunResult second = Run({QStringLiteral("/nologo")}, 400, renders + QStringLiteral("/second"));
    ASSERT_EQ(second.exitCode, 0) << second.errors.toStdString();
    const QImage once(renders + QStringLiteral("/first/main-window.png"));
    const QImage again(renders + QStringLiteral("/second/main-window.png"));
    ASSERT_FALSE(once.isNull());
    EXPECT_EQ(once, again) << "the second start shows another window";
    // A chart of prices: the middle of the window holds the bars' ink, far more than the few letters
    // of "No price data" on an empty list's chart.
    int ink = 0, seen = 0;
    for (int y = once.height() / 4; y < once.height() / 2; y += 2)
        for (int x = once.width() / 8; x < once.width() * 3 / 4; x += 2, ++seen)
            ink += qGray(once.pixel(x, y)) < 128;
    EXPECT_GT(ink * 100, seen) << "the first window shows no prices";
    // The exit stored no current portfolio (-1 at offset 120 of the first option block).
    const QByteArray cfg = Contents(folder / "demo" / "Quorva.cfg");
    qv::ConfigState state;
    qv::ReadConfigImage(state, std::span(reinterpret_cast<const uint8_t*>(cfg.data()), size_t(cfg.size())), -1);
    EXPECT_EQ(qv::LoadU32(state.optionsA.data() + qv::OptionBlockA::kCurrentPortfolio), 0xFFFFFFFFu);
}

namespace {

// The damages of the table: bits flipped in the header's tag and version bytes, the file cut in half, as many
// random bytes, nothing at all.
enum class Damage { Flipped, Halved, Random, Empty };

QByteArray Damaged(const QByteArray& good, Damage damage)
{
    QByteArray bytes = good;
    std::mt19937 generator(uint32_t(good.size()));
    switch (damage) {
    case Damage::Flipped:
        for (qsizetype i : {0, 1, 4, 5})
            if (i < bytes.size())
                bytes[i] = char(bytes[i] ^ 0x21);
        return bytes;
    case Damage::Halved: return bytes.left(bytes.size() / 2);
    case Damage::Random:
        for (char& byte : bytes)
            byte = char(generator());
        return bytes;
    case Damage::Empty: break;
    }
    return {};
}

// The bytes a file was set aside with: "Quorva001.bad" beside "Quorva001.por", "RT1.bad" for the
// second of "RT.dat" and "RT.old", and the news keeps "News.dat.bad". Empty when none holds them.
QByteArray AsideWith(const std::filesystem::path& file, const QByteArray& bytes)
{
    std::vector<std::filesystem::path> names{file};
    names.front() += ".bad";
    for (const char* n : {"", "1", "2"})
        names.push_back(file.parent_path() / (file.stem().string() + n + ".bad"));
    for (const std::filesystem::path& name : names) {
        QFile in(QString::fromStdString(name.string()));
        if (in.open(QIODevice::ReadOnly) && in.readAll() == bytes)
            return bytes;
    }
    return "(not set aside)";
}

std::map<std::filesystem::path, QByteArray> FilesBelow(const std::filesystem::path& folder)
{
    std::map<std::filesystem::path, QByteArray> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) {
            QFile in(QString::fromStdString(entry.path().string()));
            files[std::filesystem::relative(entry.path(), folder)] = in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
        }
    return files;
}

// The newest intraday day file of the folder, the one an intraday start reads.
std::filesystem::path NewestDayFile(const std::filesystem::path& folder)
{
    std::filesystem::path newest;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".dat" && entry.path().filename() > newest.filename())
            newest = entry.path();
    return newest;
}

// One start of the table: the files it damages, how it starts, and whether it waits for the
// InfoCentre to file its documents (its first tick reads the index and the settings).
struct DamagedStart {
    std::vector<std::filesystem::path> files;
    QStringList args;
    bool infoCentre = false;
};

} // namespace

// Every file the program reads at start or on opening a window, damaged in each of four ways: the
// program starts and ends as usual, tells of the file once, keeps it whole as ".bad" where the exit
// writes nothing over it, and loses no other file. Files whose messages do not bear on each other are
// damaged in the same start; the interim copies, there only between a change and the exit, are made
// from the saved files. The second start runs with the intraday store (against no feed) and until
// the InfoCentre has filed its documents.
TEST_F(ProgramRun, EveryDamagedFileIsToldAndKeptAsideAndNothingElseIsLost)
{
    const std::filesystem::path demo = folder / "demo", config = folder / "config";
    const std::filesystem::path content = demo / "data" / "Content";
    // The demo's portfolios (two and a group of both) with their cash account, and an InfoCentre
    // category switched off.
    const std::string portfolios = std::string(QV_BINARY_DIR "/devtools/qvtool demo-portfolios ") + demo.string() +
                                   " > /dev/null";
    ASSERT_EQ(std::system(portfolios.c_str()), 0);
    std::filesystem::create_directories(content);
    std::ofstream(content / "disabled_categories.txt") << "Newsletters\n";
    extraEnv = {{QStringLiteral("QV_FEED_SERVER"), QStringLiteral("127.0.0.1:9")}};
    const auto withInfoCentre = [this](bool wait) {
        if (wait)
            extraEnv[QStringLiteral("QV_SCRIPTED_USE")] = QStringLiteral("infocentre-filed");
        else
            extraEnv.erase(QStringLiteral("QV_SCRIPTED_USE"));
    };
    withInfoCentre(true);
    ASSERT_EQ(Run({QStringLiteral("/nologo")}, 600000).exitCode, 0);
    ASSERT_TRUE(std::filesystem::exists(content / "index.dat"));
    const std::filesystem::path pristine = folder / "pristine";
    std::filesystem::create_directories(pristine);
    for (const char* part : {"demo", "config"})
        std::filesystem::copy(folder / part, pristine / part, std::filesystem::copy_options::recursive);
    const std::vector<DamagedStart> starts{
        {{demo / "Quorva.cfg", demo / "View.cfg", demo / "Graph.cfg", demo / "Filter.cfg", demo / "Toolbar.cfg",
          demo / "Quorva000.por", demo / "Quorva001.por", demo / "Quorva002.por", demo / "data" / "Cash.dat",
          demo / "data" / "Imports.dat", demo / "data" / "News.dat", config / "registry.ini"},
         {QStringLiteral("/nologo")},
         false},
        {{demo / "Quorva.new", demo / "Quorva001.new", demo / "EditPrice.cfg", demo / "data" / "Cash.new",
          content / "index.dat", content / "disabled_categories.txt", demo / "data" / "RT.dat",
          demo / "data" / "RT.old", NewestDayFile(demo / "data" / "RT")},
         {QStringLiteral("/nologo"), QStringLiteral("/RT")},
         true},
    };
    for (Damage damage : {Damage::Flipped, Damage::Halved, Damage::Random, Damage::Empty}) {
        for (const DamagedStart& start : starts) {
            for (const char* part : {"demo", "config"}) {
                std::filesystem::remove_all(folder / part);
                std::filesystem::copy(pristine / part, folder / part, std::filesystem::copy_options::recursive);
            }
            // The interim copies outrank the saved files: they are there only when they are damaged.
            if (start.infoCentre) {
                std::filesystem::copy_file(demo / "Quorva.cfg", demo / "Quorva.new");
                std::filesystem::copy_file(demo / "Quorva001.por", demo / "Quorva001.new");
                std::filesystem::copy_file(demo / "data" / "Cash.dat", demo / "data" / "Cash.new");
            }
            const auto before = FilesBelow(demo);
            std::map<std::filesystem::path, QByteArray> damaged;
            for (const std::filesystem::path& file : start.files) {
                if (!std::filesystem::exists(file)) {
                    std::string all;
                    for (const auto& [name, bytes] : before)
                        all += name.string() + " ";
                    FAIL() << file << " missing; there: " << all;
                }
                damaged[file] = Damaged(Contents(file), damage);
                std::ofstream(file, std::ios::binary | std::ios::trunc)
                    .write(damaged[file].constData(), std::streamsize(damaged[file].size()));
            }
            const std::string what = "damage " + std::to_string(int(damage)) + " of " + start.files.front().filename().string();
            withInfoCentre(start.infoCentre);
            RunResult run = Run(start.args, start.infoCentre ? 600000 : 200);
            ASSERT_EQ(run.exitCode, 0) << what << run.errors.toStdString();
            const std::string errors = run.errors.toStdString();
            qsizetype told = 0;
            for (const auto& [file, bytes] : damaged) {
                const std::string name = file.filename().string();
                // The InfoCentre settings are a list of category names, one a line, with nothing that
                // could tell a damaged line from a name: a line that names no category switches nothing
                // off and is dropped at the settings' next OK. The file is read as it stands, never
                // written by a start or the exit, and so kept as it is.
                if (name == "disabled_categories.txt") {
                    EXPECT_EQ(Contents(file), bytes) << what << ": " << file << " as it was\n" << errors;
                    continue;
                }
                // An empty settings text holds nothing to lose and is read as no settings.
                if (bytes.isEmpty() && name == "registry.ini")
                    continue;
                ++told;
                EXPECT_EQ(AsideWith(file, bytes), bytes) << what << ": " << file << " kept whole\n" << errors;
            }
            // One box for each file: its own "... is damaged", or the message its kind has always had
            // ("Portfolio is badly formatted").
            EXPECT_EQ(run.errors.count(QStringLiteral("[message]")), told) << what << errors;
            const auto after = FilesBelow(demo);
            // A damaged news catalogue sets its story files aside with it ("DNews.dat.bad").
            for (const auto& [name, bytes] : before) {
                std::filesystem::path bad = name;
                bad += ".bad";
                if (damaged.count(demo / name) || name.extension() == ".new")
                    continue;
                EXPECT_TRUE(after.count(name) || after.count(bad)) << what << ": " << name << " lost";
            }
        }
    }
}
