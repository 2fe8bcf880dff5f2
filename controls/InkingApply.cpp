// Applying the colour scheme to forms and controls, and the scheme's tab drawing.

#include "InkingControls.h"

#include "ComboBoxEx.h"
#include "DBGridQD.h"
#include "DbEditQD.h"
#include "FarbPanel.h"
#include "FlatBitBtn.h"
#include "FormatCheckBoxQD.h"
#include "FormatLabelQD.h"
#include "GroupBoxQD.h"
#include "JustEdit.h"
#include "LabelQD.h"
#include "NumEdit.h"
#include "StringGridEx.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>

namespace controls {

namespace {

// Writes the role for all three palette groups, so the scheme colour also holds while the window
// is inactive or the widget disabled. The palette is changed as a copy and set once, which makes a
// single palette change of the three writes.
void SetRole(QWidget* w, QPalette::ColorRole role, TColor color)
{
    QPalette pal = w->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, role, ToQColor(color));
    w->setPalette(pal);
}

void SetBackAndFont(QWidget* w, TColor back, TColor font)
{
    SetEditColors(w, back, font);
}

// A widget without a parent gives an empty name, which matches none of the name prefixes tested by
// the callers.
QString ParentName(const QWidget* w)
{
    return w->parentWidget() ? w->parentWidget()->objectName() : QString();
}

// Looks at the direct parent only. A label on a panel named dark_top gets cFontHell, but one
// inside an unnamed container on that panel gets cFormFont. The prefixes are case-sensitive and
// have to agree with those in ApplyPanel, which sets the background these fonts stand on.
TColor TextColorByParent(const QWidget* w, const TSchemeColors& c)
{
    const QString parent = ParentName(w);
    if (parent.startsWith(QLatin1String("dark_")))
        return c.cFontHell;
    if (parent.startsWith(QLatin1String("light_")))
        return c.cFontDunkel;
    return c.cFormFont;
}

// Picks the setter that fits the button class and returns at the first match. A button of no known
// class gets just its text colour; its face is left to the style.
void ApplyButton(QWidget* w, const TSchemeColors& c)
{
    if (auto* flat = qobject_cast<TFlatBitBtn*>(w)) {
        flat->SetFontColor(c.cBtnFont);
        // Buttons whose name begins with btnDropDown keep the system button face in every scheme,
        // though their font still follows the scheme.
        if (!flat->objectName().startsWith(QLatin1String("btnDropDown")))
            flat->SetButtonColor(c.cBtnEnde);
        else
            flat->SetButtonColor(clBtnFace);
        return;
    }
    if (auto* colour = qobject_cast<TColorBtn*>(w)) {
        colour->SetButtonColor(c.cBtnEnde);
        colour->FontColor = c.cBtnFont;
        // FontColor is a plain field, so the repaint has to be asked for here.
        colour->update();
        return;
    }
    if (auto* speed = qobject_cast<TSpeedButtonQD*>(w)) {
        speed->SetFontColor(c.cBtnFont);
        return;
    }
    SetRole(w, QPalette::ButtonText, c.cBtnFont);
}

// Colours a panel by the prefix of its object name, so renaming a panel can change its look. A
// name without a known prefix gets the form colours.
void ApplyPanel(QWidget* w, const TSchemeColors& c)
{
    if (!TInkingControls::IsSchemeSet())
        return;
    const QString name = w->objectName();
    // This class knows just the head_ prefix: a TFarbPanel named light_ or dark_ gets the ordinary
    // cFarbPanel colours.
    if (auto* farb = qobject_cast<TFarbPanel*>(w)) {
        if (name.startsWith(QLatin1String("head_"))) {
            farb->SetFarbeAnfang(c.cFarbPanelHeadAnfang);
            farb->SetFarbeEnde(c.cFarbPanelHeadEnde);
            farb->SetFontColor(c.cFarbPanelHeadFont);
        } else {
            farb->SetFarbeAnfang(c.cFarbPanelAnfang);
            farb->SetFarbeEnde(c.cFarbPanelEnde);
            farb->SetFontColor(c.cFarbPanelFont);
        }
        return;
    }
    auto* panel = qobject_cast<TPanelQD*>(w);
    if (!panel)
        return;
    if (name.startsWith(QLatin1String("head_"))) {
        panel->SetColor(c.cPanelHead);
        panel->SetFontColor(c.cPanelHeadFont);
    } else if (name.startsWith(QLatin1String("light_"))) {
        panel->SetColor(c.cPanelHell);
        panel->SetFontColor(c.cFontDunkel);
    } else if (name.startsWith(QLatin1String("dark_"))) {
        panel->SetColor(c.cPanelDunkel);
        panel->SetFontColor(c.cFontHell);
    } else {
        panel->SetColor(c.cForm);
        panel->SetFontColor(c.cFormFont);
    }
}

// Returns true when the type was recognised, even if nothing was changed, because ApplyToOne ends
// its search on that answer. The order counts: TDBCheckBoxQD is a QCheckBox and must be tested
// before the branch that leaves other check boxes alone.
bool ApplyText(QWidget* w, const TSchemeColors& c)
{
    const TColor font = TextColorByParent(w, c);
    if (auto* l = qobject_cast<TFormatLabelQD*>(w)) {
        l->SetFontColor(font);
        l->SetTransparent(true);
    } else if (auto* l2 = qobject_cast<TLabelQD*>(w)) {
        // These are plain fields without code behind them, hence the update() at the end of the
        // branch.
        l2->FontColor = font;
        l2->Transparent = true;
        l2->update();
    } else if (auto* group = qobject_cast<TCustomRadioGroupQD*>(w)) {
        group->SetFontColor(font);
    } else if (auto* box = qobject_cast<TFormatBtnControlQD*>(w)) {
        box->SetFontColor(font);
    } else if (auto* gb = qobject_cast<TGroupBoxQD*>(w)) {
        gb->FontColor = font;
        gb->update();
    } else if (auto* db = qobject_cast<TDBCheckBoxQD*>(w)) {
        db->SetFontColor(font);
    } else if (qobject_cast<QCheckBox*>(w)) {
        // other check boxes keep their colours
    } else if (qobject_cast<QLabel*>(w) && !qobject_cast<TQDImage*>(w)) {
        // Without its own fill the label shows the colour of the panel behind it, which is the one
        // the font was chosen for.
        SetRole(w, QPalette::WindowText, font);
        w->setAutoFillBackground(false);
    } else if (qobject_cast<QRadioButton*>(w) || qobject_cast<QGroupBox*>(w)) {
        SetRole(w, QPalette::WindowText, font);
    } else {
        return false;
    }
    return true;
}

// Chooses the colours by state, then hands them over in the way the edit class expects. Read-only
// wins over disabled, so a field that is both gets the ReadOnlyEdit pair.
void ApplyEdit(QWidget* w, const TSchemeColors& c)
{
    if (qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) {
        SetBackAndFont(w, c.cMemo, c.cMemoFont);
        return;
    }
    auto* edit = qobject_cast<QLineEdit*>(w);
    if (!edit)
        return;
    // For a data-aware edit the state of the link replaces that of the widget, so the colour
    // follows the link even where the two differ.
    bool readOnly = edit->isReadOnly();
    if (auto* db = qobject_cast<TDBEditQD*>(w))
        readOnly = db->LinkReadOnly();
    TColor back = c.cEdits, font = c.cEditsFont;
    if (readOnly) {
        // A read-only edit whose name begins with combed keeps the normal edit colours. It keeps
        // them when disabled too, since the disabled branch is not reached for a read-only edit.
        if (!w->objectName().startsWith(QLatin1String("combed"))) {
            back = c.ReadOnlyEdit;
            font = c.ReadOnlyEditFont;
        }
    } else if (!w->isEnabled()) {
        back = c.DisabledEdit;
        font = c.DisabledEditFont;
    }
    if (auto* num = qobject_cast<TNumEdit*>(w)) {
        num->SetColor(back);
        // The focus colour is set to the same value, so the field does not change its background
        // when it gets the focus.
        num->ColorFocus = back;
        num->SetFontColor(font);
        return;
    }
    if (auto* base = qobject_cast<TEditBase*>(w)) {
        base->SetColor(back);
        base->SetFontColor(font);
        // TEditQD and the data-aware edit show no separate focus colour once a scheme is applied;
        // the masked and justified edits keep theirs.
        if (qobject_cast<TEditQD*>(w)) {
            base->ColorFocus = back;
            base->ColorFontFocus = font;
        }
        return;
    }
    SetBackAndFont(w, back, font);
}

// Handles combo boxes, trees and lists, and returns false for a type it does not know. The
// program's own combo comes before QComboBox because the general branch works through the palette
// and not through the fields.
bool ApplyList(QWidget* w, const TSchemeColors& c)
{
    if (auto* combo = qobject_cast<TQDComboBoxEx*>(w)) {
        combo->Color = c.cEdits;
        combo->FontColor = c.cEditsFont;
        // The two fields take effect through this call, so it has to come after both assignments.
        combo->ApplyColors();
    } else if (qobject_cast<QComboBox*>(w)) {
        SetBackAndFont(w, c.cEdits, c.cEditsFont);
        // Styles may paint a combo that is not editable from the button roles, so these get the
        // edit colours as well.
        SetRole(w, QPalette::Button, c.cEdits);
        SetRole(w, QPalette::ButtonText, c.cEditsFont);
    } else if (qobject_cast<QTreeView*>(w)) {
        SetBackAndFont(w, c.cTree, c.cTreeFont);
    } else if (qobject_cast<QListView*>(w)) {
        // list boxes like edits; icon-mode list views in the list-view colours
        const auto* view = qobject_cast<QListView*>(w);
        // An icon-mode view gets the cListView colours; a list in list mode looks like the edits
        // around it.
        if (view->viewMode() == QListView::IconMode)
            SetBackAndFont(w, c.cListView, c.cListViewFont);
        else
            SetBackAndFont(w, c.cEdits, c.cEditsFont);
    } else {
        return false;
    }
    return true;
}

// Tries the widget types in turn and stops at the first match, so the special classes come before
// the general Qt classes. A new control type belongs ahead of any branch that would also match one
// of its base classes. It colours this widget alone and does not go down to the children.
void ApplyToOne(QWidget* w)
{
    const TSchemeColors& c = TInkingControls::Colors();
    if (auto* grid = qobject_cast<TDBGridQD*>(w)) {
        grid->Color = c.cGrid;
        grid->FontColor = c.cGridFont;
        grid->FixedColor = c.cGridHead;
        grid->TitleFontColor = c.cGridHeadFont;
        grid->ApplyColors();
        return;
    }
    if (auto* sg = qobject_cast<TStringGridEx*>(w)) {
        sg->Color = c.cGrid;
        sg->FontColor = c.cGridFont;
        sg->FixedColor = c.cGridHead;
        sg->TitleFontColor = c.cGridHeadFont;
        // The cells of an item view are painted on its viewport, so that is the widget to refresh.
        sg->viewport()->update();
        return;
    }
    if (qobject_cast<QTableView*>(w)) {
        SetBackAndFont(w, c.cGrid, c.cGridFont);
        SetRole(w, QPalette::Button, c.cGridHead);
        return;
    }
    // Status bars are left as they are; returning here also keeps them out of the tests below.
    if (qobject_cast<QStatusBar*>(w))
        return;
    // Check boxes and radio buttons are abstract buttons too, but their text stands on the
    // parent's background. They are let through to ApplyText, which chooses the font by the
    // parent.
    if (qobject_cast<QAbstractButton*>(w) && !qobject_cast<QCheckBox*>(w) && !qobject_cast<QRadioButton*>(w)) {
        ApplyButton(w, c);
        return;
    }
    if (qobject_cast<TFarbPanel*>(w) || qobject_cast<TPanelQD*>(w)) {
        ApplyPanel(w, c);
        return;
    }
    if (ApplyText(w, c))
        return;
    if (auto* splitter = qobject_cast<QSplitter*>(w)) {
        SetRole(splitter, QPalette::Window, c.cSplitter);
        return;
    }
    // Just a bar marked with the OwnerDraw property is prepared; others keep the look of the
    // style. HotTrack is what DrawTab asks for later, and WA_Hover makes Qt repaint the bar when
    // the mouse enters or leaves it.
    if (auto* bar = qobject_cast<QTabBar*>(w)) {
        if (bar->property("OwnerDraw").toBool()) {
            bar->setProperty("HotTrack", true);
            bar->setProperty("TabStyle", c.TabStyle);
            bar->setAttribute(Qt::WA_Hover);
        }
        return;
    }
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) {
        ApplyEdit(w, c);
        return;
    }
    // The answer is not needed: a widget that no branch knows stays unchanged.
    ApplyList(w, c);
}

} // namespace

