// The keeper of every file a user's work lives in: each store tells it how to make its image and how
// to write it, and when a command ends the keeper writes, through the crash-safe save, each store
// whose image differs from the one it last wrote, so that no command has to remember a save.
#pragma once

#include "core/SaveProtocol.h"

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace qv {

// One file as a save would write it: its name below the program folder (as its save plan gives it)
// and its bytes.
struct FileImage {
    std::string name;
    std::vector<uint8_t> bytes;
};

struct KeptStore {
    // The file as the user is told of it ("Filter.cfg").
    std::string name;
    // The bytes the store would write now. Empty: the store holds nothing to write, and its file
    // (or its absence) stays as it is.
    std::function<std::vector<uint8_t>()> image;
    // Writes the image through the crash-safe save; Skipped when the user gave the save up.
    std::function<SaveResult(std::span<const uint8_t> image)> write;
    // What is on disk now, in the image's form, taken when keeping starts. Without it the image at
    // that moment counts as written (the store was just read from its file).
    std::function<std::vector<uint8_t>()> stored;
    // What the file on disk holds now, in the image's form, for the check that a write reached it.
    std::function<std::vector<uint8_t>()> onDisk;
    // The files the exit's own save writes for the store, made from one of its images, for the
    // check that the exit writes nothing the keeper had not written. Without it the image is the
    // one file named as the store.
    std::function<std::vector<FileImage>(std::span<const uint8_t> image)> exitFiles = {};
    // Whether the store's file is on disk, asked after a failed write: only then is the user told
    // that the previous file has been kept. Without it no previous file is claimed.
    std::function<bool()> fileThere = {};
};

struct KeepOutcome {
    std::vector<std::string> written;
    std::vector<std::string> unsaved; // failed, or given up by the user
};

class StoreKeeper {
public:
    // Registers a store, replacing one of the same name.
    void keep(KeptStore store);
    void forget(const std::string& name);

    // Keeping starts once every file has been read (before then a write could put defaults over
    // the user's files) and stops before the exit's own saves.
    void start();
    void stop() { on_ = false; }
    bool keeping() const { return on_; }
    // Whether the store is written by the keeper now: a caller's own interim save of it would only
    // write, and fail, a second time in the same command.
    bool keepsNow(const std::string& name) const { return on_ && find(name) != nullptr; }

    // The store is written at the next keep even though its image may equal the one taken as
    // written (a start that made what it did not read); this holds across start().
    void markUnwritten(const std::string& name);

    // Writes each changed store once. A failed write is told in one message per store, and not
    // again until that store has been written; a save given up at the low-space question (the
    // question was the word on it) stays unsaved and is not tried again before the user's next
    // command. A pass is never entered from inside another (a question's loop, a store's write):
    // that call writes nothing.
    KeepOutcome keepChanged();
    // The user began a new command: a store given up at the question may be asked about again.
    void newCommand();
    // A caller's own save of a kept store, outside the keeper's pass. Given up at the low-space
    // question: the store is not asked about again in this command. Failed: it is written again
    // when the command ends, and told then, once. False when the keeper does not keep the store now.
    bool noteOwnSave(const std::string& name, SaveResult result);

    // The stores whose image differs from what was last written: a change only in memory.
    std::vector<std::string> aheadOfDisk() const;
    // The stores whose last write failed or was given up, not written since.
    std::vector<std::string> unsaved() const;
    // Said at the exit before its own saves: the stores whose changes never reached the disk.
    void tellUnsavedAtExit() const;

    // For checks: the stores by name; how many times one was written since keeping started; whether
    // its file holds the image last written (true for a store without a file check).
    std::vector<std::string> names() const;
    uint64_t writeCount(const std::string& name) const;
    bool diskHoldsLastKept(const std::string& name) const;
    // Every file the exit would write for the stores as last written (or read at the start), by
    // name; a store that holds nothing has none.
    std::map<std::string, std::vector<uint8_t>> keptExitFiles() const;

private:
    struct Entry {
        KeptStore store;
        std::vector<uint8_t> lastWritten = {};
        bool written = false; // lastWritten holds what the disk holds
        bool forced = false;  // to be written whatever its image
        bool unsaved = false;
        bool givenUp = false; // at the low-space question, in this command
        bool failureTold = false;
        uint64_t writes = 0;
    };
    Entry* find(const std::string& name);
    const Entry* find(const std::string& name) const;
    static void takeBaseline(Entry& e);
    static bool ahead(const Entry& e, const std::vector<uint8_t>& image);
    static void noteWritten(Entry& e, std::vector<uint8_t> image);
    static void noteUnsaved(Entry& e, SaveResult result);

    std::vector<Entry> entries_;
    bool on_ = false;
    bool passing_ = false;
};

// The one report of a failed save, the keeper's and a dialog's own: the previous file is said to be
// kept only when there is one.
std::string UnableToSaveText(const std::string& name, bool previousKept);

// Tells of a caller's own save of a store the way the keeper would: once per command, through the
// keeper while it keeps the store, else (the exit's saves) now. A save given up at the low-space
// question was told by the question.
void ReportOwnSave(const std::string& name, SaveResult result, bool previousKept);

// The program's keeper: the stores of every layer register with it, the frame keeps after each
// command, the start-up starts it and the exit stops it.
StoreKeeper& TheStoreKeeper();

// The program keeper's everyday calls.
inline void KeepStore(KeptStore store) { TheStoreKeeper().keep(std::move(store)); }
inline KeepOutcome KeepChangedStores() { return TheStoreKeeper().keepChanged(); }

} // namespace qv
