#pragma once

// A markup canvas with simple, hand-countable metrics that records every text it is asked to draw:
// a text is |height| / 2 pixels per character wide and "gh" is |height| + 2 pixels high.

#include "CaptionMarkup.h"

#include <QLocale>
#include <QStringList>

#include <vector>

namespace controlstest {

struct TDrawn {
    controls::TMarkupFont Font;
    int X = 0;
    int Y = 0;
    QString Text;
};

class TRecordingCanvas : public controls::IMarkupCanvas {
public:
    int TextWidth(const controls::TMarkupFont& font, const QString& text) override
    {
        return static_cast<int>(text.size()) * (std::abs(font.Height) / 2);
    }
    int TextHeight(const controls::TMarkupFont& font, const QString&) override { return std::abs(font.Height) + 2; }
    void TextOut(const controls::TMarkupFont& font, int x, int y, const QString& text, const QRect& clip) override
    {
        Clip = clip;
        if (!text.isEmpty())
            Drawn.push_back({font, x, y, text});
    }
    QStringList Texts() const
    {
        QStringList t;
        for (const TDrawn& d : Drawn)
            t << d.Text;
        return t;
    }
    std::vector<TDrawn> Drawn;
    QRect Clip;
};

inline controls::TMarkupFont Font(int height, const QString& name = QStringLiteral("Tahoma"))
{
    controls::TMarkupFont f;
    f.Height = height;
    f.Name = name;
    return f;
}

/// Sets the default locale for the test's lifetime.
class TLocaleGuard {
public:
    explicit TLocaleGuard(const QLocale& locale) : FPrevious(QLocale()) { QLocale::setDefault(locale); }
    ~TLocaleGuard() { QLocale::setDefault(FPrevious); }

private:
    QLocale FPrevious;
};

inline QLocale German()
{
    return QLocale(QLocale::German, QLocale::Germany);
}

} // namespace controlstest
