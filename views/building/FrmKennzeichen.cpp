/*
 * Builds a small tool window from a local table of ten kinds in four groups and hands the chosen
 * kind back as a number. The constructor fills the button and picture maps, keyed by kind, and a
 * list of the kinds in table order. A check set by key, click or preset reaches RBtnClick, which
 * keeps the number in FSelected and restyles the buttons. The event filter turns arrow keys and
 * clicks into checks, and a click also closes the window.
 */
#include "FrmKennzeichen.h"

#include "ViewHelpers.h"

#include "CodeMappings.h"

#include "ApplData.h"
#include "Main.h"

#include "FarbPanel.h"
#include "frmMeldungI18N.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace views {

namespace {

// Picture is both the bitmap's base name and the end of the label's object name; each hint number
// is paired with its German fallback, decoded as UTF-8.
struct TKindInfo {
    int Kind;
    const char* Picture;
    int PictureHint;
    const char* PictureHintText;
    int ButtonHint;
    const char* ButtonHintText;
};

// Kinds only refers to its elements, which live as long as the local table in the constructor, so
// a TGroup must not be kept beyond it.
struct TGroup {
    const char* Name;
    int Caption;
    const char* CaptionText;
    environment::TColor End;
    std::initializer_list<TKindInfo> Kinds;
};

} // namespace

TFormKennzeichen::TFormKennzeichen(int preset, QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowSystemMenuHint)
{
    setObjectName(QStringLiteral("FormKennzeichen"));
    setWindowTitle(environment::TextOrFallback(5956, QStringLiteral("Bauteil-Typen")));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);
    const TGroup groups[] = {
        {"pnlDach", 5943, "Dachbauteile", 0xEFEFDE,
         {{calc::bkDA, "BtDA", 248, "Dach", 248, "Dach"}, {calc::bkDF, "BtDF", 247, "Dachfenster", 247, "Dachfenster"}}},
        {"pnlAussen", 5950, "Bauteile mit Grenze nach Außen", 0xDCEDDC,
         {{calc::bkAW, "BtAW", 246, "Außenwand", 5951, "Wand gegen Außenluft"},
          {calc::bkAF, "BtAF", 5948, "Fenster (nach außen)", 5948, "Fenster (nach außen)"},
          {calc::bkAT, "BtAT", 5949, "Tür (nach außen)", 5949, "Tür (nach außen)"}}},
        {"pnlHorizontal", 5944, "Horizontale Bauteile", 0xCAD1DF,
         {{calc::bkDE, "BtDE", 249, "Decke", 5947, "Boden gegen Keller/unbeheizten Raum"},
          {calc::bkFB, "BtFB", 5945, "Boden", 5946, "Boden gegen Erdreich"}}},
        {"pnlInnen", 5952, "Innenbauteile", 0xF6F6F6,
         {{calc::bkIW, "BtIW", 253, "Innenwand", 5954, "Innenwand gegen beheizten Raum"},
          {calc::bkIF, "BtIF", 251, "Innenfenster", 5953, "Innenfenster gegen beheizten Raum"},
          {calc::bkIT, "BtIT", 252, "Innentür", 5955, "Innentür gegen beheizten Raum"}}},
    };
    const QString folder = environment::Path().ResourceDir + QStringLiteral("Icons/Bitmaps24x24/");
    // One choice across the four panels.
    auto* group = new QButtonGroup(this);
    for (const TGroup& g : groups) {
        auto* panel = new controls::TFarbPanel(this);
        panel->setObjectName(QLatin1String(g.Name));
        panel->SetFarbeAnfang(0xF0F0F0);
        panel->SetFarbeEnde(g.End);
        auto* v = new QVBoxLayout(panel);
        v->setContentsMargins(6, 4, 6, 6);
        auto* caption = new QLabel(environment::TextOrFallback(g.Caption, QString::fromUtf8(g.CaptionText)), panel);
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
        caption->setStyleSheet(QStringLiteral("background: transparent;"));
        v->addWidget(caption);
        auto* row = new QHBoxLayout;
        for (const TKindInfo& k : g.Kinds) {
            auto* cell = new QVBoxLayout;
            auto* picture = new QLabel(panel);
            picture->setObjectName(QStringLiteral("Img") + QLatin1String(k.Picture));
            picture->setFixedSize(24, 24);
            picture->setScaledContents(true);
            picture->setCursor(Qt::PointingHandCursor);
            QPixmap pixmap(folder + QLatin1String(k.Picture) + QStringLiteral(".bmp"));
            // A missing or unreadable bitmap becomes a grey square of the same size, so the kind
            // can still be clicked.
            if (pixmap.isNull()) {
                pixmap = QPixmap(24, 24);
                pixmap.fill(Qt::lightGray);
            }
            picture->setPixmap(pixmap);
            picture->setToolTip(environment::TextOrFallback(k.PictureHint, QString::fromUtf8(k.PictureHintText)));
            picture->installEventFilter(this);
            auto* button = new QRadioButton(calc::GetBauteilKindName(k.Kind).isEmpty() ? calc::GetBauteilKindCode(k.Kind)
                                                                                     : calc::GetBauteilKindName(k.Kind),
                                            panel);
            button->setObjectName(QStringLiteral("RBtn") + calc::GetBauteilKindCode(k.Kind));
            button->setToolTip(environment::TextOrFallback(k.ButtonHint, QString::fromUtf8(k.ButtonHintText)));
            button->setStyleSheet(QStringLiteral("background: transparent;"));
            button->installEventFilter(this);
            group->addButton(button);
            // The lambda takes kind by value because k refers to the local table, which is gone
            // when the user clicks. The button that loses the check reports off and is ignored.
            connect(button, &QRadioButton::toggled, this, [this, kind = k.Kind](bool on) {
                if (on)
                    RBtnClick(kind);
            });
            FButtons[k.Kind] = button;
            // The maps sort by kind number, so the order on screen is kept separately for the
            // arrow keys.
            FReadingOrder.push_back(k.Kind);
            FPictures[k.Kind] = picture;
            cell->addWidget(picture, 0, Qt::AlignHCenter);
            cell->addWidget(button);
            row->addLayout(cell);
        }
        row->addStretch();
        v->addLayout(row);
        layout->addWidget(panel);
    }
    const QString language = environment::CurrentLanguage();
    setMinimumWidth(language == QLatin1String("ENG") ? 200 : 187);
    // A preset from 1 to 10 is kept; 0 or 11, for example, becomes bkDA. The number needs a button
    // from the loop above, since the map's [] would add a null pointer for an unknown key.
    const int start = preset >= 1 && preset <= 10 ? preset : calc::bkDA;
    FButtons[start]->setChecked(true);
    RBtnClick(start);
    adjustSize();
}

