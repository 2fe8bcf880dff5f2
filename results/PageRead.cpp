#include "PageRead.h"

#include "HelperThread.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace results {

namespace {

const QString BodyStart = QStringLiteral("<body>");
const QString BodyEnd = QStringLiteral("</body>");
const QString PageEnd = QStringLiteral("</body>\r\n</html>");
const QString Placeholder = QStringLiteral("<p>.</p>\r\n");

bool TagAt(const QString& html, qsizetype at, QLatin1String tag)
{
    if (!QStringView(html).mid(at).startsWith(tag))
        return false;
    const qsizetype after = at + tag.size();
    return after < html.size() && (html[after] == u' ' || html[after] == u'>');
}

// The places before top-level sections that start with text, with the number of tags before each
// (a page's reading time goes with its elements rather than its characters), and the page's tags.
// The pages' texts are escaped, so every '<' starts markup.
struct TSectionStarts {
    std::vector<std::pair<qsizetype, qsizetype>> Starts; // place, tags before it
    qsizetype Tags = 0;
};

TSectionStarts SectionStarts(const QString& html, qsizetype from, qsizetype to)
{
    TSectionStarts found;
    int depth = 0; // open divisions and tables
    for (qsizetype at = html.indexOf(u'<', from); at >= 0 && at < to; at = html.indexOf(u'<', at + 1), ++found.Tags) {
        if (TagAt(html, at, QLatin1String("</div")) || TagAt(html, at, QLatin1String("</table"))) {
            depth = std::max(0, depth - 1);
            continue;
        }
        const bool division = TagAt(html, at, QLatin1String("<div"));
        if (depth == 0 && (QStringView(html).mid(at).startsWith(QLatin1String("<div class=\"vr_kontext\">")) ||
                           TagAt(html, at, QLatin1String("<p")) || TagAt(html, at, QLatin1String("<h1")) ||
                           TagAt(html, at, QLatin1String("<h2")) || TagAt(html, at, QLatin1String("<h3"))))
            found.Starts.emplace_back(at, found.Tags);
        if (division || TagAt(html, at, QLatin1String("<table")))
            ++depth;
    }
    return found;
}

std::unique_ptr<QTextDocument> NewDocument(const TPageSettings& settings)
{
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    document->setDefaultFont(settings.Font);
    document->setDefaultTextOption(settings.Option);
    document->setDocumentMargin(settings.Margin);
    return document;
}

std::unique_ptr<QTextDocument> ReadWhole(const QString& html, const TPageSettings& settings)
{
    std::unique_ptr<QTextDocument> document = NewDocument(settings);
    document->setHtml(html);
    return document;
}

// A later part, read with its placeholder, ready to be appended: its sections without the
// placeholder and the formats of the first one's block. Not joinable when that section does not
// start with text outside any table or list.
struct TLaterPart {
    bool Joinable = false;
    QTextDocumentFragment Sections;
    QTextBlockFormat BlockFormat;
    QTextCharFormat CharFormat;
};

TLaterPart LaterPart(QTextDocument& part)
{
    TLaterPart later;
    const QTextBlock first = part.firstBlock().next();
    if (!first.isValid())
        return later;
    QTextCursor sections(&part);
    sections.setPosition(first.position());
    if (sections.currentFrame() != part.rootFrame() || sections.currentList())
        return later;
    sections.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    later.Sections = QTextDocumentFragment(sections);
    later.BlockFormat = first.blockFormat();
    later.CharFormat = first.charFormat();
    later.Joinable = true;
    return later;
}

// The part's first section goes into a block of its own, as in the whole page.
void Append(QTextDocument& document, const TLaterPart& part)
{
    QTextCursor end(&document);
    end.movePosition(QTextCursor::End);
    end.insertBlock(part.BlockFormat, part.CharFormat);
    end.insertFragment(part.Sections);
}

} // namespace

TPageSettings TPageSettings::Of(const QTextDocument& document)
{
    return TPageSettings{document.defaultFont(), document.defaultTextOption(), document.documentMargin()}.Copy();
}

TPageSettings TPageSettings::Copy() const
{
    TPageSettings copy{Font, Option, Margin};
    // A change detaches the font's data from the original's; changed back, it asks for the same font.
    copy.Font.setKerning(!Font.kerning());
    copy.Font.setKerning(Font.kerning());
    copy.Font.setResolveMask(Font.resolveMask());
    return copy;
}