// Colours a single control with the scheme already loaded, for instance one created after Apply.
// Null is ignored, and children need calls of their own.
void TInkingControls::ApplyToControl(QWidget* component)
{
    if (component)
        ApplyToOne(component);
}

// Colours both widgets and all their descendants; either pointer may be null. It returns false
// when no scheme name is set. A control that lies inside the form is simply coloured twice with
// the same values.
bool TInkingControls::Apply(QWidget* form, QWidget* control, bool noReload)
{
    if (SchemeName().isEmpty())
        return false;
    // Reloading overwrites cTabHighLight, so a colour given to SetTabHighlightColor lasts through
    // this call only with noReload. An unreadable colour in the scheme file throws here, before
    // any widget has been touched.
    if (!noReload)
        LoadScheme();
    const TSchemeColors& c = Colors();
    for (QWidget* w : {form, control}) {
        if (!w)
            continue;
        // The container comes first: Qt passes a palette role on to children that have not set it
        // themselves, and the loop below then puts the special colours on top.
        SetRole(w, QPalette::Window, c.cForm);
        w->setAutoFillBackground(true);
        // findChildren searches the whole tree below the widget, so nested panels and their
        // contents are reached without recursion here.
        for (QWidget* child : w->findChildren<QWidget*>())
            ApplyToControl(child);
        w->update();
    }
    // The colour is stored as a signed decimal number, so a system colour comes out negative:
    // 0xFF000005 is written as -16777211. A failed write does not change the result of Apply.
    WriteRegistryString(QStringLiteral("Software\\FZK\\IAI\\BuW\\VDI3805_View\\Settings"),
                        QStringLiteral("BackGroundColor"), QString::number(static_cast<qint32>(c.cGrid)));
    return true;
}