// Styles come from each button's own checked state, not from kind, so the check has to be set
// first. Running this twice for one choice, by the toggled signal and directly, gives the same
// result.
void TFormKennzeichen::RBtnClick(int kind)
{
    FSelected = kind;
    for (auto& [k, button] : FButtons) {
        QFont f = button->font();
        f.setBold(button->isChecked());
        button->setFont(f);
        QPalette p = button->palette();
        p.setColor(QPalette::WindowText, button->isChecked() ? QColor(0, 0, 128) : palette().color(QPalette::WindowText));
        button->setPalette(p);
    }
}

void TFormKennzeichen::keyPressEvent(QKeyEvent* event)
{
    // The picker has no buttons of its own: Enter takes the checked kind (the arrow keys move the
    // check), Esc closes without one.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !(event->modifiers() & ~Qt::KeypadModifier)) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFormKennzeichen::eventFilter(QObject* watched, QEvent* event)
{
    // The arrow keys walk the kinds as they are read, row by row: the buttons' own choice by
    // nearness would jump from the end of one row past the start of the next.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool next = key->key() == Qt::Key_Right || key->key() == Qt::Key_Down;
        const bool previous = key->key() == Qt::Key_Left || key->key() == Qt::Key_Up;
        // Number pad keys carry KeypadModifier, which is masked out; with Ctrl, Shift or Alt the
        // key takes the normal way.
        if ((next || previous) && !(key->modifiers() & ~Qt::KeypadModifier)) {
            const auto at = std::find_if(FReadingOrder.begin(), FReadingOrder.end(),
                                         [&](int kind) { return FButtons.at(kind) == watched; });
            if (at != FReadingOrder.end()) {
                const auto to = next ? std::next(at) : at;
                // There is no wrapping: Left on the first kind or Right on the last moves nothing,
                // yet the key is swallowed. From bkDF, second in the order, Right leads to bkAW,
                // the first of the next panel.
                if (next ? to != FReadingOrder.end() : at != FReadingOrder.begin()) {
                    const int kind = next ? *to : *std::prev(at);
                    // Focus moves along with the check, so the next arrow key arrives at this
                    // button and is looked up from there.
                    FButtons.at(kind)->setFocus(Qt::TabFocusReason);
                    FButtons.at(kind)->setChecked(true);
                }
                return true;
            }
        }
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        for (auto& [kind, picture] : FPictures)
            if (watched == picture) {
                FButtons[kind]->setChecked(true);
                RBtnClick(kind);
            }
        for (auto& [kind, button] : FButtons)
            if (watched == button) {
                // Let the button take the click first, then close with its kind.
                const bool handled = QDialog::eventFilter(watched, event);
                // The check is set here, before the button itself handles the release; that later
                // click leaves an already checked button of an exclusive group checked.
                button->setChecked(true);
                RBtnClick(kind);
                accept();
                return handled;
            }
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

int ShowElementTypePicker(int preset)
{
    TFormKennzeichen picker(preset, mainwindow::MainForm());
    // FSelected holds the preset kind as soon as the window exists, so the dialog result has to
    // decide: after Esc the answer is 0, not the preset.
    return picker.exec() == QDialog::Accepted ? picker.SelectedKind() : 0;
}

} // namespace views

#include "moc_FrmKennzeichen.cpp"