QStringList PageParts(const QString& html, int count)
{
    const qsizetype body = html.indexOf(BodyStart);
    const qsizetype bodyEnd = html.lastIndexOf(BodyEnd);
    if (count < 2 || body < 0 || bodyEnd < body)
        return {html};
    const qsizetype from = body + BodyStart.size();
    const qsizetype length = bodyEnd - from;
    count = int(std::min<qsizetype>(count, length / MinPagePartLength));
    if (count < 2)
        return {html};
    const TSectionStarts sections = SectionStarts(html, from, bodyEnd);
    const qsizetype partTags = sections.Tags / count;
    std::vector<qsizetype> cuts;
    qsizetype lastTags = 0;
    for (const auto& [start, tags] : sections.Starts)
        if (tags - lastTags >= partTags && bodyEnd - start >= MinPagePartLength / 2 && int(cuts.size()) < count - 1) {
            cuts.push_back(start);
            lastTags = tags;
        }
    if (cuts.empty())
        return {html};
    const QString head = html.left(from) + QStringLiteral("\r\n");
    QStringList parts;
    parts << html.left(cuts.front()) + PageEnd;
    cuts.push_back(bodyEnd);
    for (size_t i = 0; i + 1 < cuts.size(); ++i)
        parts << head + Placeholder + html.mid(cuts[i], cuts[i + 1] - cuts[i]) + PageEnd;
    return parts;
}

std::unique_ptr<QTextDocument> ReadPage(const QString& html, const TPageSettings& settings, int parts)
{
    const QStringList texts = PageParts(html, parts);
    if (texts.size() < 2)
        return ReadWhole(html, settings);
    const size_t n = size_t(texts.size());
    // The later parts are read, and copied out of their documents, in helper threads; each is joined
    // on as soon as it and those before it are there, while the ones after it are still being read.
    // A helper keeps what it made until its part is joined (or no longer wanted) and frees it
    // itself: Qt's objects are freed in the thread they belong to.
    std::vector<TLaterPart> later(n);
    std::vector<std::exception_ptr> failed(n);
    std::vector<char> read(n, 0);   // under `lock`
    std::vector<char> joined(n, 0); // under `lock`; also set for every part when the page is left
    std::mutex lock;
    std::condition_variable partRead;
    std::condition_variable partJoined;
    std::vector<std::thread> helpers;
    // Every helper is let go and joined before the parts it writes go, whichever way this function
    // is left.
    struct TJoin {
        std::vector<std::thread>& Helpers;
        std::mutex& Lock;
        std::vector<char>& Joined;
        std::condition_variable& PartJoined;
        ~TJoin()
        {
            {
                const std::lock_guard<std::mutex> guard(Lock);
                std::fill(Joined.begin(), Joined.end(), 1);
            }
            PartJoined.notify_all();
            for (std::thread& helper : Helpers)
                if (helper.joinable())
                    helper.join();
        }
    } joinAll{helpers, lock, joined, partJoined};
    try {
        for (size_t i = 1; i < n; ++i)
            helpers.push_back(environment::StartHelperThread([&, i, own = settings.Copy()] {
                std::unique_ptr<QTextDocument> part;
                try {
                    part = ReadWhole(texts[qsizetype(i)], own);
                    later[i] = LaterPart(*part);
                } catch (...) {
                    failed[i] = std::current_exception();
                }
                std::unique_lock<std::mutex> guard(lock);
                read[i] = 1;
                partRead.notify_one();
                partJoined.wait(guard, [&] { return joined[i] != 0; });
                guard.unlock();
                later[i] = TLaterPart();
            }));
    } catch (const std::system_error&) { // no thread to be had: the page in one go
        return ReadWhole(html, settings);
    }
    std::unique_ptr<QTextDocument> document = ReadWhole(texts.front(), settings);
    for (size_t i = 1; i < n; ++i) {
        {
            std::unique_lock<std::mutex> guard(lock);
            partRead.wait(guard, [&] { return read[i] != 0; });
        }
        if (failed[i])
            std::rethrow_exception(failed[i]);
        if (!later[i].Joinable)
            return ReadWhole(html, settings); // the page in one go
        Append(*document, later[i]);
        {
            const std::lock_guard<std::mutex> guard(lock);
            joined[i] = 1;
        }
        partJoined.notify_all();
    }
    return document;
}

int PagePartsForThisMachine()
{
    return std::clamp(QThread::idealThreadCount() - 1, 1, 6);
}

} // namespace results
