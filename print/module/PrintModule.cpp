// The print module: the only code of the program that uses Qt PrintSupport. Loaded when the program's
// printer is first used (PrintDevice.cpp).

#include "PrinterBackend.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {

// A path too long for its field shows its start and its end, the middle left out, while the field
// is not being typed into: a line edit scrolled to the end hides the folder, one at the start the
// file's name. The field's text stays whole (it is what the dialog prints to) and is its tool tip.
class TElidedPath final : public QObject {
public:
    explicit TElidedPath(QLineEdit& field) : QObject(&field)
    {
        field.setToolTip(field.text());
        connect(&field, &QLineEdit::textChanged, &field, [&field](const QString& text) { field.setToolTip(text); });
        field.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (!field || event->type() != QEvent::Paint || field->hasFocus())
            return false;
        QStyleOptionFrame option;
        option.initFrom(field);
        option.rect = field->rect();
        option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
        option.midLineWidth = 0;
        option.state |= QStyle::State_Sunken;
        if (field->isReadOnly())
            option.state |= QStyle::State_ReadOnly;
        const int margin = 2; // the line edit's own margin on each side of its text
        const QRect text = field->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, field)
                               .marginsRemoved(field->textMargins())
                               .adjusted(margin, 0, -margin, 0);
        const QFontMetrics metrics = field->fontMetrics();
        if (metrics.horizontalAdvance(field->text()) <= text.width())
            return false;
        const QString shown = metrics.elidedText(field->text(), Qt::ElideMiddle, text.width());
        // On the line where the field draws its own text.
        const int height = std::max(metrics.boundingRect(shown).height(), metrics.height());
        const int top = text.y() + (text.height() - height + 1) / 2;
        QPainter painter(field);
        if (field->hasFrame())
            field->style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, field);
        painter.setClipRect(text.adjusted(-margin, 0, margin, 0));
        painter.setPen(field->palette().color(QPalette::Text));
        painter.drawText(QPoint(text.x(), top + metrics.ascent()), shown);
        return true;
    }
};

class TPrinterBackend final : public print::IPrinterBackend {
public:
    TPrinterBackend() : FPrinter(QPrinter::HighResolution) { FPrinter.setFullPage(true); }

    QStringList Printers() override { return QPrinterInfo::availablePrinterNames(); }
    QString DefaultPrinterName() override { return QPrinterInfo::defaultPrinterName(); }

    void SelectPrinter(const QString& name) override
    {
        FPrinter.setOutputFormat(QPrinter::NativeFormat);
        FPrinter.setPrinterName(name);
    }

    bool ExecPrintDialog(print::TPrintRange& range) override
    {
        FPrinter.setCopyCount(range.Copies);
        FPrinter.setCollateCopies(range.Collate);
        QPrintDialog dialog(&FPrinter);
        dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintToFile
                          | QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
        dialog.setMinMax(range.MinPage, range.MaxPage);
        dialog.setFromTo(range.FromPage, range.ToPage);
        // Qt proposes "print.pdf" in the home folder, and then the file chosen before in this run,
        // which a PDF of another report would overwrite: this printout's own name each time.
        if (!range.PdfFileName.isEmpty())
            if (auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename")))
                file->setText(range.PdfFileName);
        if (auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename")))
            new TElidedPath(*file);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        if (FPrinter.printRange() == QPrinter::PageRange) {
            range.FromPage = FPrinter.fromPage();
            range.ToPage = FPrinter.toPage();
        } else {
            range.FromPage = range.MinPage;
            range.ToPage = range.MaxPage;
        }
        range.Copies = std::max(1, FPrinter.copyCount());
        range.Collate = FPrinter.collateCopies();
        // The engine prints the copies itself; the printer must not multiply them again.
        FPrinter.setCopyCount(1);
        FPrinter.setCollateCopies(false);
        return true;
    }

    void ApplyPaper(const print::TPaperSettings& paper) override
    {
        if (paper.PaperType == 9) {
            FPrinter.setPageSize(QPageSize(QPageSize::A4));
        } else {
            const double w = std::min(paper.Width, paper.Height) / 10.0;
            const double h = std::max(paper.Width, paper.Height) / 10.0;
            FPrinter.setPageSize(QPageSize(QSizeF(w, h), QPageSize::Millimeter));
        }
        FPrinter.setPageOrientation(paper.Width > 2100 ? QPageLayout::Landscape : QPageLayout::Portrait);
        if (paper.PaperType == 256)
            FPrinter.setPaperSource(QPrinter::Tractor);
        else if (paper.Bin == 1)
            FPrinter.setPaperSource(QPrinter::Upper);
        else if (paper.Bin == 2)
            FPrinter.setPaperSource(QPrinter::Lower);
        else
            FPrinter.setPaperSource(QPrinter::Auto);
    }

    void SetLandscape(bool landscape) override
    {
        FPrinter.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    }

    bool Landscape() const override { return FPrinter.pageLayout().orientation() == QPageLayout::Landscape; }

    QPaintDevice* Document(const QString& title) override
    {
        FPrinter.setDocName(title);
        return &FPrinter;
    }

    int Resolution() const override { return FPrinter.resolution(); }
    void NewPage() override { FPrinter.newPage(); }

    void ExecPrinterSetup() override
    {
        QPageSetupDialog dialog(&FPrinter);
        dialog.exec();
    }

    QPrinter* Printer() override { return &FPrinter; }

    QString OutputFileName() const override { return FPrinter.outputFileName(); }
    void SetOutputFileName(const QString& fileName) override { FPrinter.setOutputFileName(fileName); }

private:
    QPrinter FPrinter;
};

} // namespace

extern "C" __attribute__((visibility("default"))) print::IPrinterBackend* VrPrintNewPrinter()
{
    return new TPrinterBackend;
}
