#pragma once

// Reading a result page into a document. Qt reads a page in one thread at about 20 µs a table cell,
// most of a long page's showing: such a page is read in parts at once and the parts are joined.

#include <QFont>
#include <QString>
#include <QStringList>
#include <QTextOption>

#include <memory>

class QTextDocument;

namespace results {

/// What a page's document takes over from its browser.
struct TPageSettings {
    QFont Font;
    QTextOption Option;
    qreal Margin = 4;

    /// The settings of that document, sharing no data with it: a copy of a QFont shares the
    /// font's data, whose cache of font engines the window's layout fills while a reader thread
    /// would read it.
    static TPageSettings Of(const QTextDocument& document);
    /// A copy that shares no data with these settings, for another thread.
    TPageSettings Copy() const;
};

/// A part is at least this long; a shorter page is read in one go.
constexpr qsizetype MinPagePartLength = 40000;

/// The page cut into at most `count` pages of about equal length, each complete with the page's
/// head, only before a top-level section that starts with text (a context line, a paragraph, a
/// heading), never inside a table. A part after the first begins with a placeholder paragraph, so
/// that its first section keeps the margins it has inside the whole page. The page itself when it
/// has no such place or is too short.
QStringList PageParts(const QString& html, int count);

/// The page read into a new document of these settings, a long one in up to `parts` parts at once
/// (helper threads) joined in order: it draws as the page read in one go. Any thread may call it;
/// the document belongs to the calling thread.
std::unique_ptr<QTextDocument> ReadPage(const QString& html, const TPageSettings& settings, int parts);

/// How many parts a long page is read in here: a processor is left to the window, at most 6.
int PagePartsForThisMachine();

} // namespace results
