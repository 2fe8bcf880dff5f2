#pragma once

// Texts the user sees cut: a label, button, read-only field or shown choice narrower than its text,
// a column heading narrower than its words, a cell of a list, tree or table that shows its text
// shortened with no way to scroll to the rest, a line of a page of text wider than its box or beyond
// the page's reach, a tab whose caption is shortened or out of sight.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTableView>
#include <QStyleOptionViewItem>
#include <QStringList>
#include <QScrollBar>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextTable>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolButton>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>

namespace testsupport {

namespace textcuts {

inline int Advance(const QFontMetricsF& metrics, const QString& text)
{
    return static_cast<int>(std::ceil(metrics.horizontalAdvance(text)));
}

// The widest line of a text as its widget draws it (an access key's "&" takes no room).
inline int WidestLine(const QWidget& w, QString text, bool accessKeys)
{
    if (accessKeys)
        text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&')).replace(QLatin1Char('\x01'), QLatin1Char('&'));
    int widest = 0;
    const QFontMetricsF metrics(w.font());
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, Advance(metrics, line));
    return widest;
}

inline QString Name(const QWidget& w)
{
    const QString name = w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName();
    return name;
}

// Whether any part of the widget lies inside its window, so that the user can see it.
inline bool Seen(const QWidget& w)
{
    return w.isVisible() && !w.visibleRegion().isEmpty() && w.width() > 0;
}

inline void CheckLabel(const QLabel& label, QStringList& cuts)
{
    if (label.text().isEmpty() || label.wordWrap())
        return;
    int needed = 0;
    if (label.textFormat() == Qt::RichText || (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()))) {
        QTextDocument document;
        document.setDefaultFont(label.font());
        document.setHtml(label.text());
        document.setDocumentMargin(0);
        needed = static_cast<int>(std::ceil(document.idealWidth()));
    } else {
        needed = WidestLine(label, label.text(), label.buddy() != nullptr);
    }
    const int room = label.contentsRect().width() - std::max(0, label.indent()) - 2 * label.margin();
    if (needed > room)
        cuts << QStringLiteral("label %1 \"%2\": %3 px in %4").arg(Name(label), label.text()).arg(needed).arg(room);
}

inline void CheckButton(const QAbstractButton& button, QStringList& cuts)
{
    if (button.text().isEmpty())
        return;
    const QStyle* style = button.style();
    int needed = WidestLine(button, button.text(), true);
    if (!button.icon().isNull())
        needed += button.iconSize().width() + 4;
    if (qobject_cast<const QCheckBox*>(&button))
        needed += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &button)
                  + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &button);
    else if (qobject_cast<const QRadioButton*>(&button))
        needed += style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, &button)
                  + style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, &button);
    else if (qobject_cast<const QPushButton*>(&button))
        needed += 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button) / 2;
    if (needed > button.width())
        cuts << QStringLiteral("button %1 \"%2\": %3 px in %4").arg(Name(button), button.text()).arg(needed).arg(button.width());
}

// A field the user cannot type into shows its whole value.
inline void CheckReadOnlyField(const QLineEdit& field, QStringList& cuts)
{
    if (!field.isReadOnly() || field.text().isEmpty() || field.echoMode() != QLineEdit::Normal)
        return;
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.rect = field.rect();
    option.lineWidth = field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field) : 0;
    QRect contents = field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field);
    contents = contents.marginsRemoved(field.textMargins());
    const int room = contents.width() - 2 * 2; // the field's own margin on each side
    const int needed = Advance(QFontMetricsF(field.font()), field.text());
    if (needed > room)
        cuts << QStringLiteral("field %1 \"%2\": %3 px in %4").arg(Name(field), field.text()).arg(needed).arg(room);
}

inline void CheckChoice(const QComboBox& box, QStringList& cuts)
{
    if (box.isEditable() || box.currentText().isEmpty())
        return;
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.rect = box.rect();
    option.editable = false;
    option.frame = box.hasFrame();
    const QRect field = box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box);
    int needed = Advance(QFontMetricsF(box.font()), box.currentText());
    if (!box.itemIcon(box.currentIndex()).isNull())
        needed += box.iconSize().width() + 4;
    if (needed > field.width())
        cuts << QStringLiteral("choice %1 \"%2\": %3 px in %4").arg(Name(box), box.currentText()).arg(needed).arg(field.width());
}

