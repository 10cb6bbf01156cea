// The HTML page of the report dialogs.
#include "portfolio/ReportHtml.h"

#include "core/StringPrintf.h"
#include "resources/WebAddresses.h"

namespace qv {

// Escapes the four characters that could end a tag or a quoted attribute value, so "a<b" becomes
// "a&lt;b"; the single quote and every other character are copied unchanged, and the reserve
// covers the usual case of few escapes.
std::string HtmlEscaped(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string HtmlCreditAddresses(bool links)
{
    // With links the site and the e-mail address become anchors, the address through a mailto
    // reference; without links both are written as plain text.
    if (links)
        return StringPrintf("<A HREF=\"%s\">web site</A> or e-mail <A HREF=\"mailto:%s\">%s</A>", kProductSite,
                            kSupportEmail, kSupportEmail);
    return StringPrintf("web site %s or e-mail %s", kProductSite, kSupportEmail);
}

namespace {

// Cells 0 and 1 are left-aligned and every later cell is right-aligned; the font tag is opened
// here and the caller closes it.
void OpenCell(std::string& out, int cell, const std::string& fontTag)
{
    out += cell < 2 ? "<TD ALIGN=\"LEFT\">" : "<TD ALIGN=\"RIGHT\">";
    out += fontTag;
}

// Turns one tab-separated line into a table row padded to four cells: "A\t\tC" gives "A", a blank
// cell, "C" after two non-breaking spaces, and one padding cell.
void AppendRow(std::string& out, const std::string& line, const std::string& fontTag)
{
    out += "<TR>";
    int cell = 0;
    size_t start = 0;
    for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
        const std::string field = line.substr(start, tab - start);
        OpenCell(out, cell, fontTag);
        if (cell == 2)
            out += "&nbsp;&nbsp;";
        // A field between two adjacent tabs still takes its cell, holding a non-breaking space so
        // the columns stay aligned.
        out += field.empty() ? "&nbsp;" : HtmlEscaped(field);
        out += "</FONT></TD>";
        ++cell;
        start = tab + 1;
    }
    // This is the text after the last tab, or the whole line when there is none; an empty tail
    // adds no cell, so a trailing tab leaves the remaining cells to the padding loop.
    const std::string rest = line.substr(start);
    if (!rest.empty()) {
        OpenCell(out, cell, fontTag);
        if (cell == 2)
            out += "&nbsp;&nbsp;";
        if (cell == 3)
            out += "&nbsp;&nbsp;&nbsp;&nbsp;";
        out += HtmlEscaped(rest);
        out += "</TD>";
        ++cell;
    }
    // Rows shorter than four cells are padded with blank cells to match the four-column closing
    // row; a row with more cells gets no padding.
    for (; cell < 4; ++cell)
        out += "<TD>&nbsp;</TD>";
    out += "</TR>\r\n";
}

} // namespace

HtmlReport CgtHtmlReport(const std::vector<std::string>& lines)
{
    HtmlReport report;
    report.heading = lines.empty() ? std::string() : lines.front();
    report.hasClosing = true;
    // The last line closes the report however short it is; a heading alone has no last line of its own.
    if (lines.size() > 1)
        report.closing = lines.back();
    if (lines.size() >= 4)
        report.rows.assign(lines.begin() + 2, lines.end() - 1);
    return report;
}

HtmlReport DividendHtmlReport(const std::vector<std::string>& lines, const std::string& portfolio, int year)
{
    HtmlReport report;
    // The tax year is written as the given year followed by the next one, separated by a slash.
    report.heading = StringPrintf("Dividend report for portfolio %s, tax year %i/%i", portfolio.c_str(), year, year + 1);
    report.smallHeading = true;
    report.rows = lines;
    return report;
}

// Every line but the last becomes a row and the last becomes the closing; with no lines the report
// has only its heading and an empty closing.
HtmlReport ValuationHtmlReport(const std::vector<std::string>& lines, const std::string& portfolio)
{
    HtmlReport report;
    report.heading = StringPrintf("Portfolio %s valuation", portfolio.c_str());
    report.hasClosing = true;
    if (lines.empty())
        return report;
    report.rows.assign(lines.begin(), lines.end() - 1);
    report.closing = lines.back();
    return report;
}

// Builds the page in this order: the heading (H2 when small, otherwise H1), each row through
// AppendRow inside a nested borderless table, the closing across all four columns, and then the
// credit line. The face name is escaped because it sits inside an attribute value.
std::string WriteHtmlReport(const HtmlReport& report, const std::string& face, bool links)
{
    const char* tag = report.smallHeading ? "H2" : "H1";
    std::string out = "<HTML><HEAD><TITLE>Quorvantis</TITLE></HEAD><BODY>";
    out += StringPrintf("<%s>", tag) + HtmlEscaped(report.heading) + StringPrintf("</%s>", tag);
    out += "<TABLE BORDER=\"0\"><TR><TD><TABLE BORDER=\"0\" >";
    const std::string fontTag = "<FONT FACE=\"" + HtmlEscaped(face) + "\" SIZE=\"2\">";
    for (const std::string& line : report.rows)
        AppendRow(out, line, fontTag);
    if (report.hasClosing)
        out += "<TR><TD COLSPAN=\"4\">" + HtmlEscaped(report.closing);
    out += "</TD></TR></TABLE></TD></TR></TABLE></CENTER><B>Output from Quorvantis.";
    out += " For more information please visit our " + HtmlCreditAddresses(links);
    out += "</BODY></HTML>";
    return out;
}

// Splits the text on '\n' only, so a '\r' before it stays in the line. Inner blank lines are kept,
// but a final newline adds no empty line: "a\n\nb\n" gives "a", "", "b", and empty text gives no
// lines.
std::vector<std::string> SplitReportLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

} // namespace qv
