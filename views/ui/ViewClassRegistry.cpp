// The registry of view classes by kind.
#include "views/ui/ViewClassRegistry.h"

#include "views/ui/ViewBaseWindow.h"

#include <map>

namespace qv {
namespace {

std::map<int32_t, ViewClassFactory>& Registry()
{
    static std::map<int32_t, ViewClassFactory> registry;
    return registry;
}

} // namespace

// The old entry is erased first, so an empty factory leaves the kind unregistered. The replaced
// factory is returned, and it is empty when there was none.
ViewClassFactory RegisterViewClass(int32_t kind, ViewClassFactory factory)
{
    auto& registry = Registry();
    ViewClassFactory previous;
    if (auto it = registry.find(kind); it != registry.end()) {
        previous = std::move(it->second);
        registry.erase(it);
    }
    if (factory)
        registry[kind] = std::move(factory);
    return previous;
}

// std::map keeps its keys sorted, so the kinds come out in ascending order.
std::vector<int32_t> RegisteredViewKinds()
{
    std::vector<int32_t> kinds;
    for (const auto& [kind, factory] : Registry())
        kinds.push_back(kind);
    return kinds;
}

CViewBaseWnd* CreateViewWindowForKind(int32_t kind)
{
    auto& registry = Registry();
    if (auto it = registry.find(kind); it != registry.end())
        if (CViewBaseWnd* view = it->second(kind))
            return view;
    return new CViewBaseWnd(kind);
}

} // namespace qv