inline void CheckHeader(const QHeaderView& header, const QString& view, QStringList& cuts)
{
    const QAbstractItemModel* model = header.model();
    if (!model)
        return;
    const int margin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    const int count = header.orientation() == Qt::Horizontal ? model->columnCount(header.rootIndex())
                                                               : model->rowCount(header.rootIndex());
    for (int section = 0; section < count; ++section) {
        if (header.isSectionHidden(section) || header.sectionSize(section) == 0)
            continue;
        const QString text = model->headerData(section, header.orientation(), Qt::DisplayRole).toString();
        if (text.trimmed().isEmpty())
            continue;
        QFont font = header.font();
        const QVariant own = model->headerData(section, header.orientation(), Qt::FontRole);
        if (own.canConvert<QFont>())
            font = own.value<QFont>();
        int needed = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            needed = std::max(needed, Advance(QFontMetricsF(font), line));
        needed += 2 * margin;
        if (header.orientation() == Qt::Horizontal && needed > header.sectionSize(section))
            cuts << QStringLiteral("heading of %1 \"%2\": %3 px in %4")
                        .arg(view, QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')))
                        .arg(needed)
                        .arg(header.sectionSize(section));
        // A table's column that begins in sight ends there too: a table wider than its place shows
        // its last column cut at the edge (the scroll bar below is easily missed).
        const int left = header.sectionViewportPosition(section);
        if (header.orientation() == Qt::Horizontal && qobject_cast<const QTableView*>(header.parentWidget())
            && left < header.width() && left + header.sectionSize(section) > header.width())
            cuts << QStringLiteral("column of %1 \"%2\": cut at the table's edge, %3 px of %4 in sight")
                        .arg(view, QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')))
                        .arg(header.width() - left)
                        .arg(header.sectionSize(section));
    }
}

// The width a cell's delegate asks for its icon and text, as the view draws it.
inline int CellWidthNeeded(const QAbstractItemView& view, const QModelIndex& index)
{
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.rect = view.visualRect(index);
    option.font = view.font();
    if (const QVariant own = index.data(Qt::FontRole); own.canConvert<QFont>())
        option.font = own.value<QFont>();
    option.fontMetrics = QFontMetrics(option.font);
    option.decorationSize = view.iconSize().isValid() ? view.iconSize() : QSize(16, 16);
    return view.itemDelegateForIndex(index)->sizeHint(option, index).width();
}

// The cells the view shows: a cell narrower than its text shows it shortened (scrolling the view does
// not widen a cell).
inline void CheckCells(const QAbstractItemView& view, QStringList& cuts)
{
    const QAbstractItemModel* model = view.model();
    if (!model)
        return;
    const QRect shown = view.viewport()->rect();
    QList<QModelIndex> indexes;
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int row = 0; row < model->rowCount(parent); ++row)
            for (int column = 0; column < model->columnCount(parent); ++column) {
                const QModelIndex index = model->index(row, column, parent);
                const QRect at = view.visualRect(index);
                if (at.isEmpty() || !at.intersects(shown))
                    continue;
                indexes << index;
                if (column == 0 && model->hasChildren(index))
                    if (const auto* tree = qobject_cast<const QTreeView*>(&view); tree && tree->isExpanded(index))
                        walk(index);
            }
    };
    walk(view.rootIndex());
    for (const QModelIndex& index : indexes) {
        const QString text = index.data(Qt::DisplayRole).toString();
        if (text.isEmpty())
            continue;
        const int needed = CellWidthNeeded(view, index);
        const int room = view.visualRect(index).width();
        if (needed > room)
            cuts << QStringLiteral("cell of %1 \"%2\": %3 px in %4").arg(Name(view), text).arg(needed).arg(room);
    }
}

// A page of text (the result pages): every line within its box, and the page within reach, in sight
// or where the page scrolls sideways to it.
inline void CheckPage(const QTextEdit& page, QStringList& cuts)
{
    const QTextDocument* document = page.document();
    const int width = static_cast<int>(std::ceil(document->size().width()));
    const QScrollBar* sideways = page.horizontalScrollBar();
    const int reach = page.viewport()->width()
                      + (page.horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? 0 : sideways->maximum());
    if (width > reach + 1)
        cuts << QStringLiteral("page %1: %2 px wide, %3 px within reach").arg(Name(page)).arg(width).arg(reach);
    // A table cell's lines end before the next cell of their row begins: the browser may give a
    // column less than a line it could not break needs, and draws that line over its neighbour.
    std::function<void(QTextFrame*)> tables = [&](QTextFrame* frame) {
        for (QTextFrame* child : frame->childFrames()) {
            if (auto* table = qobject_cast<QTextTable*>(child))
                for (int row = 0; row < table->rows(); ++row)
                    for (int column = 0; column < table->columns(); ++column) {
                        const QTextTableCell cell = table->cellAt(row, column);
                        if (cell.column() != column || cell.row() != row)
                            continue; // a spanned place: its cell was looked at where it begins
                        const QTextTableCell next = table->cellAt(row, column + cell.columnSpan());
                        if (!next.isValid())
                            continue;
                        const qreal nextLeft = document->documentLayout()->blockBoundingRect(next.firstCursorPosition().block()).x();
                        const QTextBlock last = cell.lastCursorPosition().block();
                        for (QTextBlock block = cell.firstCursorPosition().block(); block.isValid(); block = block.next()) {
                            const qreal left = document->documentLayout()->blockBoundingRect(block).x();
                            const QTextLayout* layout = block.layout();
                            for (int i = 0; layout && i < layout->lineCount(); ++i) {
                                const QTextLine line = layout->lineAt(i);
                                if (left + line.x() + line.naturalTextWidth() > nextLeft + 0.5)
                                    cuts << QStringLiteral("text of %1 \"%2\" over the next column: %3 px from %4, which begins at %5")
                                                .arg(Name(page), block.text().mid(line.textStart(), line.textLength()).trimmed())
                                                .arg(std::ceil(line.naturalTextWidth()))
                                                .arg(left + line.x())
                                                .arg(nextLeft);
                            }
                            if (block == last)
                                break;
                        }
                    }
            tables(child);
        }
    };
    tables(document->rootFrame());
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; layout && i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            if (line.naturalTextWidth() > line.width() + 1)
                cuts << QStringLiteral("text of %1 \"%2\": %3 px in %4")
                            .arg(Name(page), block.text().mid(line.textStart(), line.textLength()).trimmed())
                            .arg(std::ceil(line.naturalTextWidth()))
                            .arg(line.width());
        }
    }
}

