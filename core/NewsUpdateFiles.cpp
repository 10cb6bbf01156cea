// News update files waiting in the data folder: finding them, checking them and handing them to the
// news database's merge, deleting a file only once it has been merged.
#include "core/NewsUpdateFiles.h"

#include "core/ReadersWriterLock.h"
#include "platform/DebugOutput.h"
#include "platform/FileOps.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"

namespace qv {

namespace {

// One host that stays alive for the whole run, so `CurrentHost` always has something to point at
// and a null passed to `SetNewsMergeHost` can fall back to it.
NewsMergeHost& StandInHost()
{
    static NewsMergeHost host;
    return host;
}

// A reference to the stored pointer, so `SetNewsMergeHost` can assign through it; every pass reads
// the host from here.
NewsMergeHost*& CurrentHost()
{
    static NewsMergeHost* host = &StandInHost();
    return host;
}

// Capitalises ASCII letters only; other bytes pass unchanged, so the name test is case-blind
// without depending on locale.
char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Holds the host's exclusive lock for its lifetime, so `unlock` runs on every way out of the
// merge, an exception included.
class ExclusiveNewsLock {
public:
    explicit ExclusiveNewsLock(NewsMergeHost& host) : host_(host) { host_.lockExclusive(); }
    ~ExclusiveNewsLock() { host_.unlock(); }
    ExclusiveNewsLock(const ExclusiveNewsLock&) = delete;
    ExclusiveNewsLock& operator=(const ExclusiveNewsLock&) = delete;

private:
    NewsMergeHost& host_;
};

// One message for the pass: each file is set aside once and not tried again.
void ReportSetAside(const std::vector<std::string>& names)
{
    if (names.empty())
        return;
    std::string text = names.size() == 1 ? "A news update file could not be read and was not merged:\n"
                                          : "These news update files could not be read and were not merged:\n";
    for (const std::string& name : names)
        text += "\n" + name + " (kept unchanged as " + name + ".bad)";
    ShowMessage(text, {}, MsgButtons::Ok, MsgIcon::Exclamation);
}

// The merge itself, under the news lock held exclusively: the merge writes the news database.
NewsUpdateOutcome MergeUnderLock(NewsMergeHost& host, bool loadDatabase)
{
    // The lock is taken before the database is loaded and the files are listed, and it is held
    // until after the set-aside message.
    ExclusiveNewsLock lock(host);
    if (loadDatabase)
        host.loadNewsDatabase();
    NewsUpdateOutcome outcome;
    std::vector<std::string> setAside;
    for (const std::filesystem::path& file : FindNewsUpdateFiles()) {
        ++outcome.found;
        std::string name = file.filename().string();
        NewsMergeResult result = host.mergeNewsUpdate(name, file.parent_path());
        // A damaged file is counted and reported but not deleted; the merge has already renamed
        // it.
        if (result == NewsMergeResult::SetAside) {
            ++outcome.setAside;
            OutputDebugText("News update " + name + " damaged; set aside");
            setAside.push_back(name);
            continue;
        }
        if (result != NewsMergeResult::Merged) {
            ++outcome.kept;
            OutputDebugText("News update " + name + " not merged; kept");
            continue;
        }
        ++outcome.merged;
        // Only a merged file is deleted. One that cannot be deleted is still counted as merged and
        // is only logged.
        if (!ForceDelete(file))
            OutputDebugText("News update " + name + " merged but could not be deleted");
    }
    ReportSetAside(setAside);
    return outcome;
}

NewsUpdateOutcome RunPass(bool loadDatabase)
{
    // The host is read once, so the whole pass uses the same host even if another is installed
    // meanwhile.
    NewsMergeHost& host = *CurrentHost();
    // Progress is shown before the lock is taken and ended after it is released.
    host.showProgress("Creating List");
    NewsUpdateOutcome outcome = MergeUnderLock(host, loadDatabase);
    host.endProgress();
    return outcome;
}

} // namespace

NewsMergeHost* SetNewsMergeHost(NewsMergeHost* host)
{
    NewsMergeHost* previous = CurrentHost();
    CurrentHost() = host ? host : &StandInHost();
    return previous == &StandInHost() ? nullptr : previous;
}

bool IsNewsUpdateFileName(std::string_view name)
{
    // The length is checked first, so the fixed offsets below stay inside the name. For example,
    // "n1234567.upd" passes, and "N123.UPD" fails on its length.
    if (name.size() != 11 || Upper(name[0]) != 'N')
        return false;
    std::string_view extension = name.substr(7);
    return extension[0] == '.' && Upper(extension[1]) == 'U' && Upper(extension[2]) == 'P' &&
           Upper(extension[3]) == 'D';
}

std::vector<std::filesystem::path> FindNewsUpdateFiles()
{
    std::filesystem::path folder = AppPath("data");
    std::vector<std::filesystem::path> files;
    for (const std::string& name : FindFiles(folder, "*.upd")) {
        std::error_code error;
        std::filesystem::path path = folder / name;
        if (IsNewsUpdateFileName(name) && std::filesystem::is_regular_file(path, error))
            files.push_back(path);
    }
    return files;
}

NewsUpdateOutcome ApplyNewsUpdateFiles() { return RunPass(true); }

NewsUpdateOutcome MergeWaitingNewsUpdates()
{
    // A pass that could not take the lock, or that would find no file, returns all-zero counts
    // without showing any progress.
    if (NewsLock().WriterHolds() || NewsLock().Readers() > 0 || FindNewsUpdateFiles().empty())
        return {};
    return RunPass(false);
}

} // namespace qv
