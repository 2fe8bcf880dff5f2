#pragma once

// Where a product's manufacturer can be reached: the manufacturer information window (address,
// telephone, fax, mail and web address from the catalogue's table "Hersteller") and the branches
// window (the maker's branches from the base data, each as a tile with its picture).

#include <QDialog>
#include <QSqlDatabase>
#include <QSqlRecord>

class QGridLayout;
class QScrollArea;
class QLineEdit;
class QPushButton;

namespace renovation {

/// Shows the information window of the manufacturer of that name (any case) and answers true
/// after it closes; false, without a window, when the catalogue has no such manufacturer.
/// BaseData holds the branches (invalid: the program's base-data connection).
bool ShowManufacturerInfo(const QSqlDatabase& catalogue, const QString& name, const QSqlDatabase& baseData = {});
/// Shows the branches of the manufacturer until the user closes the window.
void ShowBranches(const QString& manufacturer, const QSqlDatabase& baseData = {});

/// The base-data connection to use: the given one when valid, else the program's.
QSqlDatabase BranchDatabase(const QSqlDatabase& baseData);

/// Asks question 3378 and opens a new mail to the address when it is answered Yes.
void AskAndMail(QWidget* parent, const QString& address);

class TformHerstellerInfo : public QDialog {
    Q_OBJECT
public:
    TformHerstellerInfo(const QSqlRecord& row, const QSqlDatabase& baseData, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSqlRecord FRow;
    QSqlDatabase FBaseData;
    QLineEdit* FEMail = nullptr;
    QLineEdit* FInternet = nullptr;
    QPushButton* FBranches = nullptr;
};

class TFormNiederl : public QDialog {
    Q_OBJECT
public:
    TFormNiederl(const QString& manufacturer, const QList<QSqlRecord>& branches, QWidget* parent = nullptr);
    /// The tile grid's columns and rows for its size: width div 310 and height div 120, each 1..100.
    static QPair<int, int> TileLayout(int width, int height);
    int TileColumns() const { return FColumns; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ArrangeTiles();
    QList<QWidget*> FTiles;
    QScrollArea* FScroll = nullptr;
    QWidget* FGrid = nullptr;
    QGridLayout* FLayout = nullptr;
    int FColumns = 0;
};

} // namespace renovation
