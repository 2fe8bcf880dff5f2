// Buildings read by the window's XML import get their typology as the start-up wires it: the
// consultant's document picks the typology row of its construction year, the program's own
// document keeps its description; both leave the typology's elements in the building's catalogue.

#include "../../mainwindow/tests/MainTestSupport.h"

#include "ProjectXml.h"
#include "RegisterBuildingViews.h"
#include "XmlExchange.h"
#include "vStart.h"

#include "GlobalQN.h"

#include <QSqlQuery>

using maintest::TMainFixture;

namespace {

class ImportTypology : public TMainFixture
{
protected:
    void SetUp() override
    {
        TMainFixture::SetUp();
        QDir(Temp.path()).mkpath(QStringLiteral("XML"));
        environment::Path().XmlDir = Temp.filePath(QStringLiteral("XML")) + QLatin1Char('/');
        QFile ini(environment::QNIniPath());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly)); // no remembered typology choice
    }

    void TearDown() override
    {
        calc::SetImportTypologySettler(nullptr);
        mainwindow::SetTypologySettler(nullptr);
        TMainFixture::TearDown();
    }

    QString WriteXml(const QString& name, const QString& text)
    {
        const QString file = Temp.filePath(QStringLiteral("XML/") + name);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        return file;
    }

    static QVariant ReadBack(const QString& file, const QString& sql)
    {
        auto conn = environment::OpenJetDatabase(file, true);
        QSqlQuery q(conn->Database());
        if (!q.exec(sql) || !q.next())
            return QVariant(QStringLiteral("<nothing>"));
        return q.value(0);
    }
};

TEST_F(ImportTypology, EveryImportedBuildingIsDescribedByTheTypology)
{
    struct TCase {
        const char* Name;
        const char* Document;
        int Year;
        const char* Description;
        const char* Picture;
        const char* CatalogueName;
    };
    const TCase cases[] = {
        // A two-digit year of the consultant is a year of the 1900s; its row is that of 1958.
        {"Berater",
         "<project name=\"Berater\" exporter=\"Tarnwick\" externalDesignTemperature=\"-10\" averageDesignTemperature=\"9\">"
         "<address category=\"owner\" lastName=\"Eigner\"/><building name=\"B\" idsan=\"0\" constructionYear=\"58\" "
         "category=\"K\"><address category=\"location\" street=\"Weg 1\" city=\"Ort\"/>"
         "<component compType=\"AW\" adjacency=\"e\" uValue=\"1.4\" name=\"Altbauwand\"/></building></project>",
         1958, "TypologieDeutschland / ID=EFH_E | 0 / 1 / 1 / 1 / 1 / 1", "Typologie\\DNA\\EFH_E|||1958 - 1968|||EFH_E",
         "TypologieDeutschland / ID=EFH_E"},
        // The program's own document names its row and variants; the year is not read from it.
        {"Eigen",
         "<project name=\"Eigen\" exporter=\"Virelto\" externalDesignTemperature=\"-12\" averageDesignTemperature=\"8\">"
         "<address lastName=\"Muster\"/><building id=\"2\" name=\"Haus\" idsan=\"0\" constructionYear=\"1975\" "
         "category=\"TypologieDeutschland / ID=EFH_A | 0 / 2 / 1 / 1 / 1 / 1\"/></project>",
         0, "TypologieDeutschland / ID=EFH_A | 0 / 2 / 1 / 1 / 1 / 1", "Typologie\\DNA\\EFH_A|||bis 1859|||EFH_A",
         "TypologieDeutschland / ID=EFH_A"},
    };
    StartForm();
    app::RegisterBuildingViews();
    mainwindow::RegisterXmlExchange(*Form);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString target = Temp.filePath(QStringLiteral("Projekte/%1.virelto").arg(QLatin1String(c.Name)));
        FileDialogs.Answers << WriteXml(QLatin1String(c.Name) + QStringLiteral(".xml"), QString::fromUtf8(c.Document)) << target;
        Run("KVRImport");
        ASSERT_TRUE(calc::CurrentProject());
        ASSERT_EQ(calc::CurrentProject()->GetFileName(), target);
        EXPECT_TRUE(Dialogs.Requests.isEmpty()) << Dialogs.Requests.value(0).Msg.toStdString();
        EXPECT_EQ(ReadBack(target, QStringLiteral("select Baujahr from Gebaeude")).toInt(), c.Year);
        EXPECT_EQ(ReadBack(target, QStringLiteral("select GebKatName from Gebaeude")).toString(), QString::fromUtf8(c.Description));
        EXPECT_EQ(ReadBack(target, QStringLiteral("select BildPfad from Gebaeude")).toString(), QString::fromUtf8(c.Picture));
        // Three variants of roof, top-storey ceiling, outer wall and cellar ceiling, two of the
        // inner wall, and the thirteen door and window types.
        EXPECT_EQ(ReadBack(target, QStringLiteral("select count(*) from BauteilKatalog where GebKatName = '%1'")
                                       .arg(QLatin1String(c.CatalogueName)))
                      .toInt(),
                  27);
    }
    // The consultant's own element stays beside the typology's.
    EXPECT_EQ(ReadBack(Temp.filePath(QStringLiteral("Projekte/Berater.virelto")),
                       QStringLiteral("select count(*) from BauteilKatalog where ImportAusXML <> 0"))
                  .toInt(),
              1);
    // The second variant of the roof is the chosen one in the program's own document.
    EXPECT_EQ(ReadBack(Temp.filePath(QStringLiteral("Projekte/Eigen.virelto")),
                       QStringLiteral("select DefaultBauteil from BauteilKatalog where Kennung like 'DA2 %'"))
                  .toInt(),
              -1);
}

} // namespace
