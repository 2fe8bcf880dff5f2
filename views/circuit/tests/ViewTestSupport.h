#pragma once

// The circuit and radiator page tests: a project with one building (calculation-model fixture of
// the hydraulics tests), the pages shown offscreen, and a picture of a page for a look.

#include "Pictures.h"
#include "../../../hydraulics/tests/HydraulicsTestSupport.h"

#include "ApplData.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QWidget>

namespace viewtest {

// Points the images folder at the pictures the build drew, and back when the test ends.
struct TDrawnImages {
    TDrawnImages() : Previous(environment::Path().ImagesDir)
    {
        environment::Path().ImagesDir =
            QDir::cleanPath(calctest::ProgrammdatenDir() + QStringLiteral("/../Resource/Images")) + QLatin1Char('/');
    }
    ~TDrawnImages() { environment::Path().ImagesDir = Previous; }
    QString Previous;
};

class TViewFixture : public hydtest::THydraulicsProject {
protected:
    TDrawnImages Images;

    QVariant Installation(const calc::TModelVirCircuit* c, const char* column) const
    {
        return Column(QStringLiteral("select %1 from CircuitInstallation where UUID = '%2'")
                          .arg(QLatin1String(column), c->GetGuid().ToString()));
    }
    QVariant RadiatorColumn(const calc::TModelVirRadiator* r, const char* column) const
    {
        return Column(QStringLiteral("select %1 from Heizkoerper where UUID = '%2'")
                          .arg(QLatin1String(column), r->GetGuid().ToString()));
    }

    // Writes the widget's picture when pictures are wanted (VR_PICTURES names a folder).
    static void Picture(QWidget* w, const QString& name) { testsupport::SavePicture(*w, name); }

    template <class T> static T* Find(QWidget* root, const char* name)
    {
        T* w = root->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Types into a line edit as a user does who first selected its text.
    static void Type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    // Opens the cell editor of a grid, types the text and confirms it with Return.
    // Opens a cell's editor, types Text key by key over what it shows and answers the editor, still
    // open (nullptr when none opened).
    static QLineEdit* TypeIntoEditor(QTableWidget* grid, int row, int column, const QString& text)
    {
        grid->setCurrentCell(row, column);
        grid->editItem(grid->item(row, column));
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                editor = e;
        if (!editor)
            return nullptr;
        editor->selectAll();
        QTest::keyClicks(editor, text);
        return editor;
    }

    static void TypeCell(QTableWidget* grid, int row, int column, const QString& text)
    {
        grid->setCurrentCell(row, column);
        grid->editItem(grid->item(row, column));
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                editor = e;
        ASSERT_NE(editor, nullptr) << "no cell editor at " << row << "," << column;
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
};

} // namespace viewtest
