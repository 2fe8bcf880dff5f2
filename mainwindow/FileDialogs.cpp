#include "FileDialogs.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStringList>
#include <QTreeView>

#include <algorithm>

namespace mainwindow {

QString QtNameFilters(const QString& filter)
{
    // Pairs of description and pattern; the description already shows the pattern.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        const QString pattern = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        if (!description.contains(QLatin1Char('(')))
            description += QStringLiteral(" (") + pattern + QLatin1Char(')');
        filters << description;
    }
    return filters.join(QStringLiteral(";;"));
}

namespace {

// The program's own file dialog (where the desktop offers none) as large as the screen allows, and
// its columns as wide as their headings and values, so that a long project name, its size, kind and
// date show whole; the list scrolls sideways where they do not fit beside each other.
void FitFileDialog(QFileDialog& dialog)
{
    QScreen* screen = dialog.parentWidget() ? dialog.parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect room = screen->availableGeometry();
        dialog.resize(std::min(room.width() - 40, 960), std::min(room.height() - 80, 560));
    }
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (!view || !model)
        return;
    view->header()->setStretchLastSection(false);
    const auto fit = [view] {
        int total = 0;
        for (int c = 0; c < view->header()->count(); ++c) {
            view->resizeColumnToContents(c);
            total += view->columnWidth(c);
        }
        // Room to spare goes to the names, so that the headings span the list.
        if (total < view->viewport()->width())
            view->setColumnWidth(0, view->columnWidth(0) + view->viewport()->width() - total);
    };
    QObject::connect(model, &QFileSystemModel::directoryLoaded, view, fit);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, view, fit);
}

} // namespace

QString TQtFileDialogs::Execute(QWidget* parent, const TFileDialogRequest& request)
{
    QFileDialog dialog(parent, request.Title, request.Folder, QtNameFilters(request.Filter));
    dialog.setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    FitFileDialog(dialog);
    if (!request.FileName.isEmpty())
        dialog.selectFile(request.FileName);
    if (request.Save)
        dialog.setDefaultSuffix(QStringLiteral("virelto"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace mainwindow
