// The keeper's registry of stores, the images it last wrote and its one report of failed saves.
#include "core/StoreKeeper.h"

#include "core/SaveUnderWay.h"
#include "platform/MessageBox.h"

#include <algorithm>

namespace qv {

// Gives "Unable to save " plus the name and a full stop, adding the note about the previous file
// when it was kept.
std::string UnableToSaveText(const std::string& name, bool previousKept)
{
    return "Unable to save " + name + (previousKept ? ". The previous file has been kept." : ".");
}

// A store the running keeper tracks takes the result into its entry and nothing is shown here.
// Otherwise only Failed is reported.
void ReportOwnSave(const std::string& name, SaveResult result, bool previousKept)
{
    if (TheStoreKeeper().noteOwnSave(name, result) || result != SaveResult::Failed)
        return;
    ShowMessage(UnableToSaveText(name, previousKept), {}, MsgButtons::Ok, MsgIcon::Exclamation);
}

StoreKeeper& TheStoreKeeper()
{
    static StoreKeeper keeper;
    return keeper;
}

// The pointer stays valid only until entries_ changes in keep or forget.
StoreKeeper::Entry* StoreKeeper::find(const std::string& name)
{
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.store.name == name; });
    return it == entries_.end() ? nullptr : &*it;
}

const StoreKeeper::Entry* StoreKeeper::find(const std::string& name) const
{
    return const_cast<StoreKeeper*>(this)->find(name);
}

void StoreKeeper::takeBaseline(Entry& e)
{
    // Without a stored hook, the current image counts as what is on disk. The write count starts
    // again from 0.
    e.lastWritten = e.store.stored ? e.store.stored() : e.store.image();
    e.written = true;
    e.unsaved = false;
    e.givenUp = false;
    e.failureTold = false;
    e.writes = 0;
}

// An empty image has nothing to write.
bool StoreKeeper::ahead(const Entry& e, const std::vector<uint8_t>& image)
{
    if (image.empty())
        return false;
    return e.forced || !e.written || image != e.lastWritten;
}

void StoreKeeper::noteWritten(Entry& e, std::vector<uint8_t> image)
{
    e.lastWritten = std::move(image);
    e.written = true;
    e.forced = false;
    e.unsaved = false;
    e.failureTold = false;
    ++e.writes;
}

// The image stays ahead of the disk, so the next command tries again.
void StoreKeeper::noteUnsaved(Entry& e, SaveResult result)
{
    // failureTold limits a run of failures to one message, until a write succeeds or a new
    // baseline is taken. Without a fileThere hook, the previous file counts as not kept.
    e.unsaved = true;
    // A save given up at the low-space question was that command's one word on the store.
    if (result == SaveResult::Skipped) {
        e.givenUp = true;
        return;
    }
    if (e.failureTold)
        return;
    e.failureTold = true;
    const bool kept = e.store.fileThere && e.store.fileThere();
    ShowMessage(UnableToSaveText(e.store.name, kept), {}, MsgButtons::Ok, MsgIcon::Exclamation);
}

// A store with the same name replaces the old one but keeps its entry's flags and last image. A
// baseline is taken here only once the keeper has started; before that, start() takes them all.
void StoreKeeper::keep(KeptStore store)
{
    Entry* e = find(store.name);
    if (e) {
        e->store = std::move(store);
    } else {
        entries_.push_back(Entry{std::move(store)});
        e = &entries_.back();
    }
    if (on_)
        takeBaseline(*e);
}

void StoreKeeper::forget(const std::string& name)
{
    std::erase_if(entries_, [&](const Entry& e) { return e.store.name == name; });
}

void StoreKeeper::start()
{
    for (Entry& e : entries_)
        takeBaseline(e);
    on_ = true;
}

// The next pass writes this store even if its image is unchanged.
void StoreKeeper::markUnwritten(const std::string& name)
{
    if (Entry* e = find(name))
        e->forced = true;
}