void DrawTabFocus(QTabBar& bar, int index, const QRect& rect, QPainter& painter)
{
    if (index != bar.currentIndex() || !bar.hasFocus())
        return;
    QStyleOptionFocusRect focus;
    // initFrom also fills in the rectangle of the whole bar, so the tab's own rectangle must be
    // set after it.
    focus.initFrom(&bar);
    focus.rect = rect.adjusted(2, 1, -2, 0); // the drawn bars are low: room for the caption
    bar.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, &bar);
}

// Takes the shortcut marks out of a caption. With pageControl each ampersand goes, otherwise the
// first one only: R&&D becomes RD in the first case and R&D in the second.
QString TabCaption(const QString& text, bool pageControl)
{
    QString caption = text;
    if (pageControl)
        caption.remove(u'&');
    else if (const int p = caption.indexOf(u'&'); p >= 0)
        caption.remove(p, 1);
    return caption;
}

// Draws text turned around the point (x, y), which is the top left corner of the text before
// turning. At 90 degrees it runs upwards and its height extends to the right of x; at 270 it runs
// downwards and extends to the left. Height 0 takes the height of the painter's current font. Of
// that font just the bold setting is kept besides.
void DrawRotatedText(int x, int y, int angle, QPainter& painter, const QString& text, int height)
{
    if (text.isEmpty())
        return;
    painter.save();
    const QFont current = painter.font();
    const int h = height != 0 ? height : FontHeight(current);
    const QFont font = MakeFont(QStringLiteral("arial"), h, current.bold());
    painter.setFont(font);
    // Moving the origin comes before the turn, so that the text turns around (x, y) and not around
    // the corner of the bar.
    painter.translate(x, y);
    painter.rotate(-angle); // counter-clockwise, as the escapement of the font
    // drawText expects the baseline, so the ascent moves the text down until its top lies on the
    // origin.
    painter.drawText(0, QFontMetrics(font).ascent(), text);
    painter.restore();
}

