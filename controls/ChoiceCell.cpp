/*
 * Two flags are kept as dynamic properties on a cell's combo box: one rises once the user changes
 * it, the other is up while code puts in the cell's value. createEditor fills the list and starts
 * tracking, setEditorData shows the value under the second flag, and setModelData writes only if
 * the first one is set. A change made outside ShowInList after tracking starts counts as the
 * user's.
 */
#include "ChoiceCell.h"

#include <QComboBox>
#include <QLineEdit>

namespace controls {

namespace {
constexpr const char* UserChoseProperty = "userChose";
constexpr const char* ShowingProperty = "showingValue";
}

void TrackUserChoice(QComboBox* list)
{
    list->setProperty(UserChoseProperty, false);
    // Nothing but the user changes an open cell list after it showed the cell's value.
    const auto chose = [list] {
        if (!list->property(ShowingProperty).toBool())
            list->setProperty(UserChoseProperty, true);
    };
    QObject::connect(list, &QComboBox::currentIndexChanged, list, chose);
    // The line edit exists only in an editable list, so FillList must have made the list editable
    // before this runs.
    if (QLineEdit* text = list->lineEdit())
        QObject::connect(text, &QLineEdit::textEdited, list, chose);
}

void ShowInList(QComboBox* list, const std::function<void()>& show)
{
    list->setProperty(ShowingProperty, true);
    show();
    list->setProperty(ShowingProperty, false);
}

bool UserChose(const QWidget* editor)
{
    return editor && editor->property(UserChoseProperty).toBool();
}

QWidget* TListCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* list = new QComboBox(parent);
    FillList(list, index);
    // Adding the first item moves the index from -1 to 0, which would count as a choice if
    // tracking began before filling.
    TrackUserChoice(list);
    return list;
}

void TListCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* list = qobject_cast<QComboBox*>(editor))
        ShowInList(list, [&] { ShowValue(list, index); });
}

void TListCellDelegate::ShowValue(QComboBox* list, const QModelIndex& index) const
{
    QStyledItemDelegate::setEditorData(list, index);
}

void TListCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* list = qobject_cast<QComboBox*>(editor); list && UserChose(list))
        WriteChoice(list, model, index);
}

void TListCellDelegate::WriteChoice(QComboBox* list, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (list->isEditable() || list->currentIndex() >= 0)
        model->setData(index, list->currentText());
}

} // namespace controls
