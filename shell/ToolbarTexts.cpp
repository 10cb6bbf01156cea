// Toolbar button texts.
#include "shell/ToolbarTexts.h"

#include "core/Portfolio.h"
#include "core/WindowLayouts.h"
#include "core/ConfigState.h"
#include "shell/SettingCommands.h"
#include "shell/ToolbarCatalogue.h"
#include "views/FrameState.h"

#include <cstdio>

namespace qv {
namespace {

// Every tooltip ButtonTooltipText returns is cut to at most this many characters, whichever branch
// built it.
constexpr size_t kTooltipLength = 79;

// Formats one integer into a 48-byte buffer. snprintf truncates longer output instead of writing
// past the buffer, so the result is at most 47 characters.
std::string Numbered(const char* format, int n)
{
    char text[48];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

} // namespace

std::string PortfolioNameOf(uint32_t number)
{
    // Walks the chain through each node's next pointer. The first node whose number matches gives
    // the name, and an empty chain or no match gives an empty string.
    for (Portfolio* p = PortfolioChain(); p; p = p->next.get())
        if (p->number == number)
            return p->name.str();
    return {};
}

std::string ButtonTooltipText(uint16_t code, uint32_t portfolio)
{
    std::string text;
    if (IsPortfolioCode(code)) {
        std::string name = PortfolioNameOf(portfolio);
        // A portfolio that exists but has an empty name reads the same as one that is not set.
        text = name.empty() ? "Portfolio - not set" : "Portfolio: " + name;
    } else if (IsSettingCode(code)) {
        // A setting button's tooltip is its wide label. The portfolio argument only matters for
        // portfolio codes, so 0 is passed.
        text = WideButtonLabel(code, 0);
    } else {
        text = ButtonTooltip(code);
    }
    return text.substr(0, kTooltipLength);
}

std::string WideButtonLabel(uint16_t code, uint32_t portfolio)
{
    if (IsPortfolioCode(code)) {
        std::string name = PortfolioNameOf(portfolio);
        // Unnamed portfolios are numbered from 1 by their offset from kFirstPortfolioCode: the
        // code kFirstPortfolioCode + 2 shows "Portfolio 3".
        return name.empty() ? Numbered("Portfolio %i", code - kFirstPortfolioCode + 1) : name;
    }
    if (IsLayoutCode(code)) {
        int slot = code - kFirstLayoutCode;
        const std::string& name = WindowLayouts().layouts[size_t(slot)].name;
        return name.empty() ? DefaultLayoutName(slot) : name;
    }
    if (IsSettingCode(code))
        return SettingName(Config(), ConfigKindOfView(MainFrameState().activeView), code - kFirstSettingCode);
    return ButtonLabel(code);
}

std::vector<std::string> WideButtonLabels(const std::array<uint32_t, 9>& portfolioTargets)
{
    std::vector<std::string> labels;
    // Gives nine portfolio labels, then twelve setting labels and twelve layout labels: 33
    // entries, each built by WideButtonLabel.
    for (uint16_t i = 0; i < portfolioTargets.size(); ++i)
        labels.push_back(WideButtonLabel(uint16_t(kFirstPortfolioCode + i), portfolioTargets[i]));
    for (uint16_t i = 0; i < 12; ++i)
        labels.push_back(WideButtonLabel(uint16_t(kFirstSettingCode + i), 0));
    for (uint16_t i = 0; i < 12; ++i)
        labels.push_back(WideButtonLabel(uint16_t(kFirstLayoutCode + i), 0));
    return labels;
}

} // namespace qv