// Draws the highlight of an active or hot tab and then, if wanted, its caption and icon. A control
// that is not a QTabBar is ignored. The painter's font serves for measuring, so the caller sets it
// beforehand.
void TInkingControls::DrawTab(QWidget* control, int tabIndex, const QRect& rect, bool active, QPainter& painter,
                              bool pageControl, bool drawLabel)
{
    auto* bar = qobject_cast<QTabBar*>(control);
    if (!bar)
        return;
    const int l = rect.x(), t = rect.y(), r = RectRight(rect), b = RectBottom(rect);
    const QString caption = TabCaption(bar->tabText(tabIndex), pageControl);
    const QIcon icon = bar->tabIcon(tabIndex);
    bool hot = false;
    // Painting gets no mouse position, so the cursor is asked directly. HotTrack is set by
    // ApplyToOne for owner-drawn bars.
    if (bar->property("HotTrack").toBool() && bar->underMouse()) {
        const QPoint m = bar->mapFromGlobal(QCursor::pos());
        // The hot zone reaches slightly past the tab: with l = 10 and r = 60, x counts from 8 up
        // to 61.
        hot = m.x() >= l - 2 && m.x() <= r + 1 && m.y() >= t - 2 && m.y() <= b + 1;
    }
    const QTabBar::Shape shape = bar->shape();
    const bool bottom = shape == QTabBar::RoundedSouth || shape == QTabBar::TriangularSouth;
    const bool left = shape == QTabBar::RoundedWest || shape == QTabBar::TriangularWest;
    const bool right = shape == QTabBar::RoundedEast || shape == QTabBar::TriangularEast;
    if (active || hot) {
        painter.save(); // the caption keeps the caller's pen
        const QColor h = ToQColor(Colors().cTabHighLight);
        const QColor h2 = ToQColor(environment::BlendColors(FromQColor(h), clWhite, 60));
        // each line from its first point up to, not including, its second
        auto line = [&](const QColor& c, int x1, int y1, int x2, int y2) {
            // QPainter draws both end points of a line, so the last pixel is taken off: from 2 to
            // 48 the pixels 2 to 47 are drawn.
            painter.setPen(QPen(c, 1));
            if (y1 == y2)
                painter.drawLine(x1, y1, x2 - 1, y2);
            else
                painter.drawLine(x1, y1, x2, y2 - 1);
        };
        // The mark is three lines along the outer edge of the tab, the first in the highlight
        // colour and the two further in in the blended one. For an upper tab with l = 0, t = 0 and
        // r = 50, rows 2 and 3 cover x from 2 to 47 and row 4 covers 1 to 48.
        if (left || right) {
            const int x0 = left ? l + 2 : r - 2, x1 = left ? l + 3 : r - 3, x2 = left ? l + 4 : r - 4;
            line(h, x0, t + 2, x0, b - 2);
            line(h2, x1, t + 2, x1, b - 2);
            line(h2, x2, t + 1, x2, b - 1);
        } else {
            const int y0 = bottom ? b - 2 : t + 2, y1 = bottom ? b - 3 : t + 3, y2 = bottom ? b - 4 : t + 4;
            line(h, l + 2, y0, r - 2, y0);
            line(h2, l + 2, y1, r - 2, y1);
            line(h2, l + 1, y2, r - 1, y2);
        }
        painter.restore();
    }
    if (!drawLabel)
        return;
    const QSize imageSize = icon.isNull() ? QSize() : bar->iconSize();
    // Three pixels separate icon and caption; without an icon the caption gets no indent.
    const int iw = icon.isNull() ? 0 : imageSize.width() + 3;
    const QFontMetrics fm(painter.font());
    const int tw = fm.horizontalAdvance(caption), th = fm.height();
    // Half of the free space, but not below zero. A caption wider than its tab thus starts at the
    // near edge instead of being pushed out in front of it.
    auto half = [](int v) { return std::max(0, v / 2); };
    int dx = 0;
    // On side tabs the height of the text is centred across the tab and its length along it. The
    // left side starts at the bottom and reads upwards, the right side starts at the top and reads
    // downwards, which is why one counts from b and the other from t.
    if (left || right) {
        dx = half(r - l - th);
        const int dy = half(b - t - iw - tw);
        if (left)
            DrawRotatedText(l + dx + 4, b - dy - iw, 90, painter, caption, 12);
        else
            DrawRotatedText(r - dx - 4, t + dy + iw, 270, painter, caption, 0);
    } else {
        // Icon and caption are centred as one block. A tab 100 wide with iw = 19 and a caption of
        // 41 gives dx = (100 - 19 - 41) / 2 = 20, so the icon starts at 20 and the text at 39.
        dx = half(r - l - iw - tw);
        const int dy = half(b - t - th);
        // The three pixels move the caption away from the highlight, down on upper tabs and up on
        // lower ones.
        painter.drawText(l + dx + iw, (bottom ? t + dy - 3 : t + dy + 3) + fm.ascent(), caption);
    }
    if (!icon.isNull()) {
        // Four pixels are kept free at the top: in a tab 28 high a 16 pixel icon gets dy2 = (28 -
        // 4 - 16) / 2 = 4 and starts 8 below the top, leaving 4 underneath.
        const int dy2 = half(b - t - 4 - imageSize.height());
        const QPoint at(l + dx, (left || right) ? t + dy2 : t + dy2 + 4);
        painter.drawPixmap(at, icon.pixmap(imageSize));
    }
}

} // namespace controls
