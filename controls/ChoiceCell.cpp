#include "ChoiceCell.h"

#include <QComboBox>
#include <QLineEdit>

namespace controls {

namespace {
constexpr const char* UserChoseProperty = "userChose";
}

void TrackUserChoice(QComboBox* list)
{
    list->setProperty(UserChoseProperty, false);
    // Activated comes only from the user: a click in the drop-down, an arrow key, a typed letter.
    QObject::connect(list, &QComboBox::activated, list, [list] { list->setProperty(UserChoseProperty, true); });
    if (QLineEdit* text = list->lineEdit())
        QObject::connect(text, &QLineEdit::textEdited, list, [list] { list->setProperty(UserChoseProperty, true); });
}

bool UserChose(const QWidget* editor)
{
    return editor && editor->property(UserChoseProperty).toBool();
}

QWidget* TListCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* list = new QComboBox(parent);
    FillList(list, index);
    TrackUserChoice(list);
    return list;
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
