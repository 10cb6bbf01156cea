// Registry and profile settings through the platform registry.
#include "core/RegistrySettings.h"

#include "core/StoreKeeper.h"
#include "platform/ByteOrder.h"
#include "platform/Paths.h"
#include "platform/Registry.h"

#include <climits>
#include <system_error>
#include <vector>

namespace qv {
namespace {

constexpr const char* kPlacementValue = kWindowPlacementStore;
constexpr const char* kServersSection = "RTComms2004";
constexpr const char* kAddressNames[3] = {"IPAddress1", "IPAddress2", "IPAddress3"};
constexpr const char* kPortNames[3] = {"IPAddPort1", "IPAddPort2", "IPAddPort3"};
constexpr const char* kDialUpName = "RASName";

// Writes the placement's eleven 32-bit fields in declaration order (length, flags, showCommand,
// then the eight coordinates): 11 × 4 = 44 bytes, exactly WindowPlacement::kSize, the only size
// WindowCoordinates will read back.
std::vector<uint8_t> PlacementBytes(const WindowPlacement& p)
{
    ByteWriter w;
    w.u32(p.length);
    w.i32(p.flags);
    w.u32(p.showCommand);
    for (int32_t v : {p.minX, p.minY, p.maxX, p.maxY, p.normalLeft, p.normalTop, p.normalRight, p.normalBottom})
        w.i32(v);
    return w.take();
}

// Reads the fields in the same order PlacementBytes writes them; its only caller passes values of
// exactly kSize bytes, so every read finds its four bytes.
void ReadPlacement(const std::vector<uint8_t>& bytes, WindowPlacement& p)
{
    ByteReader r(bytes);
    r.u32(p.length);
    r.i32(p.flags);
    r.u32(p.showCommand);
    for (int32_t* v : {&p.minX, &p.minY, &p.maxX, &p.maxY, &p.normalLeft, &p.normalTop, &p.normalRight,
                       &p.normalBottom})
        r.i32(*v);
}

// A stored value comes back as a 32-bit unsigned number cast to int; an absent value gives the
// fallback.
int ReadInt(const char* section, const char* name, int fallback)
{
    auto value = Registry::Instance().getU32(section, name);
    return value ? int(*value) : fallback;
}

} // namespace

void WindowCoordinates(bool write, WindowPlacement& placement)
{
    Registry& registry = Registry::Instance();
    if (write) {
        registry.putBinary("", kPlacementValue, PlacementBytes(placement));
        return;
    }
    // Set before the lookup so that an absent or wrongly sized value leaves -1 as the "nothing
    // stored" mark; a successful read overwrites it with the stored flags.
    placement.flags = -1;
    auto bytes = registry.getBinary("", kPlacementValue);
    // A value of another size is not a placement record; reading part of one would place the
    // window from half-filled fields.
    if (bytes && bytes->size() == WindowPlacement::kSize)
        ReadPlacement(*bytes, placement);
}

// The registry's own store answers for the value's save and tells of a failure.
void KeepWindowPlacement(std::function<WindowPlacement()> current)
{
    // Reads the value as the registry holds it now, empty when absent; this one reader fills both
    // of the store's last two fields.
    auto stored = [] { return Registry::Instance().getBinary("", kPlacementValue).value_or(std::vector<uint8_t>{}); };
    KeepStore({kPlacementValue, [current] { return PlacementBytes(current()); },
               [](std::span<const uint8_t> image) {
                   Registry::Instance().putBinary("", kPlacementValue, {image.begin(), image.end()});
                   return SaveResult::Saved;
               },
               stored, stored});
}

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

} // namespace

