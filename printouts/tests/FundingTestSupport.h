#pragma once

// Set-up of the funding and renovation printout tests: the printout fixture (project, print engine,
// captured pages) with element rows of the project file and the texts and coordinates of page lines.

#include "PrintoutsTestSupport.h"

#include <QSqlError>
#include <QSqlQuery>

namespace fundtest {

class TFundingFixture : public prttest::TPrintoutsFixture
{
protected:
    // A building element row of the room in the project file.
    void AddElement(const calc::TModelVirRoom& room, int order, int typ, int angrenz, double area, int katalogId,
                    double u, double lambda, double dicke, double loss)
    {
        QSqlQuery q(Project->Database());
        q.prepare(QStringLiteral("insert into Bauteil (GebaeudeNr, RaumNr, OrdnungsNummer, BauteilTyp, AngrenzArt, "
                                 "NettoFlaeche, Katalog_ID, U_Wert, Lambda, Dicke, TransmissionsWaermeVerlust) "
                                 "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (const QVariant& v : {QVariant(room.BuildingNumber()), QVariant(room.Number), QVariant(order),
                                  QVariant(typ), QVariant(angrenz), QVariant(area), QVariant(katalogId), QVariant(u),
                                  QVariant(lambda), QVariant(dicke), QVariant(loss)})
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }

    // The page lines of every page joined, for "does it say this anywhere" checks.
    QString AllText() const { return AllLines().join(u'\n'); }

    // The lines of a page whose command is the given one.
    static QStringList LinesOf(const QStringList& page, const QString& command)
    {
        QStringList lines;
        for (const QString& line : page)
            if (line.left(10).trimmed() == command)
                lines << line;
        return lines;
    }

    // The texts a page draws (box texts, framed texts and plain texts), without the alignment
    // prefix of framed texts; field tags stay as recorded.
    static QStringList Texts(const QStringList& page)
    {
        QStringList texts;
        for (const QString& line : page) {
            const QString command = line.left(10).trimmed();
            if (command == QLatin1String("TextOut"))
                texts << line.mid(20);
            else if (command == QLatin1String("TextOutFrm"))
                texts << (line.mid(30).startsWith(QStringLiteral("\u00B0\u00B0")) ? line.mid(34) : line.mid(30));
            else if (command.startsWith(QLatin1String("Text")) && command.size() == 6)
                texts << line.mid(30);
        }
        return texts;
    }

    // The coordinates of a recorded line (the "%5d" fields after the command).
    static std::vector<int> Coordinates(const QString& line, int count)
    {
        std::vector<int> values;
        for (int i = 0; i < count; ++i)
            values.push_back(line.mid(10 + 5 * i, 5).trimmed().toInt());
        return values;
    }
};

} // namespace fundtest
