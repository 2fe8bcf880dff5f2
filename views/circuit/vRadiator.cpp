/*
 * Shows the radiators of one room in three fixed columns and sets their distance to the pump for
 * the visible columns in one go. TRadiatorPage takes the chosen tree node and its parent and
 * passes them to ShowRadiators, which keeps the group in FGroup and hands each column its radiator
 * or null. The distance labels over the picture, and the focus step after a new radiator, work
 * from that kept group and from what the columns hold, so ShowRadiators has to run before them.
 */
#include "vRadiator.h"

#include "AccessKeys.h"
#include "HKFrame.h"
#include "PageTitle.h"
#include "ViewTexts.h"

#include "Main.h"
#include "fraTreeView.h"

#include "modBuilding.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"

#include "ApplData.h"
#include "logger.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QVBoxLayout>

#include <cmath>

namespace views_circuit {

namespace {

// A distance label that acts on a double click.
class TDistanceLabel : public QLabel {
public:
    // The callback must not be empty: the double click and the keys call it unchecked, and an
    // empty std::function throws when called.
    TDistanceLabel(const QString& text, std::function<void()> onDoubleClick)
        : QLabel(text), FOnDoubleClick(std::move(onDoubleClick))
    {
        QFont f = font();
        f.setPixelSize(19);
        setFont(f);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus); // a Tab stop: Enter or Space sets the distance as the double click
        setContentsMargins(3, 2, 3, 2);  // room for the focus frame round the word
    }

protected:
    void mouseDoubleClickEvent(QMouseEvent*) override { FOnDoubleClick(); }
    void keyPressEvent(QKeyEvent* event) override
    {
        // Enter on the number pad arrives with KeypadModifier set, so that one modifier is let
        // through. With any other, such as Ctrl or Shift, the key goes on to QLabel and sets
        // nothing.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) &&
            !(event->modifiers() & ~Qt::KeypadModifier)) {
            FOnDoubleClick();
            return;
        }
        QLabel::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent* event) override
    {
        // The text is painted first so that the focus frame lies on top of it.
        QLabel::paintEvent(event);
        environment::PaintFocusFrame(*this);
    }

private:
    std::function<void()> FOnDoubleClick;
};

} // namespace

