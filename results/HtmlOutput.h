#pragma once

// The lines of one XHTML result page, collected in memory and handed to a browser as one text.
// The writer appends what it is given verbatim (callers pass markup such as "<br />" of their own);
// texts that come from a project (names, messages) are escaped by the callers with HtmlEscape.

#include "Guid.h"

#include <QString>
#include <QStringList>

namespace calc {
class TMeldung;
class TMeldungsListe;
class TModelVirCore;
} // namespace calc

namespace results {

/// Text as HTML character data and attribute value: "&", "<", ">", double and single quotes
/// become entities, so that a typed name can neither open markup nor a link.
QString HtmlEscape(const QString& text);

/// The target of a result link: "virelto:" + the GUID in braces + the page number.
QString ResultLinkTarget(const environment::TGuid& guid, int page);

/// An anchor around text already escaped: a link to the target, or none for an empty target.
QString Anchor(const QString& target, const QString& escapedText);

class THtmlReport {
public:
    THtmlReport() = default;

    const QStringList& Lines() const { return FLines; }
    /// The page: the lines joined with CR LF.
    QString Text() const { return FLines.join(QStringLiteral("\r\n")); }

    void Add(const QString& line) { FLines << line; }
    /// Document type, html, head with an empty title and the style sheet link, body.
    void BeginPage(const QString& styleSheetPath);
    void EndPage();
    /// The table of messages. Its rows are written as consecutive tables of at most
    /// MessageRowsPerTable rows that look like one: the browser lays out a table in one go, and a
    /// table of thousands of rows stopped the window for seconds.
    void BeginTable();
    void EndTable();
    static constexpr int MessageRowsPerTable = 100;
    void AddContext(const QString& text);
    /// One cell, as wide as its content asks; a span of 2 or more gives the column span.
    void AddCell(const QString& cssClass, const QString& content, int span);
    /// One cell holding every message of the list, each as an anchor line (texts escaped).
    void AddMessageCell(const QString& cssClass, const calc::TMeldungsListe& messages, int span);
    /// One table row for a message: an empty kind cell and the text, a link to the message's own
    /// target (else the default target) when a default target is given (text escaped). shownText, when
    /// given, is told instead of the message's own (the message named by its circuit).
    void AddMessageRows(const calc::TMeldung& message, const calc::TModelVirCore* defaultTarget,
                        const QString& shownText = QString());

private:
    static QString CellStart(const QString& cssClass, int span);
    static void AppendCellStart(QString& line, const QString& cssClass, int span);
    static QString TablePartStart(bool continued, bool followed);
    void ContinueTable();

    QStringList FLines;
    // The message table being written: the line of its current part's start tag (-1 outside),
    // the line of that part's first kind cell, its rows, and whether it has been split.
    qsizetype FTableLine = -1;
    qsizetype FFirstKindCell = -1;
    int FTableRows = 0;
    bool FTableSplit = false;
};

} // namespace results
