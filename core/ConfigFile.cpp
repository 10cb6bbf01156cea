// "Quorva.cfg" on disk: opening, header messages, the corruption notice and the save.
#include "core/ConfigFile.h"

#include "core/ConfigFamilies.h"
#include "core/ConfigFormat.h"
#include "core/ConfigInterim.h"
#include "core/ConfigWriter.h"
#include "core/TaggedFile.h"
#include "core/UpperHooks.h"
#include "core/VexaEdition.h"
#include "platform/FileOps.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

namespace qv {

namespace {

constexpr const char* kConfigName = "Quorva.cfg";
constexpr const char* kInterimName = "Quorva.new";
constexpr const char* kTemporaryName = "Quorva.TEM";
constexpr const char* kCorruptedText =
    "Your Quorva.cfg file appears to be corrupted.\nThis has been automatically corrected, but some or "
    "all\nof your settings have been reset to the defaults.\n\nPlease contact support if you need further "
    "assistance.";
constexpr const char* kReplaceQuestion =
    "Do you want to replace your previous Quorva.cfg file?\n\nAll previous settings will be lost.";

bool& SavingDisabled()
{
    static bool disabled = false;
    return disabled;
}

bool& LoadDeclined()
{
    static bool declined = false;
    return declined;
}

bool ReadConfigFile(std::vector<uint8_t>& image, const char* name = kConfigName)
{
    ExclusiveFile file;
    return file.open(AppPath(name), ExclusiveFile::Mode::Read) && file.readAll(image, kSettingsFileLimit);
}

std::string DamagedFileWhereabouts(const std::optional<fs::path>& aside)
{
    if (!aside)
        return "\n\nThe damaged file could not be set aside, so the next save will replace it.";
    return "\n\nThe damaged file has been kept unchanged as " + aside->string() + ".";
}

void TellInterimDamaged(bool savedFilePresent)
{
    std::string text = std::string(kInterimName) + ", the copy of your settings kept since your last change, is "
                       "damaged, so " +
                       (savedFilePresent ? "the settings last saved in Quorva.cfg have been loaded."
                                         : "the default settings have been loaded.");
    ShowMessage(text + DamagedFileWhereabouts(SetRejectedFileAside(AppPath(kInterimName))), {}, MsgButtons::Ok,
                MsgIcon::Exclamation);
}

// The settings from the interim copy when it is whole and was written beside the "Quorva.cfg" that
// is there now. A damaged copy is set aside with a message; one older than "Quorva.cfg" is set aside
// unused. The whole load from "Quorva.cfg" that follows puts back every family a failed read touched.
bool ReadInterimConfig()
{
    std::vector<uint8_t> copy;
    if (!ReadConfigFile(copy, kInterimName)) {
        // Something there that does not read (too large, a pipe or a device) goes aside told, as a
        // damaged copy does, before the next change's save could replace it unseen.
        std::error_code ec;
        if (fs::exists(fs::symlink_status(AppPath(kInterimName), ec)))
            TellInterimDamaged(fs::exists(AppPath(kConfigName), ec));
        return false;
    }
    std::vector<uint8_t> saved;
    ReadConfigFile(saved);
    std::span<const uint8_t> image;
    switch (UnwrapInterimImage(copy, MarkOfSavedConfig(saved), image)) {
    case InterimVerdict::Stale: SetRejectedFileAside(AppPath(kInterimName)); return false;
    case InterimVerdict::Damaged: TellInterimDamaged(!saved.empty()); return false;
    case InterimVerdict::Whole: break;
    }
    ConfigReadResult result = ReadConfigImage(Config(), image, kWholeConfig);
    if (result.header == HeaderVerdict::Accepted && !result.failed && !result.corrupted)
        return true;
    TellInterimDamaged(!saved.empty());
    return false;
}

// The image of the settings as memory holds them; the file keeps the user's own settings, never
// the special edition's, while memory goes on showing the edition's.
std::vector<uint8_t> ConfigImage(int32_t selector, const std::vector<uint8_t>& onDisk)
{
    if (const auto& store = CoreUpperHooks().storeOptionBlocks)
        store();
    if (!VexaSettingsApplied())
        return WriteConfigImage(Config(), selector, onDisk);
    auto own = std::make_unique<ConfigState>(Config());
    PutUserSettingsInto(*own);
    return WriteConfigImage(*own, selector, onDisk);
}

void StartFromDefaults(ConfigState& state)
{
    state.version = kConfigVersion;
    state.subVersion = kConfigSubVersion;
    ResetAllConfigFamilies(state);
}

int ReadConfig(int32_t selector, bool skipFile)
{
    ConfigState& state = Config();
    std::vector<uint8_t> image;
    if (skipFile || !ReadConfigFile(image)) {
        if (selector != kWholeConfig) {
            ShowMessage("Unable to do restore");
            return -1;
        }
        StartFromDefaults(state);
        // A file that is there but could not be read is not replaced by these defaults unasked.
        std::error_code ec;
        if (!skipFile && fs::exists(AppPath(kConfigName), ec))
            LoadDeclined() = true;
        return -1;
    }
    ConfigReadResult result = ReadConfigImage(state, image, selector);
    if (result.header != HeaderVerdict::Accepted) {
        ShowHeaderMessage(TaggedFileKind::Configuration, result.header);
        SetRejectedFileAside(AppPath(kConfigName));
        ResetAllConfigFamilies(state);
        return 0;
    }
    // Any failed read has reset settings; the user is told rather than finding them gone, and the
    // damaged file is kept whole before a save writes the corrected settings.
    if (result.failed || result.corrupted)
        ShowMessage(kCorruptedText + DamagedFileWhereabouts(SetRejectedFileAside(AppPath(kConfigName))));
    return 0;
}

// The holders of the option pages follow what the option blocks now hold.
void NoteConfigLoaded(int32_t selector)
{
    if (const auto& loaded = CoreUpperHooks().optionBlocksLoaded; loaded && selector == kWholeConfig)
        loaded();
}

SaveResult WriteInterimConfig()
{
    std::vector<uint8_t> saved;
    ReadConfigFile(saved);
    auto copy = WrapInterimImage(ConfigImage(kWholeConfig, {}), MarkOfSavedConfig(saved));
    return SaveFileImage(PlainSavePlan(kInterimName, kTemporaryName), copy);
}

// An interim copy left in place while "Quorva.cfg" or memory changed under it is written again
// from memory, or removed when it cannot be: a stale one would come back at the next start.
void RenewInterimConfig()
{
    std::error_code ec;
    if (SavingDisabled() || LoadDeclined() || !fs::exists(AppPath(kInterimName), ec))
        return;
    if (WriteInterimConfig() != SaveResult::Saved)
        ForceDelete(AppPath(kInterimName));
}

} // namespace

void SetConfigSavingDisabled(bool disabled) { SavingDisabled() = disabled; }
void SetConfigLoadDeclined(bool declined) { LoadDeclined() = declined; }

int LoadConfig(int32_t selector, bool skipFile)
{
    int answer = ReadConfig(selector, skipFile);
    NoteConfigLoaded(selector);
    return answer;
}

int LoadStartUpConfig(bool skipFile)
{
    if (skipFile || !ReadInterimConfig())
        return LoadConfig(kWholeConfig, skipFile);
    NoteConfigLoaded(kWholeConfig);
    return 0;
}

SaveResult SaveConfig(int32_t selector)
{
    if (SavingDisabled())
        return SaveResult::Skipped;
    if (LoadDeclined()) {
        if (ShowMessage(kReplaceQuestion, {}, MsgButtons::YesNo, MsgIcon::Question, 1) != MsgAnswer::Yes)
            return SaveResult::Skipped;
        LoadDeclined() = false;
    }
    std::vector<uint8_t> onDisk;
    if (selector != kWholeConfig)
        ReadConfigFile(onDisk);
    SaveResult result = SaveFileImage(ConfigurationSavePlan(), ConfigImage(selector, onDisk));
    if (result == SaveResult::Failed)
        ShowMessage("Unable to save Quorva.cfg. The previous file has been kept.", {}, MsgButtons::Ok,
                    MsgIcon::Exclamation);
    if (result == SaveResult::Saved && selector == kWholeConfig)
        ForceDelete(AppPath(kInterimName));
    else if (result == SaveResult::Saved)
        RenewInterimConfig();
    return result;
}

int RestoreConfig(int32_t selector)
{
    int answer = LoadConfig(selector, false);
    RenewInterimConfig();
    return answer;
}

std::vector<uint8_t> CurrentConfigImage() { return ConfigImage(kWholeConfig, {}); }

bool ConfigSavesAllowed() { return !SavingDisabled() && !LoadDeclined(); }

SaveResult SaveConfigInterim()
{
    if (SavingDisabled() || LoadDeclined())
        return SaveResult::Skipped;
    return WriteInterimConfig();
}

} // namespace qv
