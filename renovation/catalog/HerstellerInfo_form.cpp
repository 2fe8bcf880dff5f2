/*
 * Shows a manufacturer's contact data and its branches in two modal dialogs, built once from
 * database records and only read afterwards. ShowManufacturerInfo looks the maker up in the
 * catalogue and opens the first dialog; its branch button leads through ShowBranches to the
 * second, which reads from the base data instead. Mail and web addresses are ordinary text widgets
 * that react to clicks through event filters, and both dialogs send mail through the same
 * confirming helper. The branch dialog keeps its tiles in one list and redistributes them over a
 * grid whenever the column count changes.
 */
#include "HerstellerInfo_form.h"
#include "AccessKeys.h"

#include "FrmHerstKatalog.h"
#include "HerstKatalogQuery.h"

#include "ADOHelper.h"
#include "ApplData.h"
#include "FileUtils.h"
#include "ToolsQN.h"
#include "frmMeldungI18N.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace renovation {

namespace {

using environment::GetText;

// Takes the text once, so a later change of the record does not reach the label. The parent owns
// the label.
QLabel* FieldLabel(QWidget* parent, const QSqlRecord& row, const char* field)
{
    auto* l = new QLabel(environment::SafeFieldAsString(row, QLatin1String(field)), parent);
    l->setObjectName(QStringLiteral("lbl") + QLatin1String(field));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// A read-only line edit dressed as a link, whose text can still be selected and copied. It does
// nothing on a click by itself: the caller has to install an event filter on it.
QLineEdit* LinkEdit(QWidget* parent, const QString& text, const char* name)
{
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setFrame(false);
    e->setCursor(Qt::PointingHandCursor);
    e->setStyleSheet(QStringLiteral("QLineEdit { color: blue; background: transparent; }"));
    e->setMinimumWidth(240);
    return e;
}

} // namespace

// A valid connection passed by the caller wins over the shared base data connection. When neither
// exists the result is an invalid handle, not an error.
QSqlDatabase BranchDatabase(const QSqlDatabase& baseData)
{
    if (baseData.isValid())
        return baseData;
    environment::TDbConnection* c = environment::BaseDataConnection();
    return c ? c->Database() : QSqlDatabase();
}

void AskAndMail(QWidget* parent, const QString& address)
{
    // The blank test comes first, so no question appears for a missing address. Trimming serves
    // the test only; the address is passed on as stored.
    if (address.trimmed().isEmpty() || !environment::ConfirmTextFmt(3378, address))
        return;
    // Override cursors form a stack, so this call and the restore below must stay paired or the
    // wait cursor remains.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    environment::OpenMailTo(address);
    QApplication::restoreOverrideCursor();
}

bool ShowManufacturerInfo(const QSqlDatabase& catalogue, const QString& name, const QSqlDatabase& baseData)
{
    // Opening needs a non-const handle. Copies of a QSqlDatabase share one connection, so opening
    // it here opens it for the caller as well, and it stays open afterwards.
    QSqlDatabase db = catalogue;
    if (db.isValid() && !db.isOpen())
        db.open();
    const QSqlRecord row = FindManufacturer(db, name);
    // An unknown maker ends here without a dialog; false tells the caller that nothing was shown.
    if (row.isEmpty())
        return false;
    TformHerstellerInfo form(row, baseData, QApplication::activeWindow());
    RunCatalogueModal(form);
    return true;
}

void ShowBranches(const QString& manufacturer, const QSqlDatabase& baseData)
{
    // A maker without branches still gets the dialog, with an empty list.
    const QList<QSqlRecord> rows = ReadBranches(BranchDatabase(baseData), manufacturer);
    TFormNiederl form(manufacturer, rows, QApplication::activeWindow());
    RunCatalogueModal(form);
}

// --- manufacturer information ------------------------------------------------------------------

TformHerstellerInfo::TformHerstellerInfo(const QSqlRecord& row, const QSqlDatabase& baseData, QWidget* parent)
    : QDialog(parent), FRow(row), FBaseData(baseData)
{
    setObjectName(QStringLiteral("formHerstellerInfo"));
    setWindowTitle(GetText(813) + QStringLiteral("-") + GetText(46));
    auto* v = new QVBoxLayout(this);
    auto* address = new QVBoxLayout;
    auto* maker = FieldLabel(this, row, "Hersteller");
    maker->setStyleSheet(QStringLiteral("font-weight: bold;"));
    address->addWidget(maker);
    address->addWidget(FieldLabel(this, row, "Name"));
    address->addWidget(FieldLabel(this, row, "Strasse"));
    auto* city = new QHBoxLayout;
    city->addWidget(FieldLabel(this, row, "PLZ"));
    // The stretch gives the town the remaining width, which keeps the postcode directly beside it.
    city->addWidget(FieldLabel(this, row, "Ort"), 1);
    address->addLayout(city);
    v->addLayout(address);
    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    grid->addWidget(new QLabel(GetText(3377) + QStringLiteral(".:"), this), 0, 0);
    grid->addWidget(FieldLabel(this, row, "Telefon"), 0, 1);
    grid->addWidget(new QLabel(GetText(679) + QStringLiteral(":"), this), 1, 0);
    grid->addWidget(FieldLabel(this, row, "Fax"), 1, 1);
    grid->addWidget(new QLabel(GetText(520) + QStringLiteral(":"), this), 2, 0);
    FEMail = LinkEdit(this, environment::SafeFieldAsString(row, QStringLiteral("EMail")), "DBEditEMail");
    grid->addWidget(FEMail, 2, 1);
    grid->addWidget(new QLabel(GetText(3354) + QStringLiteral(":"), this), 3, 0);
    FInternet = LinkEdit(this, environment::SafeFieldAsString(row, QStringLiteral("Internet")), "DBEditInternet");
    grid->addWidget(FInternet, 3, 1);
    v->addLayout(grid);
    // QLineEdit has no clicked signal, hence the filters. They are installed after both edits
    // exist, because eventFilter compares against both pointers.
    FEMail->installEventFilter(this);
    FInternet->installEventFilter(this);
    auto* buttons = new QHBoxLayout;
    FBranches = new QPushButton(GetText(3375), this);
    FBranches->setObjectName(QStringLiteral("BitBtnNiederl"));
    FBranches->setToolTip(QStringLiteral("Niederlassungen anzeigen"));
    // Hidden explicitly, as a child widget would otherwise appear together with the dialog;
    // showEvent decides whether it becomes visible.
    FBranches->hide();
    connect(FBranches, &QPushButton::clicked, this,
            [this] { ShowBranches(environment::SafeFieldAsString(FRow, QStringLiteral("Hersteller")), FBaseData); });
    auto* ok = new QPushButton(GetText(149), this);
    ok->setObjectName(QStringLiteral("BitBtn_OK"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(FBranches);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    v->addLayout(buttons);
}

void TformHerstellerInfo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Queried at each show event with the same key and database choice that the button's click
    // uses, so the button is offered only when there are branches to list.
    FBranches->setVisible(HasBranches(BranchDatabase(FBaseData), environment::SafeFieldAsString(FRow, QStringLiteral("Hersteller"))));
}

bool TformHerstellerInfo::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps the release from the line edit. Mail goes through a confirmation, while
    // the web address opens at once; all other events take the normal path.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == FEMail) {
            AskAndMail(this, FEMail->text());
            return true;
        }
        if (watched == FInternet) {
            environment::OpenURL(FInternet->text());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- branches ----------------------------------------------------------------------------------

TFormNiederl::TFormNiederl(const QString& manufacturer, const QList<QSqlRecord>& branches, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormNiederl"));
    setWindowTitle(GetText(3375));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    const QScreen* screen = QApplication::primaryScreen();
    const int height = screen ? screen->availableGeometry().height() - 50 : 600;
    // A tile of 326 by 122 plus the spacing of 4 takes 330 by 126, so the size aims at two columns
    // and four rows: 700 by 584. With 600 pixels of available height the limit is 550 and wins.
    resize(2 * 330 + 40, std::min(height, 4 * 126 + 80));
    auto* v = new QVBoxLayout(this);
    FScroll = new QScrollArea(this);
    FScroll->setObjectName(QStringLiteral("DBCtrlGrid1"));
    FScroll->setWidgetResizable(true);
    // Lets the grid widget follow the viewport's width; the stretch column in ArrangeTiles depends
    // on that.
    FScroll->setStyleSheet(QStringLiteral("QScrollArea { background: white; }"));
    FGrid = new QWidget;
    FGrid->setStyleSheet(QStringLiteral("background: white;"));
    FLayout = new QGridLayout(FGrid);
    FLayout->setSpacing(4);
    // The scroll area takes ownership of the grid widget, which was created without a parent. Its
    // layout is set before this call, as QScrollArea requires for the content to show.
    FScroll->setWidget(FGrid);
    environment::MarkFocusRoundArea(FScroll); // the list scrolls by the keys where it holds the focus
    v->addWidget(FScroll, 1);
    const QString folder = BranchFolder(environment::Path().ResourceDir, manufacturer);
    for (const QSqlRecord& b : branches) {
        const auto text = [&b](const char* f) { return environment::SafeFieldAsString(b, QLatin1String(f)); };
        auto* tile = new QFrame(FGrid);
        // The list's size is the index of the tile being built, so the first one gets Tile0,
        // Address0, EMail0 and Image0.
        tile->setObjectName(QStringLiteral("Tile%1").arg(FTiles.size()));
        tile->setFrameShape(QFrame::Box);
        tile->setFixedSize(326, 122);
        auto* h = new QHBoxLayout(tile);
        h->setContentsMargins(4, 4, 4, 4);
        auto* lines = new QVBoxLayout;
        lines->setSpacing(1);
        // The label is rich text, so the values are escaped; an ampersand or angle bracket in a
        // name would otherwise be read as markup. Passing both values in one arg call also keeps a
        // "%2" inside the first from being replaced.
        auto* head = new QLabel(QStringLiteral("<b>%1</b> %2").arg(text("Hersteller").toHtmlEscaped(), text("Niederlassung").toHtmlEscaped()), tile);
        head->setTextFormat(Qt::RichText);
        lines->addWidget(head);
        auto* address = new QLabel(text("Strasse") + QStringLiteral(", ") + text("PLZ") + QStringLiteral(" ") + text("Ort"), tile);
        address->setObjectName(QStringLiteral("Address%1").arg(FTiles.size()));
        lines->addWidget(address);
        lines->addWidget(new QLabel(GetText(3377) + QStringLiteral(".: ") + text("Telefon"), tile));
        lines->addWidget(new QLabel(GetText(679) + QStringLiteral(": ") + text("FAX"), tile));
        auto* mailRow = new QHBoxLayout;
        mailRow->addWidget(new QLabel(GetText(520) + QStringLiteral(":"), tile));
        auto* mail = new QLabel(text("EMail"), tile);
        // The prefix is functional: eventFilter recognises the mail labels by it, so renaming them
        // would disable the click.
        mail->setObjectName(QStringLiteral("EMail%1").arg(FTiles.size()));
        mail->setCursor(Qt::PointingHandCursor);
        mail->setStyleSheet(QStringLiteral("color: blue;"));
        mail->installEventFilter(this);
        mailRow->addWidget(mail, 1);
        lines->addLayout(mailRow);
        h->addLayout(lines, 1);
        auto* picture = new QLabel(tile);
        picture->setObjectName(QStringLiteral("Image%1").arg(FTiles.size()));
        picture->setFixedSize(100, 100);
        picture->setAlignment(Qt::AlignCenter);
        const QString file = BranchPictureFile(folder, text("Image"));
        // With no file, or one that cannot be decoded, the label stays blank but keeps its fixed
        // size, so the tiles remain aligned. A picture of 400 by 200 is shown as 100 by 50.
        if (!file.isEmpty() && QFileInfo(file).isFile()) {
            QPixmap pixmap(file);
            if (!pixmap.isNull())
                picture->setPixmap(pixmap.scaled(picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
        h->addWidget(picture);
        // Appended last, because the object names above rely on the size not yet counting this
        // tile.
        FTiles << tile;
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(GetText(149), this);
    ok->setObjectName(QStringLiteral("BitBtn_OK"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(ok);
    v->addLayout(buttons);
    // The tiles are in no layout until this call. The viewport may not have its final width yet;
    // resizeEvent corrects the arrangement later.
    ArrangeTiles();
}

// Columns and rows that a viewport is counted to hold, by integer division and kept within 1 to
// 100. For 700 by 500 this gives 2 and 4; a width of 200 gives 0 and is raised to 1, which also
// protects the divisions in ArrangeTiles.
QPair<int, int> TFormNiederl::TileLayout(int width, int height)
{
    return qMakePair(std::clamp(width / 310, 1, 100), std::clamp(height / 120, 1, 100));
}

void TFormNiederl::ArrangeTiles()
{
    const int columns = TileLayout(FScroll->viewport()->width(), FScroll->viewport()->height()).first;
    // Most resize steps leave the count unchanged and end here without touching the layout.
    if (columns == FColumns)
        return;
    FColumns = columns;
    // This only detaches the tiles from the layout; they remain children of the grid widget and
    // are not deleted.
    for (QWidget* t : FTiles)
        FLayout->removeWidget(t);
    // Fills row by row in the order of the branches: with 2 columns, tile 5 lands in row 2, column
    // 1, counted from 0.
    for (int i = 0; i < FTiles.size(); ++i)
        FLayout->addWidget(FTiles[i], i / columns, i % columns, Qt::AlignLeft | Qt::AlignTop);
    FLayout->setRowStretch(FLayout->rowCount(), 1);
    // Only the empty column behind the last tile takes the spare width, so the tiles stay packed
    // to the left. The others are reset because an earlier arrangement may have left its stretch
    // there. The loop includes 100, the largest column count TileLayout returns.
    for (int c = 0; c <= 100; ++c)
        FLayout->setColumnStretch(c, c == columns ? 1 : 0);
    FLayout->activate();
}

void TFormNiederl::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    ArrangeTiles();
}

bool TFormNiederl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease)
        if (auto* l = qobject_cast<QLabel*>(watched); l && l->objectName().startsWith(QLatin1String("EMail"))) {
            AskAndMail(this, l->text());
            return true;
        }
    return QDialog::eventFilter(watched, event);
}

} // namespace renovation

#include "moc_HerstellerInfo_form.cpp"
