/*
 * Holds shared helpers for the input pages: some build texts and widgets or look up address data,
 * the others pass requests to the main window. The tree functions go through Tree(), which asks
 * for the main window anew on each call, and they do nothing when the window, the tree or the
 * object is missing. No state is kept between calls, so the helpers can be called in any order.
 */
#include "ViewHelpers.h"

#include "Main.h"

#include "CalcEnvironment.h"
#include "modVirContact.h"
#include "fraTreeView.h"

#include "ADOHelper.h"
#include "ApplData.h"
#include "ToolsQN.h"
#include "frmMeldungI18N.h"

#include "FarbPanel.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QLabel>
#include <QStatusBar>

namespace views {

QString SubtitleText(int nr, const QString& fallback, const QString& name)
{
    // arg works on the quoted part alone, before the +, so a % in the translated text is left as
    // it is. The text Raum and the name Bad give: Raum "Bad":
    return environment::TextOrFallback(nr, fallback) + QStringLiteral(" \"%1\":").arg(name);
}

void LimitToContactColumns(const QSqlDatabase& db, std::initializer_list<std::pair<QLineEdit*, const char*>> edits)
{
    for (const auto& [edit, column] : edits) {
        int length = environment::ColumnMaxLength(db, QStringLiteral("Contacts"), QLatin1String(column));
        // The limit only lowers the length: a Zip column of 50 gives 10, one of 5 stays 5.
        if (qstrcmp(column, "Zip") == 0)
            length = std::min(10, length);
        edit->setMaxLength(length);
    }
}

QStringList TitleItems()
{
    static const std::pair<int, const char*> titles[] = {{5963, "Herrn"},          {5964, "Frau"},    {1814, "Firma"},
                                                         {5965, "Herrn und Frau"}, {451, "Familie"},  {5966, "Eheleute"},
                                                         {5967, "Erbengemeinschaft"}};
    QStringList items;
    for (const auto& [nr, text] : titles)
        items << environment::TextOrFallback(nr, QString::fromUtf8(text));
    return items;
}

QString CityOfZip(const QString& zip, const QString& country, bool& looked)
{
    bool ok = false;
    const int n = zip.trimmed().toInt(&ok);
    // The length is taken from the text, not the number: 01067 becomes 1067 yet passes with five
    // characters, while 1010 has four and is not looked up.
    looked = ok && n > 0 && zip.size() > 4;
    if (!looked)
        return {};
    QString city;
    calc::GetCityByZip(n, country.trimmed().isEmpty() ? QStringLiteral("DE") : country.trimmed(), city, calc::BaseDataDatabase());
    return city.trimmed();
}

controls::TFarbPanel* MakeSubtitleBar(QWidget* parent, QLabel*& label)
{
    auto* bar = new controls::TFarbPanel(parent);
    bar->setObjectName(QStringLiteral("PanelSubtitel"));
    const environment::TColor colour =
        environment::BlendColors(environment::ApplValues().AccentColor, environment::ApplValues().MainBackgroundColor, 95);
    // The same colour at both ends gives the bar one even tone.
    bar->SetFarbeAnfang(colour);
    bar->SetFarbeEnde(colour);
    bar->setMinimumHeight(26);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(8, 2, 8, 2);
    // The caller's pointer is set to this label, but the bar owns it, so it must not be used after
    // the bar is deleted.
    label = new QLabel(bar);
    label->setObjectName(QStringLiteral("lbSubTitle"));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    layout->addWidget(label);
    return bar;
}

namespace {
mainwindow::TTFraTreeView1* Tree()
{
    mainwindow::TVireltoMainForm* form = mainwindow::MainForm();
    return form ? form->TreeFrame() : nullptr;
}
} // namespace

void RecheckState(calc::TModelVirCore* object)
{
    if (auto* tree = Tree(); tree && object)
        tree->RecheckState(object);
}

void SyncElementListNode(calc::TModelVirRoom* room)
{
    if (auto* tree = Tree(); tree && room)
        tree->SyncElementListNode(room);
}

void RebuildRadiatorNodes(calc::TModelVirRoom* room)
{
    if (auto* tree = Tree(); tree && room)
        tree->RebuildRadiatorNodes(room);
}

void RenameTreeNode(calc::TModelVirCore* object, const QString& text)
{
    // An object that has no node in the tree is skipped.
    if (auto* tree = Tree(); tree && object)
        if (mainwindow::TTreeNode* node = tree->FindNode(object))
            node->setText(0, mainwindow::TTFraTreeView1::DisplayName(text));
}

void SetStatusText(const QString& text)
{
    if (mainwindow::TVireltoMainForm* form = mainwindow::MainForm()) {
        form->ShowStatusText(text);
        // Painted now: the work it tells of runs before the window paints again.
        form->statusBar()->repaint();
    }
}

} // namespace views