// A tab bar's captions: each tab that shows lies within the bar's part the user sees (not behind or
// beyond its scroll arrows) and shows its caption whole, not shortened; a shortened caption counts
// as whole where the tab's tooltip holds it.
inline void CheckTabs(const QTabBar& bar, QStringList& cuts)
{
    int left = 0;
    int right = bar.width();
    for (const QToolButton* arrow : bar.findChildren<const QToolButton*>(Qt::FindDirectChildrenOnly))
        if (arrow->isVisible()) {
            if (arrow->geometry().center().x() < bar.width() / 2)
                left = std::max(left, arrow->geometry().right() + 1);
            else
                right = std::min(right, arrow->geometry().left());
        }
    for (int i = 0; i < bar.count(); ++i) {
        if (!bar.isTabVisible(i))
            continue;
        QString caption = bar.tabText(i);
        caption.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&')).replace(QLatin1Char('\x01'), QLatin1Char('&'));
        const QRect at = bar.tabRect(i);
        if (at.left() < left || at.right() >= right) {
            cuts << QStringLiteral("tab of %1 \"%2\": out of sight").arg(Name(bar), caption);
            continue;
        }
        // The bar shortens a caption to its text area as the style lays out the tab.
        QStyleOptionTab option;
        option.initFrom(&bar);
        option.rect = at;
        option.text = bar.tabText(i);
        option.icon = bar.tabIcon(i);
        option.iconSize = bar.iconSize();
        option.shape = bar.shape();
        option.documentMode = bar.documentMode();
        if (const QWidget* button = bar.tabButton(i, QTabBar::LeftSide))
            option.leftButtonSize = button->sizeHint();
        if (const QWidget* button = bar.tabButton(i, QTabBar::RightSide))
            option.rightButtonSize = button->sizeHint();
        const QRect textArea = bar.style()->subElementRect(QStyle::SE_TabBarTabText, &option, &bar);
        const QString shown = bar.elideMode() == Qt::ElideNone
                                  ? option.text
                                  : bar.fontMetrics().elidedText(option.text, bar.elideMode(), textArea.width(), Qt::TextShowMnemonic);
        if (shown != bar.tabText(i) && bar.tabToolTip(i) != caption)
            cuts << QStringLiteral("tab of %1 \"%2\": shown as \"%3\"").arg(Name(bar), caption, shown);
    }
}

} // namespace textcuts

/// Every text of Root and its children that the user sees cut, one line each.
inline QStringList CutTexts(const QWidget& root)
{
    QStringList cuts;
    QList<const QWidget*> widgets{&root};
    for (const QWidget* w : root.findChildren<QWidget*>())
        widgets << w;
    for (const QWidget* w : widgets) {
        if (!textcuts::Seen(*w))
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(w))
            textcuts::CheckLabel(*label, cuts);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w); button && !qobject_cast<const QToolButton*>(w))
            textcuts::CheckButton(*button, cuts);
        else if (const auto* field = qobject_cast<const QLineEdit*>(w))
            textcuts::CheckReadOnlyField(*field, cuts);
        else if (const auto* box = qobject_cast<const QComboBox*>(w))
            textcuts::CheckChoice(*box, cuts);
        else if (const auto* header = qobject_cast<const QHeaderView*>(w)) {
            if (header->orientation() == Qt::Horizontal)
                textcuts::CheckHeader(*header, header->parentWidget() ? textcuts::Name(*header->parentWidget()) : QString(), cuts);
        } else if (const auto* view = qobject_cast<const QAbstractItemView*>(w))
            textcuts::CheckCells(*view, cuts);
        else if (const auto* page = qobject_cast<const QTextEdit*>(w))
            textcuts::CheckPage(*page, cuts);
        else if (const auto* tabs = qobject_cast<const QTabBar*>(w))
            textcuts::CheckTabs(*tabs, cuts);
    }
    return cuts;
}

} // namespace testsupport