// The key's values are saved as they are set; the keeper writes only what a failed save left behind,
// so its image counts as written whenever the file holds the key.
void KeepRegistry()
{
    KeptStore store{kRegistryStore, [] { return Bytes(Registry::Instance().text()); },
                    [](std::span<const uint8_t>) {
                        Registry& registry = Registry::Instance();
                        // With nothing waiting to reach the file there is nothing to write, so the
                        // save counts as done; otherwise the outcome of saveNow decides.
                        if (!registry.aheadOfFile() || registry.saveNow())
                            return SaveResult::Saved;
                        return SaveResult::Failed;
                    },
                    [] {
                        Registry& registry = Registry::Instance();
                        // Empty while values still wait to reach the file, else the registry's
                        // current text.
                        return registry.aheadOfFile() ? std::vector<uint8_t>{} : Bytes(registry.text());
                    },
                    {}};
    store.fileThere = [] {
        // The error_code form makes a failed check read as "no file" instead of throwing.
        std::error_code ec;
        return std::filesystem::exists(Registry::Instance().file(), ec);
    };
    KeepStore(std::move(store));
}

const std::array<std::string, 3>& DefaultRealTimeAddresses()
{
    static const std::array<std::string, 3> addresses{"127.0.0.1", "rt1.feed.quorvantis.invalid",
                                                      "rt2.feed.quorvantis.invalid"};
    return addresses;
}

int PortFromText(const std::string& text)
{
    long long value = 0;
    // Only the leading digits count: "80x" gives 80, "" or "-5" gives 0. The running value is
    // tested after each digit, so it never exceeds INT_MAX × 10 + 9, which fits in long long;
    // "99999999999" gives INT_MAX.
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        if (value > INT_MAX)
            return INT_MAX;
    }
    return int(value);
}

RealTimeServers LoadRealTimeServers()
{
    Registry& registry = Registry::Instance();
    RealTimeServers servers;
    // Each of the three slots falls back on its own: a missing address takes the built-in one at
    // the same index, and a missing port takes "7005", which is parsed like stored text. A stored
    // port with no leading digits therefore gives 0, not the default.
    for (int i = 0; i < 3; ++i) {
        servers.addresses[i] =
            registry.getString(kServersSection, kAddressNames[i]).value_or(DefaultRealTimeAddresses()[i]);
        servers.ports[i] = PortFromText(
            registry.getString(kServersSection, kPortNames[i]).value_or(std::to_string(RealTimeServers::kDefaultPort)));
    }
    servers.dialUpName = registry.getString(kServersSection, kDialUpName).value_or("");
    return servers;
}

void SaveRealTimeServers(const RealTimeServers& servers)
{
    Registry& registry = Registry::Instance();
    for (int i = 0; i < 3; ++i) {
        registry.putString(kServersSection, kAddressNames[i], servers.addresses[i]);
        // Ports are kept as decimal text, so LoadRealTimeServers reads them back through
        // PortFromText.
        registry.putString(kServersSection, kPortNames[i], std::to_string(servers.ports[i]));
    }
    registry.putString(kServersSection, kDialUpName, servers.dialUpName);
}

DebugAndEmailSettings& DebugAndEmail()
{
    static DebugAndEmailSettings settings;
    return settings;
}

void LoadDebugAndEmailSettings()
{
    // The fallbacks 0 and 1 match the struct's defaults, so a missing value changes nothing.
    DebugAndEmail().debugLevel = ReadInt("Settings", "Debug Level", 0);
    DebugAndEmail().emailReceive = ReadInt("Comms", "EmailReceive", 1);
}

void SaveDebugAndEmailSettings()
{
    Registry& registry = Registry::Instance();
    // Stored as unsigned 32-bit numbers and read back through ReadInt's cast to int.
    registry.putU32("Settings", "Debug Level", uint32_t(DebugAndEmail().debugLevel));
    registry.putU32("Comms", "EmailReceive", uint32_t(DebugAndEmail().emailReceive));
}

std::filesystem::path ExportFolder()
{
    auto folder = Registry::Instance().getString("Settings", "ExportFolder");
    // An empty stored folder counts as unset, the same as a missing one.
    if (folder && !folder->empty())
        return *folder;
    return AppPath("data") / "Export";
}

} // namespace qv
