#include "AboutBox.h"

#include "WebLinks.h"

#include "ApplData.h"
#include "frmMeldungI18N.h"

#include <QApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace app {

namespace {

std::unique_ptr<TAboutBox>& Instance()
{
    static std::unique_ptr<TAboutBox> box;
    return box;
}

// The product picture, painted straight into the window at its shown size: no picture of its own
// is made and filled first, and the box's background is not painted under it.
class TProductPicture : public QLabel {
public:
    explicit TProductPicture(QWidget* parent) : QLabel(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFixedSize(543, 260);
    }

protected:
    // A vertical gradient from the header's blue to a light blue: one plain line per row, which the
    // painter fills far faster than a gradient brush it works out pixel by pixel (the splash is
    // painted at every start).
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        const QRect dirty = event->rect();
        const double rows = std::max(height(), 1);
        for (int y = dirty.top(); y <= dirty.bottom(); ++y) {
            const double at = (y + 0.5) / rows; // the row's middle, where the gradient brush samples it
            const auto mix = [at](int from, int to) { return qRound(from + (to - from) * at); };
            painter.fillRect(QRect(dirty.left(), y, dirty.width(), 1),
                             QColor(mix(0x11, 0xD8), mix(0x55, 0xE8), mix(0x8A, 0xFC)));
        }
    }
};

} // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QString::fromLatin1(environment::ProductWord));
    setMinimumSize(543, 404);

    Image1 = new TProductPicture(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setVisible(false);
    ProductName = new QLabel(QString::fromLatin1(environment::ProductWord), this);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    QFont bold = ProductName->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 6);
    ProductName->setFont(bold);
    lbVersion = new QLabel(this);
    lbVersion->setObjectName(QStringLiteral("lbVersion"));
    lbVersionNr = new QLabel(environment::ProgramVersion(), this);
    lbVersionNr->setObjectName(QStringLiteral("lbVersionNr"));
    lbComments = new QLabel(this);
    lbComments->setObjectName(QStringLiteral("lbComments"));
    lbComments->setWordWrap(true);
    lbComments->setVisible(false);
    lbMaker = new QLabel(this);
    lbMaker->setObjectName(QStringLiteral("lbMaker"));
    lbMaker->setVisible(false);
    // The maker's logos and web link; the splash shows neither, so that the start reads no picture
    // and no link for them: they are made when the box is first prepared as information.
    pnlLogos = new QWidget(this);
    pnlLogos->setObjectName(QStringLiteral("pnlLogos"));
    pnlLogos->setVisible(false);
    OKButton = new QPushButton(this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* version = new QHBoxLayout();
    version->addWidget(lbVersion);
    version->addWidget(lbVersionNr);
    version->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->addWidget(Image1);
    layout->addWidget(ProductName);
    layout->addLayout(version);
    layout->addWidget(lbComments);
    layout->addWidget(lbMaker);
    layout->addWidget(pnlLogos);
    layout->addStretch();
    auto* buttons = new QHBoxLayout();
    buttons->setContentsMargins(0, 0, 12, 0);
    buttons->addStretch();
    buttons->addWidget(OKButton);
    layout->addLayout(buttons);
    for (QLabel* label : {ProductName, lbVersion, lbVersionNr, lbComments, lbMaker})
        label->setContentsMargins(16, 0, 16, 0);
    TranslateCaptions();
}

void TAboutBox::TranslateCaptions()
{
    lbMaker->setText(environment::GetText(5938));
    lbComments->setText(environment::GetText(5939));
    lbVersion->setText(environment::GetText(80) + u':');
    OKButton->setText(environment::TextOrFallback(149, "OK"));
    OKButton->setMinimumWidth(80);
}

void TAboutBox::ShowAsSplash()
{
    FDisplayMode = 1;
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    OKButton->setVisible(false);
    Image1->setVisible(true);
    lbVersion->setText(QStringLiteral("Version:"));
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    QCoreApplication::processEvents();
}

void TAboutBox::PrepareInfo()
{
    FDisplayMode = 2;
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    Image1->setVisible(true);
    OKButton->setVisible(true);
    lbComments->setVisible(true);
    MakeLogos();
    for (int i = 0; i < FLogos.size(); ++i)
        if (FLogos[i]->pixmap().isNull()) {
            const QPixmap picture(mainwindow::LogoPicturePath(i + 1), "PNG");
            if (!picture.isNull())
                FLogos[i]->setPixmap(picture);
        }
    pnlLogos->setVisible(true);
    TranslateCaptions();
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TAboutBox::MakeLogos()
{
    if (!FLogos.isEmpty())
        return;
    auto* logos = new QHBoxLayout(pnlLogos);
    logos->setContentsMargins(16, 0, 16, 0);
    logos->setSpacing(8);
    for (int number = 1; number <= 3; ++number) {
        auto* logo = new mainwindow::TLinkLabel(QStringLiteral("imgLogo%1").arg(number), mainwindow::LogoLinkKey(number), pnlLogos);
        logo->setFixedSize(78, 32);
        logos->addWidget(logo);
        FLogos << logo;
    }
    logos->addSpacing(12);
    lblHomepage = new mainwindow::TLinkLabel(QStringLiteral("lblHomepage"), QStringLiteral("Hersteller"), pnlLogos);
    // Drawn as a link, but the label's own link handling stays off: it would take the label out of
    // the Tab round (the label opens its page itself, by click and by key).
    lblHomepage->setTextFormat(Qt::PlainText);
    lblHomepage->setText(QUrl(mainwindow::LinkAddress(QStringLiteral("Hersteller"))).host());
    QFont underlined = lblHomepage->font();
    underlined.setUnderline(true);
    lblHomepage->setFont(underlined);
    QPalette linkColour = lblHomepage->palette();
    linkColour.setColor(QPalette::WindowText, linkColour.color(QPalette::Link));
    lblHomepage->setPalette(linkColour);
    logos->addWidget(lblHomepage);
    logos->addStretch(1);
}

void TAboutBox::URLClick(mainwindow::TLinkLabel* sender)
{
    if (sender)
        sender->URLClick();
}

void TAboutBox::ShowInfo()
{
    PrepareInfo();
    exec();
}

void ShowAboutInfo(QWidget* parent)
{
    TAboutBox box(parent);
    box.ShowInfo();
}

bool ShowSplash()
{
    Instance() = std::make_unique<TAboutBox>();
    Instance()->ShowAsSplash();
    return true;
}

TAboutBox* AboutBox()
{
    return Instance().get();
}

void CloseSplash()
{
    Instance().reset();
}

} // namespace app

#include "moc_AboutBox.cpp"