void StoreKeeper::newCommand()
{
    for (Entry& e : entries_)
        e.givenUp = false;
}

// Returns false when the keeper is off or the store unknown, so the caller reports the result
// itself. Saved leaves the entry as it was.
bool StoreKeeper::noteOwnSave(const std::string& name, SaveResult result)
{
    Entry* e = on_ ? find(name) : nullptr;
    if (!e)
        return false;
    if (result == SaveResult::Skipped) {
        e->unsaved = true;
        e->givenUp = true;
    } else if (result == SaveResult::Failed) {
        e->forced = true;
    }
    return true;
}

KeepOutcome StoreKeeper::keepChanged()
{
    KeepOutcome outcome;
    // A pass started while one runs, such as from a failure message's event loop, does nothing.
    // Passing clears the flag on every way out.
    if (!on_ || passing_)
        return outcome;
    struct Passing {
        bool& flag;
        explicit Passing(bool& f) : flag(f) { flag = true; }
        ~Passing() { flag = false; }
    } passing(passing_);
    SaveUnderWayScope saving;
    for (Entry& e : entries_) {
        if (e.givenUp)
            continue;
        // Each store's image is taken once per pass and written only when it is ahead.
        std::vector<uint8_t> image = e.store.image();
        if (!ahead(e, image))
            continue;
        SaveResult result = e.store.write(image);
        if (result == SaveResult::Saved) {
            noteWritten(e, std::move(image));
            outcome.written.push_back(e.store.name);
        } else {
            noteUnsaved(e, result);
            outcome.unsaved.push_back(e.store.name);
        }
    }
    return outcome;
}

// Given-up stores are included, and each image is built afresh.
std::vector<std::string> StoreKeeper::aheadOfDisk() const
{
    std::vector<std::string> names;
    for (const Entry& e : entries_)
        if (ahead(e, e.store.image()))
            names.push_back(e.store.name);
    return names;
}

std::vector<std::string> StoreKeeper::unsaved() const
{
    std::vector<std::string> names;
    for (const Entry& e : entries_)
        if (e.unsaved)
            names.push_back(e.store.name);
    return names;
}

// Shows nothing when every store was saved.
void StoreKeeper::tellUnsavedAtExit() const
{
    std::string list;
    for (const std::string& name : unsaved())
        list += (list.empty() ? "" : ", ") + name;
    if (list.empty())
        return;
    ShowMessage("Changes to " + list + " could not be saved when they were made. The exit saves them again now.",
                {}, MsgButtons::Ok, MsgIcon::Exclamation);
}

std::vector<std::string> StoreKeeper::names() const
{
    std::vector<std::string> names;
    for (const Entry& e : entries_)
        names.push_back(e.store.name);
    return names;
}

// Counts this keeper's own writes since the last baseline; an unknown name gives 0.
uint64_t StoreKeeper::writeCount(const std::string& name) const
{
    const Entry* e = find(name);
    return e ? e->writes : 0;
}

bool StoreKeeper::diskHoldsLastKept(const std::string& name) const
{
    const Entry* e = find(name);
    // An untracked store, or one without an onDisk hook, counts as holding its last image.
    if (!e || !e->store.onDisk)
        return true;
    return e->written && e->store.onDisk() == e->lastWritten;
}

std::map<std::string, std::vector<uint8_t>> StoreKeeper::keptExitFiles() const
{
    std::map<std::string, std::vector<uint8_t>> files;
    for (const Entry& e : entries_) {
        if (!e.written || e.lastWritten.empty())
            continue;
        // Without an exitFiles hook, the last image goes out under the store's name. With one, the
        // hook splits it into files, and a later file overwrites an earlier one of the same name.
        if (!e.store.exitFiles) {
            files[e.store.name] = e.lastWritten;
            continue;
        }
        for (FileImage& file : e.store.exitFiles(e.lastWritten))
            files[file.name] = std::move(file.bytes);
    }
    return files;
}

} // namespace qv