TfrmHKEingabe::TfrmHKEingabe(mainwindow::TVireltoMainForm* form, QWidget* parent) : QWidget(parent), FForm(form)
{
    setObjectName(QStringLiteral("frmHKEingabe"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        MakeTitlePanel(lbSubTitle, environment::TextOrFallback(6078, "Eingaben zu den Heizkörpern des Raums")));
    lbSubTitle->setText(environment::TextOrFallback(5799, "Heizkörper"));

    lbRoomHeatLoad = new QLabel;
    lbRoomHeatLoad->setObjectName(QStringLiteral("lbRoomHeatLoad"));
    lblSan = new QLabel;
    lblSan->setObjectName(QStringLiteral("lblSan"));
    auto* info = new QHBoxLayout;
    info->setContentsMargins(12, 6, 12, 0);
    info->addWidget(lbRoomHeatLoad);
    info->addStretch(1);
    info->addWidget(lblSan);
    layout->addLayout(info);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(12, 6, 12, 6);
    // Row captions at the left, in the order of the frame's fields.
    auto* captions = new QVBoxLayout;
    captions->setContentsMargins(0, 0, 0, 2);
    captions->setSpacing(TfrmSingleHK::RowSpacing);
    // One caption per row of the frames; an empty name is the row of the column caption or of the
    // output's norm temperature.
    const QString inUnit = QLatin1Char(' ') + environment::TextOrFallback(5249, "in");
    const std::pair<const char*, QString> rows[] = {
        {"", QString()},
        {"Label2", environment::TextOrFallback(6074, "Typ")},
        {"LabelPlattentyp", QStringLiteral("Plattentyp")},
        {"Label8", environment::TextOrFallback(940, "Höhe") + inUnit + QStringLiteral(" mm")},
        {"Label7", environment::TextOrFallback(943, "Länge") + inUnit + QStringLiteral(" mm")},
        {"Label6", environment::TextOrFallback(941, "Tiefe") + inUnit + QStringLiteral(" mm")},
        {"Label3", environment::TextOrFallback(6075, "Gliederzahl")},
        {"", QString()},
        {"Label5", environment::TextOrFallback(944, "Leistung") + inUnit + QStringLiteral(" W")},
        {"Label4", environment::TextOrFallback(6015, "Entfernung") + QLatin1Char(' ') +
                       environment::TextOrFallback(6016, "Heizkörper") + QLatin1Char(' ') +
                       environment::TextOrFallback(2344, "zur Pumpe")},
    };
    for (const auto& [name, text] : rows) {
        auto* label = new QLabel(text);
        label->setObjectName(QString::fromLatin1(name));
        // Captions and frames are separate layouts with no common grid. They line up only because
        // both use the row height and row spacing of TfrmSingleHK, so a row added to the frame
        // needs an entry at the same place in this table.
        label->setFixedHeight(TfrmSingleHK::RowHeight);
        captions->addWidget(label);
    }
    captions->addStretch(1);
    body->addLayout(captions);
    for (int i = 0; i < 3; ++i) {
        auto* frame = new TfrmSingleHK;
        frame->setObjectName(QStringLiteral("fraHK%1").arg(i));
        // An explicit hide outlasts the showing of the page, so a column stays out of sight until
        // it is shown itself. The isVisibleTo checks further down use this to tell which columns
        // are in use.
        frame->hide();
        FFrames[size_t(i)] = frame;
        body->addWidget(frame, 0, Qt::AlignTop);
    }
    body->addStretch(1);

    // The distance pictures below the radiators, side by side: what the distance means, and the three
    // distances with their labels over the radiators of the picture (centres at 30, 56 and 82 % of its
    // width). Beside three radiators they would not leave the page room beside the tree at 1024 x 768.
    auto* distances = new QHBoxLayout;
    distances->setContentsMargins(12, 0, 12, 6);
    distances->setSpacing(18);
    auto* meaning = new QVBoxLayout;
    meaning->setSpacing(6);
    auto* choice = new QVBoxLayout;
    choice->setSpacing(6);
    distances->addLayout(meaning);
    distances->addLayout(choice);
    distances->addStretch(1);
    auto* distanceCaption = new QLabel(environment::TextOrFallback(6015, "Entfernung") + QLatin1Char(' ') +
                                       environment::TextOrFallback(6016, "Heizkörper") + QLatin1Char(' ') +
                                       environment::TextOrFallback(2344, "zur Pumpe"));
    distanceCaption->setObjectName(QStringLiteral("lblEntfernungen"));
    meaning->addWidget(distanceCaption);
    ImgEntfernungen = new QLabel;
    ImgEntfernungen->setObjectName(QStringLiteral("ImgEntfernungen"));
    ImgEntfernungen->setPixmap(QPixmap(environment::Path().ImagesDir + QStringLiteral("entfernungen.bmp")));
    meaning->addWidget(ImgEntfernungen);
    meaning->addStretch(1);
    imgNahMittelFern = new QLabel;
    imgNahMittelFern->setObjectName(QStringLiteral("imgNahMittelFern"));
    const QPixmap nearMiddleFar(environment::Path().ImagesDir + QStringLiteral("NahMittelFern.bmp"));
    imgNahMittelFern->setPixmap(nearMiddleFar);
    // If the picture cannot be loaded, 300 x 120 stands in for its size, since the label positions
    // and the hint's maximum width are computed from this width.
    imgNahMittelFern->setFixedSize(nearMiddleFar.isNull() ? QSize(300, 120) : nearMiddleFar.size());
    const char* const names[] = {"lNah", "lMittel", "lWeit"};
    const QString texts[] = {environment::TextOrFallback(5708, "nah"), environment::TextOrFallback(5709, "mittel"),
                             environment::TextOrFallback(5710, "weit")};
    const double centres[] = {0.30, 0.56, 0.82};
    for (int distance = 0; distance < 3; ++distance) {
        // The label's position is the distance it sets.
        auto* label = new TDistanceLabel(texts[distance], [this, distance] { SetPumpDistance(distance); });
        label->setParent(imgNahMittelFern);
        label->setObjectName(QString::fromLatin1(names[distance]));
        label->setToolTip(QStringLiteral("Doppelklick oder Enter: für alle Heizkörper übernehmen"));
        // No layout manages these labels, so each must be given its size here, after font, margins
        // and text are set; the centring below reads the resulting width.
        label->adjustSize();
        // With a width of 300 the centres fall at 90, 168 and 246. A label 40 wide for the first
        // distance then starts at x = 70.
        const int centre = qRound(imgNahMittelFern->width() * centres[distance]);
        label->move(centre - label->width() / 2, 6);
        label->show();
    }
    // The space equals the caption's height plus the gap under it in the neighbouring column,
    // which puts the top edges of both pictures level.
    choice->addSpacing(distanceCaption->sizeHint().height() + meaning->spacing()); // the pictures side by side
    choice->addWidget(imgNahMittelFern);
    auto* hint = new QLabel(QStringLiteral("Doppelklick oder Enter auf eine Entfernung: für alle Heizkörper übernehmen"));
    hint->setObjectName(QStringLiteral("lblEntfernungHinweis"));
    hint->setWordWrap(true);
    hint->setMaximumWidth(imgNahMittelFern->width());
    choice->addWidget(hint);
    choice->addStretch(1);
    layout->addLayout(body);
    layout->addLayout(distances);
    layout->addStretch(1);

    btNewRadiator = new QPushButton(environment::TextOrFallback(5838, "Neuer Heizkörper"));
    btNewRadiator->setObjectName(QStringLiteral("btNewRadiator"));
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(12, 0, 12, 12);
    bottom->addWidget(btNewRadiator);
    bottom->addStretch(1);
    layout->addLayout(bottom);
    connect(btNewRadiator, &QPushButton::clicked, this, [this] {
        // The button borrows the main window's command, so it does nothing while that command is
        // disabled or when the page was made without a form.
        QAction* action = FForm ? FForm->Command(QStringLiteral("acNeuerRadiator")) : nullptr;
        if (!action || !action->isEnabled())
            return;
        // What follows relies on the list and the columns being up to date once trigger returns.
        // It takes the last list entry as the new radiator and looks for the visible column
        // holding it; if none does, the focus is left alone.
        action->trigger();
        // The new radiator takes the typing, as a new row of the element grid does: the first field
        // of its column, not the button.
        if (FGroup && FGroup->List)
            for (TfrmSingleHK* frame : FFrames)
                if (frame->isVisibleTo(this) && frame->Radiator() &&
                    frame->Radiator() == FGroup->List->Item<calc::TModelVirRadiator>(FGroup->List->Count() - 1))
                    environment::FocusFirstField(frame);
    });
}

void TfrmHKEingabe::ShowRadiators(mainwindow::TTreeItemRadiator* group, calc::TModelVirRoom* room)
{
    // Stored before the null check, so a call without a group also clears the old one and
    // SetPumpDistance then returns at once.
    FGroup = group;
    if (!group || !room) {
        hide();
        return;
    }
    const calc::TModelVirBuilding* building = room->Building();
    const bool variant = building && building->Sanierungsalternative;
    // Two buildings are involved: the text depends on the room's own building, the visibility on
    // the current one. The label is hidden when there is no current building or when that one has
    // Sanierungsalternative set.
    lblSan->setText(variant ? environment::TextOrFallback(7522, "") : QStringLiteral(" "));
    const calc::TModelVirBuilding* current = mainwindow::CurrentBuilding();
    lblSan->setVisible(current && !current->Sanierungsalternative);
    lbSubTitle->setText(environment::TextOrFallback(5799, "Heizkörper"));
    // The heat load is shown in whole watts, halves rounded away from zero: 1234.5 appears as 1235
    // W.
    lbRoomHeatLoad->setText(environment::TextOrFallback(5918, "Erforderliche Heizleistung des Raums:") +
                            QStringLiteral(" %1 W").arg(qRound64(room->NormHeizlast)));
    show();
    // A group without a list hides the page again, and the columns keep what they held before.
    if (!group->List) {
        hide();
        return;
    }
    // The columns are a window of three onto the list, starting at FirstIndex. With FirstIndex 3
    // and five radiators, they get entries 3 and 4, and the third column is called with null and
    // index 5, which is past the end.
    for (int i = 0; i < 3; ++i) {
        const int index = group->FirstIndex + i;
        TfrmSingleHK* frame = FFrames[size_t(i)];
        if (index < group->List->Count())
            frame->ShowRadiator(group, group->List->Item<calc::TModelVirRadiator>(index), index);
        else
            frame->ShowRadiator(group, nullptr, index);
    }
}

// The distance, 0 to 2, is used directly as the index in each column's list, so the order of the
// labels and of the list entries must agree. Radiators of the group outside the visible columns
// are not touched.
void TfrmHKEingabe::SetPumpDistance(int distance)
{
    if (!FGroup || !FGroup->List)
        return;
    for (TfrmSingleHK* frame : FFrames) {
        // Visibility is asked relative to the page, so a column in use counts even while the page
        // itself is hidden.
        if (!frame->isVisibleTo(this))
            continue;
        // The list's own handler writes the distance into the frame's radiator and saves it.
        frame->CmBPumpe->setCurrentIndex(distance);
        // A combo box sends no change signal when the index is already the wanted one; this direct
        // call colours the field in that case too.
        frame->ColorPumpDistance();
        if (!frame->Radiator())
            environment::Log().Write(3, environment::lkError, QStringLiteral("vRadiator: radiator = nil)"));
    }
}

// The page creates its frame here and hands ownership to the base class, which offers it as
// FFrame.
TRadiatorPage::TRadiatorPage(mainwindow::TVireltoMainForm* form)
    : TFramePage<TfrmHKEingabe>(std::make_unique<TfrmHKEingabe>(form))
{
}

void TRadiatorPage::ShowObject(const mainwindow::TNodeObject& object, calc::TModelVirCore* parent)
{
    // A parent that is not a room becomes null in the cast, and ShowRadiators answers that by
    // hiding the frame.
    if (FFrame)
        FFrame->ShowRadiators(object.As<mainwindow::TTreeItemRadiator>(), dynamic_cast<calc::TModelVirRoom*>(parent));
}

} // namespace views_circuit

#include "moc_vRadiator.cpp"
