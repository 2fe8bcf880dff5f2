#pragma once

// The exchange with the handheld companion: the desktop projects and the device's projects side
// by side, copied in either direction. A desktop project goes to the device as project XML; a
// device project becomes a new desktop project file. Every conversion closes the open project
// through the window and opens it again afterwards, so that no view keeps a closed project.

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace mainwindow {
class TVireltoMainForm;
}

namespace companion {

class TProjectList;

inline const QString DeviceCompanionKey = QStringLiteral("SOFTWARE\\Apps\\QDKVR Virelto Mobil\\");
inline const QString DeviceProjectExtension = QStringLiteral(".kvrxml");
inline const QString DesktopProjectExtension = QStringLiteral(".virelto");

class TFormMobilSync : public QDialog {
    Q_OBJECT
public:
    /// Direction of copyProject: 0 desktop to device, 1 device to desktop.
    enum TDirection { DeskToMobil = 0, MobilToDesk = 1 };

    explicit TFormMobilSync(mainwindow::TVireltoMainForm& form);

    QListWidget* lBProjectsDesk() const;
    QListWidget* lBProjectsMobil() const;

    /// False (the user has been told) when the device is not reachable or the companion is not
    /// installed on it.
    static bool CheckMobilConnect();
    /// Fills both lists (the refresh after every transfer).
    void FormCreate();
    void fillProjectList();
    void fillMobilProjectList();

    void AllMobilToDesk();
    void SelectedMobilToDesk();
    void SelectedDeskToMobil();
    void AllDeskToMobil();
    void btnSchliessenClick();

    void copyProject(const QString& name, int direction);
    /// Writes the desktop project file as project XML to the transfer file; false when nothing
    /// was written.
    bool convertToCryptXml(const QString& projectFile, const QString& name);
    /// Makes the desktop project of the name from the transfer file; false when nothing was made.
    bool convertToVirelto(const QString& transferFile, const QString& name);

    /// A drag between the lists: the side it starts on (0 desktop, 1 device) and its names.
    void StartDragFrom(int side);
    /// True when the list of the side takes the drag that runs.
    bool AcceptsDrag(int side) const;
    /// A drop on the list of the side: copies the dragged names towards it.
    void DropOn(int side);
    void EndDrag();

    void SetProgressVisible(bool visible, const QString& text);
    void SetProgress(int position);

    QString DeviceProjectFolder() const { return FDeviceProjectFolder; }
    static QString DesktopProjectFolder();
    /// The folder of the transfer files (this computer's side of a copy).
    static QString TransferFolder();

private:
    bool Ask(const QString& text);
    void CopyNames(const QStringList& names, int direction);

    mainwindow::TVireltoMainForm& FForm;
    TProjectList* FDesk;
    TProjectList* FMobil;
    QLabel* FStatusText;
    QProgressBar* FProgressBar;
    QString FDeviceProjectFolder;
    int FDragSide = -1;
    QStringList FDragNames;
};

/// The window's handheld command: shows the exchange dialog (made on the first call) when the
/// device answers.
void ShowMobileSync(mainwindow::TVireltoMainForm& form);

} // namespace companion
